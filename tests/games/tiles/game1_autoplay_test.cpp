// The runner's bot plays the shipped game mode 1 from its menu through the input layer and keeps
// ahead of the creeping camera to a score of 100 rows on fixed seeds; on one seed it plays on
// past the world's move back to the origin, 1000 rows out, the score counting on across it.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "engine/log.h"
#include "engine/random.h"
#include "games/tiles/game1.h"
#include "games/tiles/game1_autoplay.h"
#include "games/tiles/pattern_settings.h"
#include "tiles_fixture.h"

namespace tiles_test {
namespace {

class Game1AutoplayTest : public TilesWorld, public ::testing::WithParamInterface<std::uint32_t> {
 protected:
  void SetUp() override {
    TilesWorld::SetUp();
    Tesk::PatternSettings::tiledSize = 2;
    Tesk::PatternSettings::gridX = 7;
    Tesk::PatternSettings::playerYOffset = 0.8f;
    engine::Random::shared().seed(GetParam());
    capture.emplace();
    ASSERT_TRUE(world->loadSceneNow("Game1"));
    Tesk::installGame1Autoplay(*world);
  }
  void TearDown() override {
    capture.reset();
    TilesWorld::TearDown();
  }
  Game1* game() {
    engine::Node* node = world->find("Game1");
    return node ? node->getComponent<Game1>() : nullptr;
  }
  std::optional<engine::LogCapture> capture;
};

TEST_P(Game1AutoplayTest, KeepsAheadOfTheCameraToAHundredRows) {
  constexpr int kTarget = 100;
  constexpr int kFrameLimit = 50 * 120;  // two minutes of play
  int frames = 0;
  while (frames < kFrameLimit) {
    step();
    ++frames;
    Game1* g = game();
    ASSERT_NE(g, nullptr);
    if (g->score >= kTarget) break;
    if (g->gameOver) FAIL() << "the run ended at a score of " << g->score << " after " << frames << " frames";
  }
  Game1* g = game();
  EXPECT_TRUE(g->gameStarted) << "the bot pressed play";
  EXPECT_GE(g->score, kTarget);
  std::printf("seed %u: score %d, %d gold, %.1f s of play\n", GetParam(), g->score, g->gold,
              static_cast<double>(frames) * kFrame);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Game1AutoplayTest, ::testing::Values(1u, 2u, 3u));

class Game1LongRunTest : public Game1AutoplayTest {};

TEST_P(Game1LongRunTest, PlaysOnAcrossTheMoveBackToTheOrigin) {
  constexpr int kFrameLimit = 50 * 400;
  int best = 0;
  bool recentred = false;
  for (int frames = 0; frames < kFrameLimit; ++frames) {
    step();
    Game1* g = game();
    ASSERT_FALSE(g->gameOver) << "the run ended at a score of " << g->score;
    ASSERT_GE(g->score, best) << "the score went back";
    best = g->score;
    // The start lies 2000 units behind once the world has moved back.
    if (g->characterInitialPosition > 1000) recentred = true;
    if (recentred && g->score >= 1010) break;
  }
  EXPECT_TRUE(recentred);
  EXPECT_GE(game()->score, 1010);
  ASSERT_TRUE(game()->activeCharacter);
  EXPECT_GT(game()->activeCharacter->transform().position().z, Game1::kRecentreBeyond);
}

INSTANTIATE_TEST_SUITE_P(Seed, Game1LongRunTest, ::testing::Values(1u));

}  // namespace
}  // namespace tiles_test
