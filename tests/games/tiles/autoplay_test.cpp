// The board levels' bot plays the shipped game mode 2 from its menu through the input layer and
// reaches the goal of levels 1 to 10 on fixed seeds, collecting gold on the way.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/log.h"
#include "engine/random.h"
#include "games/tiles/game2.h"
#include "games/tiles/game2_autoplay.h"
#include "games/tiles/pattern_settings.h"
#include "tiles_fixture.h"

namespace tiles_test {
namespace {

class AutoplayTest : public TilesWorld, public ::testing::WithParamInterface<std::uint32_t> {
 protected:
  void SetUp() override {
    TilesWorld::SetUp();
    Tesk::PatternSettings::tiledSize = 2;
    Tesk::PatternSettings::gridX = 7;
    Tesk::PatternSettings::playerYOffset = 0.8f;
    engine::Random::shared().seed(GetParam());
    capture.emplace();
    ASSERT_TRUE(world->loadSceneNow("Game2"));
    Tesk::installTilesAutoplay(*world);
  }
  void TearDown() override {
    capture.reset();
    TilesWorld::TearDown();
  }
  std::optional<engine::LogCapture> capture;
};

constexpr int kLevels = 10;

TEST_P(AutoplayTest, ReachesTheGoalOfLevelsOneToTenCollectingGold) {
  constexpr int kFramesPerLevel = 50 * 60;  // a minute of play
  step();
  int frames = 0;
  while (frames < (kLevels + 1) * kFramesPerLevel) {
    step();
    ++frames;
    Game2* game = Game2::instance.get();
    ASSERT_NE(game, nullptr);
    if (game->level > kLevels) break;
    if (game->gameStarted && game->doingSetup && !world->find("LevelPanel") && world->find("GameOver") &&
        world->find("GameOver")->transform().localPosition.y == 0)
      FAIL() << "the bot died on level " << game->level << " after " << frames << " frames";
  }
  Game2* game = Game2::instance.get();
  EXPECT_GT(game->level, kLevels) << "stopped on level " << game->level;
  EXPECT_GT(game->gold, 0);
  std::printf("seed %u: level %d reached, %d gold, %.1f s of play\n", GetParam(), game->level, game->gold,
              static_cast<double>(frames) * kFrame);
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoplayTest, ::testing::Values(1u, 2u, 3u));

}  // namespace
}  // namespace tiles_test
