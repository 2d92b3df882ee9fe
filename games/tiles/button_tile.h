#pragma once
// A floor button: landing on it (its ground marker is tagged "ButtonTile") lights it and switches
// on every connected tile, in order, once per enabling; disabling the tile resets it.
#include <memory>
#include <vector>

#include "engine/object.h"
#include "games/tiles/level_tiles.h"
#include "games/tiles/tile_interfaces.h"

namespace engine {
struct Material;
}

namespace Tesk {

class ButtonTile : public LevelTiles, public ISwitchable {
 public:
  std::shared_ptr<engine::Material> onMaterial;
  std::shared_ptr<engine::Material> offMaterial;
  // Tiles switched on with the button; each must implement ISwitchable.
  std::vector<engine::Ref<LevelTiles>> switchConnectedTiles;
  engine::Ref<engine::Node> button;  // the "Button" part
  bool switchedOn = false;
  engine::Ref<GroundCollider> myGroundCollider;

  void Initialize() override;
  void SwitchOn() override;
  void OnDisable() override;

  static void Reflect(engine::Reflection<ButtonTile>& r);

 private:
  void show(const std::shared_ptr<engine::Material>& material);
};

}  // namespace Tesk
