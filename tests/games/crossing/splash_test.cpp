// The splash: 1.5 s of game time, then the menu; its button opens the maker's page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/crossing/splash.h"
#include "menu_world.h"
#include "tests/support/recording_host.h"

namespace {

using testing_support::HostCall;

// Runs the shipped Splash scene on game time and checks when it gives way to the menu and what its
// button asks of the host. The world exists only after startInScene, so the clock and the host are
// set up after it.
class SplashTest : public crossing_test::MenuWorld {};

TEST_F(SplashTest, LoadsTheMenuAfterOneAndAHalfSeconds) {
  startInScene("Splash");
  advance(1.4f);
  EXPECT_EQ(world->sceneName(), "Splash");
  // 1.4 s and 0.125 s make 1.525 s, just past the 1.5 s limit, so the two checks bracket the
  // moment of the change.
  advance(0.125f);
  EXPECT_EQ(world->sceneName(), "Menu");
  EXPECT_NE(world->find("Menu"), nullptr);
}

TEST_F(SplashTest, CountsGameTimeSoAStoppedClockHoldsIt) {
  startInScene("Splash");
  // At scale 0 frames still run but add no game time, so three seconds of them must not use up the
  // wait.
  world->time().timeScale = 0;
  advance(3);
  EXPECT_EQ(world->sceneName(), "Splash");
  world->time().timeScale = 1;
  advance(1.5f);
  EXPECT_EQ(world->sceneName(), "Menu");
}

TEST_F(SplashTest, ItsButtonAsksTheHostToOpenTheWebPage) {
  startInScene("Splash");
  testing_support::RecordingHost host;
  testing_support::ScopedHost installed(host, &*world);
  std::string page = world->find("Splash")->getComponent<Splash>()->webPageUrl;
  EXPECT_FALSE(page.empty());
  press("SplashCanvas/Website");
  EXPECT_EQ(host.calls(), (std::vector<HostCall>{{"openURL", {page}}}));
  EXPECT_EQ(world->sceneName(), "Splash");
}

}  // namespace
