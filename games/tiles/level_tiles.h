#pragma once
// The tile base and the ground marker through which characters find and reserve cells.
//
// Layout every tile kind relies on: the tile root (LevelTiles) has the visual tile (myTile) as
// its first child; the visual tile holds the node with the GroundCollider and the tile's named
// parts. A pickup such as a coin sits two levels below the tile root.
#include "engine/component.h"
#include "engine/object.h"
#include "engine/reflection.h"

namespace Tesk {

// Marks a cell: its node carries a collider on a ground layer. The node's tag says what the cell
// does to a character landing on it ("MovingPlatform", "ChangeDirection", "SlidingPlatform",
// "ButtonTile", "Goal"; anything else is plain ground).
class GroundCollider : public engine::Component {
 public:
  // Reserved: a character stands on it or is moving onto it. Set and cleared by characters only
  // (and cleared in bulk by a game mode resetting its board).
  bool occupied = false;
  engine::Ref<engine::Node> levelTile;  // the tile root owning this marker; set by LevelTiles::Initialize

  // Logs once when the node has no collider: the marker could never be probed.
  void Awake() override;

  static void Reflect(engine::Reflection<GroundCollider>& r) {
    r.field("occupied", &GroundCollider::occupied).field("levelTile", &GroundCollider::levelTile);
  }
};

class LevelTiles : public engine::Component {
 public:
  // Visual tile shown when the tile root has no child of its own; taken from the pool.
  engine::Ref<engine::Node> levelTileTemplate;
  // The visual tile shown now; empty once released to the pool (the releasing code empties it).
  engine::Ref<engine::Node> myTile;

  void Start() override { Initialize(); }
  // Shows the visual tile and links the ground marker. Idempotent: game modes call it right
  // after placing a pattern, before the tile's own Start. Subclasses call the base first and
  // then look up their parts in the visual tile.
  virtual void Initialize();
  // Re-derives the looks from the designer fields; the base has none.
  virtual void InspectorUpdate() {}
  // Takes the visual tile away and empties myTile (a taken pot or coin, a removed pattern): a
  // visual the pool made is parked in it for reuse; one the tile came with is destroyed, since
  // the pool would never hand it out again and parking it would only pile up nodes.
  void releaseVisual();

  static void Reflect(engine::Reflection<LevelTiles>& r) {
    r.field("levelTileTemplate", &LevelTiles::levelTileTemplate).field("myTile", &LevelTiles::myTile);
  }

 protected:
  // The direct child of the visual tile named `name`: the first match when `first`, else the
  // last one. nullptr without a visual tile or a match.
  engine::Node* findPart(const char* name, bool first) const;

};

}  // namespace Tesk
