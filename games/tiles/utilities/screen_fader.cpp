/*
 * One coroutine, fade, serves both directions, and sceneStarted decides what its end means: false
 * hides the overlay and marks the scene open, true loads loadLevelName. Start runs it towards
 * transparent black, EndScene towards opaque black. fading_ holds the id of the running fade, or
 * 0.
 */
#include "games/tiles/utilities/screen_fader.h"

#include "engine/log.h"
#include "engine/world.h"

namespace Tesk {

namespace {

engine::Color mix(const engine::Color& a, const engine::Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void ScreenFader::Reflect(engine::Reflection<ScreenFader>& r) {
  r.field("FadeImage", &ScreenFader::FadeImage)
      .field("fadeSpeed", &ScreenFader::fadeSpeed)
      .field("loadLevelName", &ScreenFader::loadLevelName)
      .operation("EndScene", &ScreenFader::EndScene);
}

void ScreenFader::Start() {
  if (sceneStarted) return;  // EndScene came first: its closing fade runs
  if (!FadeImage) {
    engine::log::error(describe() + ": there is no FadeImage to fade; the scene opens at once");
    sceneStarted = true;
    return;
  }
  fading_ = startCoroutine(fade({0, 0, 0, 0}));
}

void ScreenFader::EndScene(const std::string& sceneName) {
  loadLevelName = sceneName;
  sceneStarted = true;  // whatever fade ran, the next one to end loads the scene
  // A second EndScene during a closing fade also stops it here: the new fade goes on from the
  // colour reached, and the newer scene name wins.
  if (fading_) stopCoroutine(fading_);
  fading_ = 0;
  engine::Image* overlay = FadeImage.get();
  if (!overlay) {
    engine::log::error(describe() + ".EndScene: there is no FadeImage to fade; \"" + sceneName + "\" loads at once");
    world()->loadScene(sceneName);
    return;
  }
  overlay->node().setActive(true);
  fading_ = startCoroutine(fade({0, 0, 0, 1}));
}

engine::Task ScreenFader::fade(engine::Color target) {
  const engine::Color from = FadeImage->color;
  // A zero or negative fadeSpeed becomes 0, so t jumps to 1 after one frame and nothing is divided
  // by it.
  const float seconds = fadeSpeed > 0 ? fadeSpeed : 0;
  if (seconds == 0)
    engine::log::error(describe() + ": fadeSpeed " + std::to_string(fadeSpeed) +
                       " is no duration; the fade takes one frame");
  // With fadeSpeed 2 and frames of 0.5 s, colours are written at t 0, 0.25, 0.5 and 0.75; the step
  // to 1 ends the loop.
  for (float t = 0; t < 1;) {
    // The reference is read again on each pass because the overlay may be destroyed while the
    // coroutine waits.
    if (engine::Image* overlay = FadeImage.get()) overlay->color = mix(from, target, t);
    co_await engine::NextFrame{};
    t = seconds > 0 ? t + time().deltaTime / seconds : 1;
  }
  fading_ = 0;
  if (sceneStarted) {
    world()->loadScene(loadLevelName);
  } else {
    if (engine::Image* overlay = FadeImage.get()) overlay->node().setActive(false);
    sceneStarted = true;
  }
}

}  // namespace Tesk
