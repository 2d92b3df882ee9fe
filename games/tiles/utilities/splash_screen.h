#pragma once
// A splash screen: waits a while after it starts, then closes the scene through its fader and
// moves on to the next scene.
#include <string>

#include "engine/component.h"
#include "engine/reflection.h"
#include "games/tiles/utilities/screen_fader.h"

namespace Tesk {

class SplashScreen : public engine::Component {
 public:
  engine::Ref<ScreenFader> screenFader;
  std::string levelToLoad;       // the scene after the splash
  float splashScreenTime = 2;    // seconds (scaled time) before the closing fade

  void Start() override;

  static void Reflect(engine::Reflection<SplashScreen>& r);

 private:
  engine::Task moveOn();
};

}  // namespace Tesk
