/*
 * Start hooks tapped() to the node's Button; tapped() makes sure a Game2 is registered and then
 * calls act(), which the subclasses turn into one call on that instance.
 */
#include "games/tiles/utilities/mode_buttons.h"

#include "engine/log.h"
#include "engine/ui/button.h"
#include "games/tiles/game2.h"

namespace Tesk {

void ModeButton::Start() {
  button_ = node().getComponent<engine::Button>();
  if (engine::Button* button = button_.get()) {
    button->onClick.addListener(this, [this] { tapped(); });
  } else {
    engine::log::error(describe() + " needs a Button on its node to be tapped; it does nothing");
  }
}

void ModeButton::OnDestroy() {
  if (engine::Button* button = button_.get()) button->onClick.removeListener(this);
}

void ModeButton::tapped() {
  if (!Game2::instance) {
    engine::log::error(describe() + ": there is no Game2 to " + actionName() + "; the tap does nothing");
    return;
  }
  act();
}

// The instance needs no test here, since tapped() makes it before calling act().
void RestartButton::act() { Game2::instance->RestartGame(); }

void PauseButton::act() { Game2::instance->Pause(); }

}  // namespace Tesk
