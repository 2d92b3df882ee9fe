// The road of one level through the sample integration components: menu, game, win, next.
#include <gtest/gtest.h>

#include "kelto/core/dummy_game.h"
#include "kelto/core/game_switcher.h"
#include "kelto/events/game_event.h"
#include "kelto/save/game_save_manager.h"
#include "kelto_fixture.h"

namespace kelto_test {
namespace {

using KeltoKit::Manager::GameEvent;
using KeltoKit::Manager::KeltoManager;

using LevelRoad = KeltoWorld;

// A level counts as built only when Game/Level holds exactly one child. A missing parent, an empty
// one or one with two levels all give null, so tests assert on the result before they read its
// name.
engine::Node* builtLevel(engine::World& world) {
  engine::Node* root = world.find("Game/Level");
  return root && root->childCount() == 1 ? root->child(0) : nullptr;
}

TEST_F(LevelRoad, PlayWinAndADeclinedUnlockKeepThePlayerOnTheirLevel) {
  bootApp();
  ASSERT_EQ(world->sceneName(), "Main");
  GameEvent::LevelSelected(4);
  GameEvent::GameStarted();
  step();
  ASSERT_EQ(world->sceneName(), "Game");
  // The first step brings the Game scene in; the level below it is looked for only after this
  // second one.
  step();
  ASSERT_TRUE(builtLevel(*world));
  EXPECT_EQ(builtLevel(*world)->name(), "Level1");  // templates cycle 0, 1, 2: level 4 uses 1

  world->find("Game")->sendMessage("GameWin");
  EXPECT_EQ(manager().GetLevelSave(4)->value, 1);

  GameEvent::ForwardLevel();  // level 5 needs an unlock
  ASSERT_TRUE(WaitingConfirmDialog::last);
  // The reference turns false once its node is destroyed. That tells a reload from a scene that
  // stayed, since the scene name is "Game" in both cases.
  engine::Ref<engine::Node> game = world->find("Game");
  WaitingConfirmDialog::answerLast(false);
  step(2);
  EXPECT_EQ(manager().level(), 4);
  EXPECT_TRUE(game);  // the scene was not reloaded

  // The declined request left level 4 current, so this one asks for level 5 again, and only the
  // accepted answer changes the level.
  GameEvent::ForwardLevel();
  WaitingConfirmDialog::answerLast(true);
  step(2);
  EXPECT_EQ(manager().level(), 5);
  EXPECT_FALSE(game);  // the game scene was loaded again
  EXPECT_EQ(world->sceneName(), "Game");
}

TEST_F(LevelRoad, ALockedLevelAsksBeforeEnteringTheGame) {
  bootApp();
  GameEvent::LevelSelected(5);
  GameEvent::GameStarted();
  WaitingConfirmDialog::answerLast(false);
  step(2);
  EXPECT_EQ(world->sceneName(), "Main");
  // No new LevelSelected is raised here: the second attempt relies on the selection made before
  // the declined dialog.
  GameEvent::GameStarted();
  WaitingConfirmDialog::answerLast(true);
  step(2);
  EXPECT_EQ(world->sceneName(), "Game");
}

TEST_F(LevelRoad, TheLevelTemplateIsChosenModuloTheTemplateCount) {
  // Written before bootApp so that the app starts with these settings. With 3 templates, level 7
  // gives 7 % 3 = 1, hence "Level1" below.
  testing_support::writeTestGameSettings(assets, 3);
  bootApp();
  GameEvent::LevelSelected(7);
  GameEvent::GameStarted();
  step(2);
  ASSERT_TRUE(builtLevel(*world));
  EXPECT_EQ(builtLevel(*world)->name(), "Level1");
}

TEST_F(LevelRoad, RestartReloadsTheGameScene) {
  bootApp();
  GameEvent::GameStarted();
  step(2);
  engine::Ref<engine::Node> game = world->find("Game");
  GameEvent::RestartLevel();
  step(2);
  EXPECT_FALSE(game);
  EXPECT_EQ(world->sceneName(), "Game");
  EXPECT_TRUE(builtLevel(*world));
}

TEST_F(LevelRoad, LosingRaisesTheFailureWithAnEmptyReason) {
  bootApp();
  GameEvent::GameStarted();
  step(2);
  std::vector<std::string> reasons;
  // The listener holds a reference to the local vector, so it has to be removed, under the same
  // key, before the test returns.
  GameEvent::LevelFail.add(this, [&](const std::string& reason) { reasons.push_back(reason); });
  world->find("Game")->sendMessage("GameLose");
  GameEvent::LevelFail.remove(this);
  // Comparing the whole vector also fails when the event is raised twice or not at all.
  EXPECT_EQ(reasons, std::vector<std::string>{""});
}

TEST_F(LevelRoad, GameSwitcherFollowsTheSwitchOnlyWithAnAppManager) {
  // Both nodes are stored active, so a node that find no longer gives was switched off after
  // loading.
  writeAsset("scenes/Main.json", R"({"nodes": [
      {"name": "Rate", "active": true, "components": [{"class": "GameSwitcher", "type": "RATE"}]},
      {"name": "Daily", "active": true, "components": [{"class": "GameSwitcher", "type": "DAILY_REWARD"}]}]})");
  bootApp();
  step();
  EXPECT_FALSE(world->find("Rate"));   // RATE is not listed: off
  EXPECT_FALSE(world->find("Daily"));  // no daily reward table: off
  // The same scene on its own keeps what it stored.
  startWorld();
  ASSERT_TRUE(world->loadSceneNow("Main"));
  step();
  EXPECT_TRUE(world->find("Rate"));
}

}  // namespace
}  // namespace kelto_test
