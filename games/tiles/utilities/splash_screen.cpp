/*
 * Start launches a coroutine that waits splashScreenTime and then hands levelToLoad to the fader,
 * whose EndScene does the loading.
 */
#include "games/tiles/utilities/splash_screen.h"

#include "engine/log.h"
#include "engine/world.h"

namespace Tesk {

void SplashScreen::Reflect(engine::Reflection<SplashScreen>& r) {
  r.field("screenFader", &SplashScreen::screenFader)
      .field("levelToLoad", &SplashScreen::levelToLoad)
      .field("splashScreenTime", &SplashScreen::splashScreenTime);
}

void SplashScreen::Start() { startCoroutine(moveOn()); }

engine::Task SplashScreen::moveOn() {
  co_await engine::WaitForSeconds{splashScreenTime};
  // The fader is looked up after the wait, so one that was destroyed meanwhile leads to the direct
  // load.
  if (ScreenFader* fader = screenFader.get()) {
    fader->EndScene(levelToLoad);
  } else {
    engine::log::error(describe() + ": there is no screenFader; \"" + levelToLoad + "\" loads without a fade");
    world()->loadScene(levelToLoad);
  }
}

}  // namespace Tesk
