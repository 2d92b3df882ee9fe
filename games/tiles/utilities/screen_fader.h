#pragma once
// A full-screen overlay that fades a scene in when it starts and fades it out before loading
// another one. Two phases: opening (until the first fade ends, which hides the overlay) and open;
// every later fade is a closing fade ending in the scene load.
#include <string>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/ui/image.h"

namespace Tesk {

class ScreenFader : public engine::Component {
 public:
  engine::Ref<engine::Image> FadeImage;  // the overlay covering the screen
  float fadeSpeed = 1.5f;                 // seconds one fade takes
  bool sceneStarted = false;              // hidden: the opening fade has ended
  std::string loadLevelName;              // scene loaded when the closing fade ends

  // Shows the overlay and fades to opaque black, then loads `sceneName`. Called during the
  // opening fade, it cuts that fade short: the closing fade starts from the colour reached.
  void EndScene(const std::string& sceneName);

  void Start() override;

  static void Reflect(engine::Reflection<ScreenFader>& r);

 private:
  engine::Task fade(engine::Color target);
  engine::CoroutineId fading_ = 0;
};

}  // namespace Tesk
