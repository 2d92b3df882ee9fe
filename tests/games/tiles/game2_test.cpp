// Game mode 2 on the shipped scene "Game2": the menu, a board built from the shipped patterns
// with the player on its start cell, the level change with the gold carried over, game over and
// restart, and the camera following a board longer than the view.
#include <gtest/gtest.h>

#include <string>

#include "engine/device.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render/camera.h"
#include "engine/resources.h"
#include "engine/ui/text.h"
#include "games/tiles/board_manager.h"
#include "games/tiles/game2.h"
#include "games/tiles/pattern_loader.h"
#include "games/tiles/pattern_settings.h"
#include "games/tiles/tesk_manager.h"
#include "games/tiles/tesk_player_controller.h"
#include "tiles_fixture.h"

namespace tiles_test {
namespace {

using Tesk::BoardManager;
using Tesk::PatternSettings;

// Drives the board mode through Game2 itself, which carries level and gold from one load of the
// scene to the next, and reads the results from the labels and the board builder. Building and
// reloading take game time, so the tests step on before they look.
class Game2Test : public TilesWorld {
 protected:
  // Settings, seed and log capture come before the load, so the scene starts with known values and
  // its loading errors are caught.
  void SetUp() override {
    TilesWorld::SetUp();
    PatternSettings::tiledSize = 2;
    PatternSettings::gridX = 7;
    PatternSettings::playerYOffset = 0.8f;
    engine::Random::shared().seed(3);
    capture.emplace();
    ASSERT_TRUE(world->loadSceneNow("Game2"));
    step();
  }
  void TearDown() override {
    world->time().timeScale = 1;
    capture.reset();
    TilesWorld::TearDown();
  }
  // Goes through the static instance on each call, so it can be used again after the scene has
  // been reloaded.
  Game2& game() { return *Game2::instance; }
  std::string label(const char* name) {
    engine::Node* node = world->find(name);
    auto* text = node ? node->getComponent<engine::Text>() : nullptr;
    return text ? text->text : "(none)";
  }
  void stepSeconds(float seconds) { step(static_cast<int>(seconds / kFrame + 0.5f)); }
  // Looked up anew each time because a level change reloads the scene; a reference taken earlier
  // should not be used after that.
  BoardManager& board() { return *world->find("BoardManager")->getComponent<BoardManager>(); }
  void startAndBuild() {
    game().StartGame();
    // The board is not complete when StartGame returns. The tests wait 1.1 s before they touch the
    // builder or its character.
    stepSeconds(1.1f);
  }
  void expectNoErrors() {
    for (const auto& line : capture->lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
  }

  std::optional<engine::LogCapture> capture;
};

TEST_F(Game2Test, MenuShowsTheLevelAndStartBuildsABoardWithThePlayerOnItsStart) {
  ASSERT_TRUE(Game2::instance);
  // This panel is shown and hidden by its position, at the origin or 800 units down, so the tests
  // read its y. LevelPanel is checked by whether find returns it.
  EXPECT_EQ(world->find("MenuPanel")->transform().localPosition, glm::vec3(0));
  EXPECT_EQ(label("Text_LevelNumber"), "Level 1");
  startAndBuild();
  EXPECT_EQ(world->find("MenuPanel")->transform().localPosition.y, -800);
  BoardManager& builder = board();
  ASSERT_GE(builder.spawnedPatterns.size(), 3u);
  EXPECT_EQ(builder.spawnedPatterns.front()->name(), "start");
  ASSERT_TRUE(builder.activeCharacter);
  auto* player = builder.activeCharacter->getComponent<Tesk::TeskPlayerController>();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->activate);
  EXPECT_EQ(player->movementStyle, Tesk::MovementStyle::DISCRETE_JUMP);
  const glm::vec3 start = world->find("Start_Symbol")->transform().position();
  EXPECT_NEAR(player->transform().position().x, start.x, 1e-3f);
  EXPECT_NEAR(player->transform().position().z, start.z, 1e-3f);
  EXPECT_FALSE(world->find("LevelPanel"));
  // This label carries the level number: it reads 1 here and 2 after the first goal.
  EXPECT_EQ(label("Text_Score"), "1");
  EXPECT_EQ(label("Text_Gold"), "0");
  // Gives the character time to come down on its cell; only then is it idle with a ground collider
  // beneath it.
  step(10);
  EXPECT_TRUE(player->idle) << "it landed on its start cell";
  EXPECT_TRUE(player->parentGroundCollider);
  expectNoErrors();
}

TEST_F(Game2Test, GoalGoesToTheNextLevelKeepingTheGold) {
  startAndBuild();
  game().PickedUpCoin({0, 0, 0});
  game().SmashedPot({0, 0, 0});
  EXPECT_EQ(game().gold, 25);
  EXPECT_EQ(label("Text_Gold"), "25");
  // Called directly in place of walking to the goal, so the test does not depend on the board's
  // layout.
  Tesk::TeskManager::instance->EndLevel();
  EXPECT_TRUE(world->find("LevelPanel"));
  stepSeconds(0.6f);  // the reload
  EXPECT_EQ(game().level, 2);
  EXPECT_EQ(label("Text_LevelNumber"), "Level 2");
  // The second wait lets the new board build. StartGame is not called again: after a reload the
  // level begins without the menu.
  stepSeconds(1.1f);
  EXPECT_EQ(label("Text_Score"), "2");
  EXPECT_EQ(label("Text_Gold"), "25");
  EXPECT_EQ(world->find("MenuPanel")->transform().localPosition.y, -800) << "the menu stays down after a reload";
  EXPECT_TRUE(board().activeCharacter);
  // A camera kept from before plus the one in the reloaded scene would make two, so one has to go.
  EXPECT_EQ(world->findAllWithTag("MainCamera").size(), 1u) << "the reloaded scene's camera gave way";
  expectNoErrors();
}

TEST_F(Game2Test, DeathShowsGameOverAndRestartBeginsAgainAtLevelOne) {
  startAndBuild();
  game().PickedUpCoin({0, 0, 0});
  Tesk::TeskManager::instance->EndLevel();
  // Covers the reload and the build in one wait, 0.6 + 1.1 = 1.7 s in the test above, with a
  // little to spare.
  stepSeconds(1.8f);
  // Without reaching level 2 first, the return to level 1 below would prove nothing.
  ASSERT_EQ(game().level, 2);
  world->destroy(board().activeCharacter.get());
  step(2);
  EXPECT_EQ(world->find("GameOver")->transform().localPosition, glm::vec3(0));
  game().RestartGame();
  // Checked before a frame is stepped: the panel goes down within the call, while the reload takes
  // the time waited next.
  EXPECT_EQ(world->find("GameOver")->transform().localPosition.y, -800);
  stepSeconds(1.4f);
  EXPECT_EQ(game().level, 1);
  EXPECT_EQ(game().gold, 0);
  EXPECT_EQ(label("Text_Score"), "1");
  EXPECT_TRUE(board().activeCharacter);
}

TEST_F(Game2Test, PauseTogglesTheTimeScale) {
  game().Pause();
  EXPECT_EQ(world->time().timeScale, 0);
  game().Pause();
  EXPECT_EQ(world->time().timeScale, 1);
}

TEST_F(Game2Test, LongBoardMovesTheCameraAlongAsThePlayerAdvances) {
  startAndBuild();
  BoardManager& builder = board();
  // The camera slides only along a board that overflows the view, so a shorter board would make
  // the rest of the test meaningless.
  ASSERT_TRUE(builder.boardOverflow) << "the shipped boards are longer than the view";
  engine::Camera* camera = engine::Camera::main();
  const glm::vec3 atStart = camera->node().transform().position();
  EXPECT_NEAR(atStart.z, builder.cameraXMaxPosition.z, 1e-3f);
  engine::Node* player = builder.activeCharacter.get();
  // Switched off so that the player stays where the next line puts it.
  player->getComponent<Tesk::TeskPlayerController>()->activate = false;
  // newPatternStartZ is in rows, and the factor 2 is the tile size set in SetUp, so the player is
  // moved by the board's length in units.
  player->transform().setPosition(player->transform().position() + glm::vec3(0, 0, builder.newPatternStartZ * 2));
  stepSeconds(6);
  // The goal lies towards -z, so sliding there lowers z. Four units are two rows, enough to tell a
  // real slide from rounding.
  EXPECT_LT(camera->node().transform().position().z, atStart.z - 4) << "it slid towards the goal";
}

}  // namespace
}  // namespace tiles_test
