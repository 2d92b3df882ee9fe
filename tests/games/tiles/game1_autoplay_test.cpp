// The runner's bot plays the shipped game mode 1 from its menu through the input layer and keeps
// ahead of the creeping camera to a score of 100 rows on fixed seeds.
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

}  // namespace
}  // namespace tiles_test
