#pragma once
// An axe on a weapon stand: once per phase the axe handle swings down at a third of the phase
// and back up at two thirds; the chop is re-armed when the stand leaves its position (a turn, or
// a single facing's one-frame pulse). The axe carries a collider tagged "DungeonWeapon".
#include "engine/object.h"
#include "engine/task.h"
#include "games/tiles/level_tiles.h"

namespace engine {
class AudioSource;
}

namespace Tesk {

class WeaponStand;

class ChoppingBlock : public LevelTiles {
 public:
  // Shares of the phase at which the axe goes down (and, counted from the end, back up).
  static constexpr float kChopShare = 0.33f;

  bool axeDown = false;  // designer-set start state
  engine::Ref<WeaponStand> weaponStand;
  engine::Ref<engine::Node> axeHandle;  // "AxeHandle" on the stand
  bool changeAxeState = true;           // a chop is armed
  float timeInPosition = 0;
  engine::Ref<engine::AudioSource> myAudio;

  void Initialize() override;
  void InspectorUpdate() override;
  void Start() override;
  void Update() override;

  static void Reflect(engine::Reflection<ChoppingBlock>& r);

 private:
  engine::Task Swing(float degrees, float seconds);
};

}  // namespace Tesk
