/*
 * Flips fireOn on a repeating timer and mirrors it onto the fire part, with InspectorUpdate
 * applying both the starting state and each toggle.
 */
#include "games/tiles/fire_tile.h"

namespace Tesk {

void FireTile::Reflect(engine::Reflection<FireTile>& r) {
  r.inherit<LevelTiles>()
      .field("phaseTime", &FireTile::phaseTime)
      .field("fireOn", &FireTile::fireOn)
      .operation("SetFireState", &FireTile::SetFireState);
}

void FireTile::Initialize() {
  LevelTiles::Initialize();
  fire = findPart("Fire", true);
  InspectorUpdate();
}

void FireTile::InspectorUpdate() {
  if (engine::Node* part = fire.get()) part->setActive(fireOn);
}

void FireTile::Start() {
  Initialize();
  // The starting state lasts one full phaseTime before the first toggle.
  invokeRepeating("SetFireState", phaseTime, phaseTime);
}

void FireTile::SetFireState() {
  fireOn = !fireOn;
  InspectorUpdate();
}

}  // namespace Tesk
