#pragma once
// The --level flag: a designer's way straight into any level. On the first load of the main
// scene the app manager is set to the chosen category and level and the game scene is entered at
// once, past the menu and its unlock dialog; the save's record of unlocked levels is left alone.
#include <string>

#include "app/options.h"

namespace engine {
class World;
}

namespace app {

// The error line for a choice the game does not have (counted as the menu counts, from 1), or
// when there is no app manager with settings to ask; empty when the level exists. The world must
// have loaded the boot scene.
std::string levelChoiceError(const LevelChoice& choice);

// From the next load of the main scene, once: the chosen level is selected and entered.
void enterLevelOnMainScene(engine::World& world, LevelChoice choice);

}  // namespace app
