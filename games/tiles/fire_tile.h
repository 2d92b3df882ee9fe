#pragma once
// A fire vent that flares and dies down every phaseTime seconds. The "Fire" part carries a
// collider tagged "DungeonWeapon"; hiding the part switches its collider off with it.
#include "engine/object.h"
#include "games/tiles/level_tiles.h"

namespace Tesk {

class FireTile : public LevelTiles {
 public:
  float phaseTime = 2;  // seconds between toggles
  bool fireOn = false;
  engine::Ref<engine::Node> fire;  // the "Fire" part

  void Initialize() override;
  void InspectorUpdate() override;
  void Start() override;
  void SetFireState();

  static void Reflect(engine::Reflection<FireTile>& r);
};

}  // namespace Tesk
