#pragma once
// An enemy: every movementDelay seconds it picks a target point by its target type and steps to
// the free neighbouring cell closest to it, never turning straight back. The player (the node
// tagged "Player") is found at start; without one the enemy stays idle.
//
// Acts only while `activate` is set and the game is not paused (time scale above 0).
#include <array>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/object.h"
#include "games/tiles/tesk_character_controller.h"

namespace Tesk {

enum class TargetType { Type1, Type2, Type3 };

}  // namespace Tesk

template <>
struct engine::EnumNames<Tesk::TargetType> {
  static constexpr std::array<std::string_view, 3> names{"Type1", "Type2", "Type3"};
};

namespace Tesk {

class EnemySpawnPoint;

class TeskAIController : public TeskCharacterController {
 public:
  // Cells ahead of the player that a Type2 enemy heads for, and the reach (in cells, on either
  // axis) within which a Type3 enemy roams around the player instead of closing in.
  static constexpr float kAheadCells = 4;
  static constexpr float kRoamCells = 8;

  TargetType targetType = TargetType::Type1;
  float movementDelay = 0.8f;        // seconds between decisions
  float currentMovementDelay = 0;    // seconds since the last decision
  engine::Ref<engine::Node> target;  // the player, found at start
  engine::Ref<EnemySpawnPoint> mySpawnPoint;  // the spawner that made this enemy, if any
  glm::vec3 targetPosition{0};       // world space

  void Start() override;
  void Update() override;
  // Leaves its spawner's count of live enemies.
  void OnDestroy() override;

  // The point this enemy heads for now, world space (a fresh random one per call for Type3).
  glm::vec3 GetTargetTile() const;
  // Sets (horizontal, vertical) to the free neighbour closest to targetPosition, (0, 0) if none.
  void GetMovementDirection();

  static void Reflect(engine::Reflection<TeskAIController>& r);

 private:
  bool acceptsCandidate(const glm::vec3& origin, const glm::vec3& candidate);
  void standStill();
};

}  // namespace Tesk
