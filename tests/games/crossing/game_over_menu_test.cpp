// The game-over menu: its buttons load the game again or go back to the menu.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "menu_world.h"

namespace {

class GameOverMenuTest : public crossing_test::MenuWorld {};

TEST_F(GameOverMenuTest, RetryLoadsTheGameScene) {
  startInScene("GameOver");
  press("GameOverCanvas/Retry");
  step();
  EXPECT_EQ(world->sceneName(), "Game");
}

TEST_F(GameOverMenuTest, MenuLoadsTheMenuScene) {
  startInScene("GameOver");
  press("GameOverCanvas/MainMenu");
  step();
  EXPECT_EQ(world->sceneName(), "Menu");
  EXPECT_NE(world->find("MenuCanvas/Play"), nullptr);
}

}  // namespace
