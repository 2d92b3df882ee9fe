/*
 * Chains randomly picked templates, moving StartLine to the joint of each placed piece so that the
 * next one, and at last the finish, continues from there. Picks are independent, so a template can
 * repeat.
 */
#include "games/crossing/level_maker.h"

#include "engine/log.h"
#include "engine/random.h"
#include "games/crossing/track_pieces.h"

namespace {
constexpr int kMinPieces = 3;
// The upper bound is left out of the draw, so 9 allows at most 8 pieces.
constexpr int kMaxPiecesExclusive = 9;
}  // namespace

void LevelMaker::Reflect(engine::Reflection<LevelMaker>& r) {
  r.field("Tracks", &LevelMaker::Tracks).field("StartLine", &LevelMaker::StartLine).field("EndTrack", &LevelMaker::EndTrack);
}

void LevelMaker::Start() {
  if (Tracks.empty()) {
    engine::log::error(describe() + ": no track piece templates; only the finish is placed");
  } else {
    const int count = engine::Random::shared().range(kMinPieces, kMaxPiecesExclusive);
    for (int i = 0; i < count; ++i) {
      const int pick = engine::Random::shared().range(0, static_cast<int>(Tracks.size()));
      engine::Node* placed = TrackPieces::place(*this, Tracks[static_cast<std::size_t>(pick)], StartLine, node());
      // Without a placed piece or its joint there is nowhere to go on from, so the track ends here
      // without a finish.
      if (!placed) return;
      engine::Node* next = TrackPieces::joint(*this, *placed, 1);
      if (!next) return;
      StartLine = next;
    }
  }
  TrackPieces::place(*this, EndTrack, StartLine, node());
}
