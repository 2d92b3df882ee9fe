#pragma once
// The floor climb's bot (--autoplay in the scene "Game3", and the tests): once the menu is up it
// taps the start button, then plays each floor through the input layer with the board levels'
// planner, one swipe per step, and waits while a floor slides in. It stops with the player's death.
#include "engine/reflection.h"
#include "engine/world.h"
#include "games/tiles/game2_autoplay.h"

class Game3;

namespace Tesk {

class Game3Autoplay : public Game2Autoplay {
 public:
  void Update() override;

  static void Reflect(engine::Reflection<Game3Autoplay>& r) { r.field("floorsClimbed", &Game3Autoplay::levelsReached); }

 private:
  void pressStart();
};

// Adds the bot to every "Game3" scene loaded from now on (and to the current one).
void installGame3Autoplay(engine::World& world);

}  // namespace Tesk
