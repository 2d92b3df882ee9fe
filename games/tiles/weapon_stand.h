#pragma once
// The turning stand of an armed tile (a chopping block or a shooter on the same node): it holds
// its weapon in one facing for phaseTime seconds, then turns to the next facing of its cycle, a
// quarter turn taking rotationTime. A stand with a single facing never turns: it leaves its
// position for exactly one frame per phase, the frame its weapon uses to re-arm.
#include <array>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/reflection.h"
#include "engine/task.h"

namespace Tesk {

class WeaponStand : public engine::Component {
 public:
  enum class Direction { FRONT, RIGHT, BACK, LEFT };

  float phaseTime = 2;  // seconds in each facing
  std::vector<Direction> standCycle;
  bool rotateClockwise = true;
  bool rotateInSingleDirection = true;  // false: the sense reverses after each full pass
  engine::Ref<engine::Node> stand;      // the turning part; set by the owning tile
  float rotationTime = 0;               // seconds per quarter turn
  bool inPosition = true;
  float currentTimeInPosition = 0;
  int prevStandCycleIndex = 0;
  int standCycleIndex = 0;
  float rotateByYAngle = 0;  // degrees of the turn in progress
  int standStateChanges = 0;

  // The yaw in degrees of a facing.
  static float yawOf(Direction direction);

  void Awake() override;
  void Update() override;
  // Faces the first entry of the cycle (the stand models lie tilted -90 degrees about x).
  void UpdateStandDirection();
  void RotateStand();

  static void Reflect(engine::Reflection<WeaponStand>& r);

 private:
  engine::Task Turn(float angle, float duration);
};

}  // namespace Tesk

template <>
struct engine::EnumNames<Tesk::WeaponStand::Direction> {
  static constexpr std::array<std::string_view, 4> names{"FRONT", "RIGHT", "BACK", "LEFT"};
};
