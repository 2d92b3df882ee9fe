/*
 * Lights a button and passes the switch-on to its connected tiles, then ignores further calls
 * until a disable clears switchedOn.
 */
#include "games/tiles/button_tile.h"

#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace Tesk {

void ButtonTile::Reflect(engine::Reflection<ButtonTile>& r) {
  r.inherit<LevelTiles>()
      .field("onMaterial", &ButtonTile::onMaterial)
      .field("offMaterial", &ButtonTile::offMaterial)
      .field("switchConnectedTiles", &ButtonTile::switchConnectedTiles)
      .field("switchedOn", &ButtonTile::switchedOn)
      .operation("SwitchOn", &ButtonTile::SwitchOn);
}

void ButtonTile::Initialize() {
  LevelTiles::Initialize();
  button = findPart("Button", true);
  if (engine::Node* part = button.get()) myGroundCollider = part->getComponentInChildren<GroundCollider>(true);
}

void ButtonTile::SwitchOn() {
  if (switchedOn || !button) return;
  show(onMaterial);
  // Set before the loop, so a chain of connected tiles that leads back to this button stops at the
  // guard above instead of recursing.
  switchedOn = true;
  for (const auto& connected : switchConnectedTiles) {
    // The cast yields null for a tile that does not implement ISwitchable; that entry is logged
    // and the rest are still switched.
    auto* target = connected ? dynamic_cast<ISwitchable*>(connected.get()) : nullptr;
    if (!target) {
      engine::log::error(describe() + ": a connected tile is missing or cannot be switched on");
      continue;
    }
    target->SwitchOn();
  }
}

void ButtonTile::OnDisable() {
  if (!button) return;
  show(offMaterial);
  switchedOn = false;
}

// A null material leaves the look as it was. Callers check button first, because it is
// dereferenced here without a test.
void ButtonTile::show(const std::shared_ptr<engine::Material>& material) {
  if (!material) return;
  if (auto* renderer = button->getComponent<engine::MeshRenderer>()) renderer->setSharedMaterial(material);
}

}  // namespace Tesk
