#include "games/tiles/game3_autoplay.h"

#include "engine/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "games/tiles/autoplay_tap.h"
#include "games/tiles/game3.h"
#include "games/tiles/tesk_player_controller.h"

namespace Tesk {

void Game3Autoplay::Update() {
  Game3* game = world()->findObjectOfType<Game3>();
  if (!game || !game->patternsLoaded) return;
  engine::Input& input = engine::Input::shared();
  if (swipeFrame_ > 0) {
    // One frame each for the press, the move and the release, as a finger would.
    if (swipeFrame_ == 1) input.movePointer(swipeTo_);
    if (swipeFrame_ == 2) input.releasePointer();
    swipeFrame_ = swipeFrame_ == 2 ? 0 : swipeFrame_ + 1;
    return;
  }
  engine::Node* body = game->activeCharacter.get();
  auto* player = body ? body->getComponent<TeskPlayerController>() : nullptr;
  if (!player) return;
  if (game->tapToStartButton && game->tapToStartButton->activeSelf()) {
    pressStart();
    return;
  }
  levelsReached = game->floor - 1;
  noteHazards();
  // Left alone while pushed on, while a latched swipe is still to be spent and while a floor slides in.
  if (game->interFloorTransition || !player->activate || !player->idle || player->skipTurn || player->onSlidingGround ||
      !player->touchConsumed)
    return;
  if (waitFrames_ > 0) {
    --waitFrames_;
    return;
  }
  play(*player);
}

void Game3Autoplay::pressStart() {
  Game3* game = world()->findObjectOfType<Game3>();
  engine::Node* button = game ? game->tapToStartButton.get() : nullptr;
  tapEveryOtherFrame(button, pressFrame_);
}

void installGame3Autoplay(engine::World& world) {
  auto equip = [&world](const std::string& scene) {
    if (scene == "Game3" && !world.find("Game3Autoplay")) world.createNode("Game3Autoplay")->addComponent<Game3Autoplay>();
  };
  equip(world.sceneName());
  world.onSceneLoaded(equip);
}

}  // namespace Tesk
