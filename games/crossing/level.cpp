/*
 * Grows a track piece by piece, with StartLine as the only state between calls. StartRoad() sets
 * it; after that each operation places a piece there and moves it on to that piece's joint.
 * FinishLine() takes the same path with EndTrack.
 */
#include "games/crossing/level.h"

#include <string>

#include "engine/log.h"
#include "engine/world.h"
#include "games/crossing/track_pieces.h"

void Level::Reflect(engine::Reflection<Level>& r) {
  r.field("Tracks", &Level::Tracks)
      .field("StartBlock", &Level::StartBlock)
      .field("EndTrack", &Level::EndTrack)
      .operation("StartRoad", &Level::StartRoad)
      .operation("blank", &Level::blank)
      .operation("Crusher", &Level::Crusher)
      .operation("Roller", &Level::Roller)
      .operation("Water", &Level::Water)
      .operation("Rotator", &Level::Rotator)
      .operation("Laser", &Level::Laser)
      .operation("FinishLine", &Level::FinishLine);
}

void Level::StartRoad() {
  if (!StartBlock) {
    engine::log::error(describe() + ": no StartBlock template; the road is not started");
    return;
  }
  // The block itself is the first joint; later ones are children of the placed pieces.
  StartLine = world()->instantiate(*StartBlock);
}

void Level::FinishLine() { appendPiece(EndTrack); }

void Level::append(std::size_t kind) {
  // With four templates, Rotator() and Laser() are logged and leave the track as it was.
  if (kind >= Tracks.size()) {
    engine::log::error(describe() + ": no track piece " + std::to_string(kind) + " (Tracks has " +
                       std::to_string(Tracks.size()) + ")");
    return;
  }
  appendPiece(Tracks[kind]);
}

void Level::appendPiece(const engine::Ref<engine::Node>& piece) {
  engine::Node* placed = TrackPieces::place(*this, piece, StartLine, node());
  if (!placed) return;
  // A piece without a joint leaves StartLine where it was, so the next piece goes to the same
  // spot.
  if (engine::Node* next = TrackPieces::joint(*this, *placed, 0)) StartLine = next;
}
