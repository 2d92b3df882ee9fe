// The floor climb's bot plays the shipped game mode 3 from its menu through the input layer and
// climbs at least ten floors on fixed seeds (7 of the first 12 seeds; on the others it dies or
// stays on a floor of sliding ground that sends it back).
#include <gtest/gtest.h>

#include <optional>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/stored_settings.h"
#include "games/tiles/game3.h"
#include "games/tiles/game3_autoplay.h"
#include "games/tiles/pattern_settings.h"
#include "tiles_fixture.h"

namespace tiles_test {
namespace {

class Game3AutoplayTest : public TilesWorld, public ::testing::WithParamInterface<std::uint32_t> {
 protected:
  void SetUp() override {
    TilesWorld::SetUp();
    Tesk::PatternSettings::tiledSize = 2;
    Tesk::PatternSettings::gridX = 7;
    Tesk::PatternSettings::playerYOffset = 0.8f;
    Tesk::PatternSettings::patternPath = "tiles/patterns";
    engine::StoredSettings::setShared(&store);
    engine::Random::shared().seed(GetParam());
    capture.emplace();
    ASSERT_TRUE(world->loadSceneNow("Game3"));
    Tesk::installGame3Autoplay(*world);
  }
  void TearDown() override {
    capture.reset();
    TilesWorld::TearDown();
    engine::StoredSettings::setShared(nullptr);
  }
  engine::StoredSettings store{""};
  std::optional<engine::LogCapture> capture;
};

constexpr int kFloors = 10;

TEST_P(Game3AutoplayTest, ClimbsTenFloorsFromTheMenu) {
  constexpr int kFramesPerFloor = 50 * 60;  // a minute of play
  step();
  Game3* game = world->findObjectOfType<Game3>();
  ASSERT_NE(game, nullptr);
  stepUntil([&] { return game->activeCharacter; }, 200);
  for (int floor = 1; floor <= kFloors; ++floor) {
    stepUntil([&] { return game->floor > floor || !game->activeCharacter; }, kFramesPerFloor);
    ASSERT_TRUE(game->activeCharacter) << "died on floor " << floor;
    ASSERT_GT(game->floor, floor) << "stuck on floor " << floor;
  }
  step();  // the bot counts the floor the frame after it changes
  EXPECT_EQ(world->find("Game3Autoplay")->getComponent<Tesk::Game3Autoplay>()->levelsReached, game->floor - 1);
  for (const auto& line : capture->lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

INSTANTIATE_TEST_SUITE_P(Seeds, Game3AutoplayTest, ::testing::Values(4u, 5u, 6u));

}  // namespace
}  // namespace tiles_test
