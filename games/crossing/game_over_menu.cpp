/*
 * Binds two scene loads to operation names that reflection can look up; neither changes any state
 * of the component.
 */
#include "games/crossing/game_over_menu.h"

#include "engine/world.h"

void GameOverMenu::Reflect(engine::Reflection<GameOverMenu>& r) {
  r.operation("LoadLevel", &GameOverMenu::LoadLevel).operation("MainMenu", &GameOverMenu::MainMenu);
}

void GameOverMenu::LoadLevel() { world()->loadScene("Game"); }

void GameOverMenu::MainMenu() { world()->loadScene("Menu"); }
