// The test game in the shipped app's place: nothing of the real game is copied, the settings keep
// the shipped categories with as many levels, each a test game template, and the app boots,
// enters its game scene and builds the level with no game registered but the test game.
#include "support/test_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/resources.h"
#include "kelto/core/game_settings.h"
#include "kelto/events/game_event.h"
#include "support/app_world.h"
#include "support/shipped_assets.h"

namespace testing_support {
namespace {

namespace fs = std::filesystem;

class ShippedAppWithTestGame : public ::testing::Test, public AppWorld {
 protected:
  // The AppWorld base is complete before this body runs, so `assets` can already be written to.
  ShippedAppWithTestGame() {
    registerTestGame();
    writeShippedAppWithTestGame(assets);
  }
};

TEST_F(ShippedAppWithTestGame, HoldsNothingOfTheRealGame) {
  // The check reads the whole path, so a folder's name counts as well as a file's.
  for (const auto& entry : fs::recursive_directory_iterator(assets))
    EXPECT_EQ(entry.path().string().find("crossing"), std::string::npos) << entry.path();
  for (const char* scene : {"Splash", "Menu", "GameOver"})
    EXPECT_FALSE(fs::exists(assets / "scenes" / (std::string(scene) + ".json"))) << scene;
  // Shows that the copy took place; the checks above would also pass on an empty folder.
  EXPECT_TRUE(fs::exists(assets / "templates/ui/game_canvas.json"));
}

TEST_F(ShippedAppWithTestGame, SettingsKeepTheShippedCategoriesWithTestLevels) {
  // Read from the source tree, because the copy below `assets` has already been rewritten with
  // test levels.
  const nlohmann::json shipped = nlohmann::json::parse(std::ifstream(shippedAssets() / "settings/KeltoSettings.json"));
  // With no categories the loops below would compare nothing and still pass.
  ASSERT_GT(shipped["gameCategory"].size(), 0u);
  engine::Resources resources(assets);
  engine::LogCapture capture;
  auto settings = resources.loadRecord<KeltoKit::Manager::GameSettings>("settings/KeltoSettings.json");
  ASSERT_TRUE(settings);
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(capture.lines().empty()) << capture.lines().front().text;
  ASSERT_EQ(settings->gameCategory.size(), shipped["gameCategory"].size());
  for (std::size_t c = 0; c < settings->gameCategory.size(); ++c) {
    const auto& category = settings->gameCategory[c];
    EXPECT_EQ(category.categoryName, shipped["gameCategory"][c]["categoryName"]);
    // Stops the test on a mismatch, since a different number of levels would make the cycle below
    // meaningless to compare.
    ASSERT_EQ(category.levelObjects.size(), shipped["gameCategory"][c]["levelObjects"].size());
    for (std::size_t level = 0; level < category.levelObjects.size(); ++level) {
      ASSERT_TRUE(category.levelObjects[level]) << c << "/" << level;
      // The count starts at 0 in each category, as in the writer: level 7 is "Level1", as 7 % 3 is
      // 1.
      EXPECT_EQ(category.levelObjects[level]->name(), "Level" + std::to_string(level % 3));
    }
  }
}

TEST_F(ShippedAppWithTestGame, BootsIntoTheMenuAndBuildsTheLevelInItsGameScene) {
  engine::LogCapture capture;
  // A fatal failure inside bootApp() would end only that call; this ends the test too, before
  // `world` is used.
  ASSERT_NO_FATAL_FAILURE(bootApp(2));
  EXPECT_EQ(world->sceneName(), "Main");
  // Level index 1 maps to the template "Level1", the name expected of the built node at the end.
  KeltoKit::Manager::GameEvent::LevelSelected(1);
  KeltoKit::Manager::GameEvent::GameStarted();
  step(2);
  ASSERT_EQ(world->sceneName(), "Game");
  EXPECT_TRUE(world->find("GameCanvas"));
  engine::Node* levelRoot = world->find("Game/Level");
  ASSERT_TRUE(levelRoot);
  // child(0) below needs this to hold, so a wrong count ends the test here.
  ASSERT_EQ(levelRoot->childCount(), 1u);
  EXPECT_EQ(levelRoot->child(0)->name(), "Level1");
  EXPECT_EQ(capture.count(engine::LogLevel::Error), 0) << capture.lines().front().text;
}

}  // namespace
}  // namespace testing_support
