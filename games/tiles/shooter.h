#pragma once
// A shooter on a weapon stand: one pooled bullet per phase, fired from the barrel at half the
// phase, re-armed when the stand leaves its position. A halfPhase shooter fires half a phase
// out of step with plain ones.
#include "engine/object.h"
#include "games/tiles/level_tiles.h"

namespace Tesk {

class WeaponStand;

class Shooter : public LevelTiles {
 public:
  engine::Ref<engine::Node> bullet;  // bullet template (with a Bullet component)
  float bulletDistance = 2;          // cells
  float bulletMinSpeed = 4;          // units per second
  bool halfPhase = false;
  bool fireBullet = true;            // a shot is armed
  engine::Ref<WeaponStand> weaponStand;
  engine::Ref<engine::Node> barrel;  // "Shooter_Barrel" on the stand

  void Initialize() override;
  void InspectorUpdate() override;
  void Start() override;
  void Update() override;

  static void Reflect(engine::Reflection<Shooter>& r);

 private:
  void Fire();
};

}  // namespace Tesk
