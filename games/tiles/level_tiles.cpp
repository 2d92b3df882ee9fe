/*
 * Gives a tile root the visual it shows and takes that visual away again. Initialize adopts the
 * root's first child or, failing that, a copy spawned from the pool; findPart then searches
 * beneath it, and releaseVisual empties myTile. Parts can therefore be looked up only between
 * those two calls.
 */
#include "games/tiles/level_tiles.h"

#include <cmath>

#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/world.h"
#include "games/tiles/tesk_object_pool.h"

namespace Tesk {

void GroundCollider::Awake() {
  if (!node().getComponent<engine::Collider>())
    engine::log::error("GroundCollider on \"" + node().path() + "\" has no collider: characters cannot find this cell");
}

void LevelTiles::Initialize() {
  // A repeated call finds myTile set and goes straight to linking the marker, so a visual already
  // in use keeps its pose.
  if (!myTile) {
    if (node().childCount() > 0) {
      myTile = node().child(0);
    } else if (!levelTileTemplate) {
      engine::log::error("LevelTiles on \"" + node().path() + "\" has no child and no levelTileTemplate: it shows no tile");
    } else if (!TeskObjectPool::instance) {
      engine::log::error("LevelTiles on \"" + node().path() + "\" needs a TeskObjectPool in the scene for its tile");
    } else if (engine::Node* tile = TeskObjectPool::instance->SpawnObject(levelTileTemplate.get())) {
      tile->setParent(&node(), false);
      myTile = tile;
    }
    if (engine::Node* tile = myTile.get()) {
      engine::Transform& t = tile->transform();
      t.localPosition = glm::vec3(0);
      t.localRotation = glm::quat(1, 0, 0, 0);
      // Drops mirroring but keeps the size: a scale of (-1, 1, 2) becomes (1, 1, 2).
      t.localScale = glm::abs(t.localScale);
      tile->setActive(true);
    }
  }
  if (auto* marker = node().getComponentInChildren<GroundCollider>(true)) marker->levelTile = &node();
}

engine::Node* LevelTiles::findPart(const char* name, bool first) const {
  engine::Node* tile = myTile.get();
  if (!tile) return nullptr;
  engine::Node* found = nullptr;
  // Without `first` the loop runs through all children, and a later match replaces an earlier one.
  for (std::size_t i = 0; i < tile->childCount(); ++i) {
    if (tile->child(i)->name() != name) continue;
    found = tile->child(i);
    if (first) break;
  }
  return found;
}

void LevelTiles::releaseVisual() {
  engine::Node* tile = myTile.get();
  if (!tile) return;
  myTile.reset();
  TeskObjectPool* pool = TeskObjectPool::instance.get();
  if (pool && pool->made(*tile)) {
    pool->ReleaseObject(tile);
  } else {
    tile->setActive(false);
    world()->destroy(tile);
  }
}

}  // namespace Tesk
