#pragma once
// A breakable pot: its jar (tagged "Smashable", on a barrier layer) blocks the cell until a
// character that can smash breaks it. The jar is the tile's visual; the floor under it is a
// second child of the tile root, so the cell stays walkable once the jar is gone.
#include "engine/object.h"
#include "engine/task.h"
#include "games/tiles/level_tiles.h"
#include "games/tiles/tile_interfaces.h"

namespace Tesk {

class Pot : public LevelTiles, public ISmashable {
 public:
  // Height above the board of the shards and of the position reported to the level manager.
  static constexpr float kBreakHeight = 4;

  engine::Ref<engine::Node> destructionPE;  // shards template

  void Smash(float delay) override;

  static void Reflect(engine::Reflection<Pot>& r);

 private:
  engine::Task Break(float delay);
  bool breaking_ = false;
};

// A coin inside a tile's visual (coin, visual tile, tile root): the player takes it by touching
// its trigger collider; anything else passes through.
class Coin : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Tesk
