#include "games/crossing/splash.h"

#include <vector>

#include "engine/host.h"
#include "engine/world.h"

namespace {

constexpr float kSplashSeconds = 1.5f;  // game time

}  // namespace

void Splash::Reflect(engine::Reflection<Splash>& r) {
  r.field("webPageUrl", &Splash::webPageUrl).operation("OpenWebPage", &Splash::OpenWebPage);
}

void Splash::Start() { startCoroutine(showThenLoadMenu()); }

// The host activity opens the browser; without one there is nothing to open it with.
void Splash::OpenWebPage() {
  if (engine::Host* activity = engine::host()) activity->call("openURL", std::vector<engine::HostArgument>{webPageUrl});
}

engine::Task Splash::showThenLoadMenu() {
  co_await engine::WaitForSeconds{kSplashSeconds};
  world()->loadScene("Menu");
}
