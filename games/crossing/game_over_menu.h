#pragma once
// The game-over menu of the car crossing game: play again or go back to the menu.
#include "engine/component.h"
#include "engine/reflection.h"

class GameOverMenu : public engine::Component {
 public:
  void LoadLevel();  // the scene "Game"
  void MainMenu();   // the scene "Menu"

  static void Reflect(engine::Reflection<GameOverMenu>& r);
};
