// The stand-alone menu: the stored level it shows, the scene its play button loads, the page
// its more-games button opens and the share it hands to the host activity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/ui/text.h"
#include "games/crossing/menu_manager.h"
#include "menu_world.h"
#include "tests/support/recording_host.h"

namespace {

using testing_support::HostCall;
using testing_support::RecordingHost;
using testing_support::ScopedHost;

// Drives MenuManager on the shipped Menu scene, mostly through its buttons, and checks what
// reaches the label, the scene name and the host. Stored values go in before startInScene, because
// the level is read in the scene's first frame; a RecordingHost comes after it, since ScopedHost
// needs the running world. Scene loads and shares happen at the end of a frame, so those tests
// step before they look, while opening a page shows at once.
class MenuManagerTest : public crossing_test::MenuWorld {
 protected:
  // The lookup is repeated on each call and its result used without a check, so call it only while
  // the Menu scene is loaded.
  MenuManager& menu() { return *world->find("Menu")->getComponent<MenuManager>(); }
  std::string shownLevel() { return world->find("MenuCanvas/Level/Number")->getComponent<engine::Text>()->text; }
};

TEST_F(MenuManagerTest, AFreshInstallShowsLevelOne) {
  startInScene("Menu");
  EXPECT_EQ(menu().currentLevel(), 1);
  EXPECT_EQ(shownLevel(), "1");
  EXPECT_FALSE(store->hasKey("Level"));  // read, never written
}

TEST_F(MenuManagerTest, ShowsTheStoredLevelAsAPlainNumber) {
  store->setInt("Level", 1234);
  startInScene("Menu");
  EXPECT_EQ(menu().currentLevel(), 1234);
  EXPECT_EQ(shownLevel(), "1234");
}

// The text "7" is not converted to a number: the menu falls back to 1, as on a fresh install.
TEST_F(MenuManagerTest, ALevelStoredAsAnotherTypeCountsAsAbsent) {
  store->setString("Level", "7");
  startInScene("Menu");
  EXPECT_EQ(shownLevel(), "1");
}

TEST_F(MenuManagerTest, WithoutALabelItWarnsAndStillReadsTheLevel) {
  store->setInt("Level", 3);
  startWorld();
  // This node has no label wired up. The capture opens before step(), so it sees the warning given
  // when the component starts.
  auto* bare = world->createNode("Bare")->addComponent<MenuManager>();
  engine::LogCapture capture;
  step();
  EXPECT_EQ(bare->currentLevel(), 3);
  EXPECT_EQ(capture.count(engine::LogLevel::Warning, "CurrentLevelText is not assigned"), 1);
}

TEST_F(MenuManagerTest, PlayLoadsTheGameScene) {
  startInScene("Menu");
  press("MenuCanvas/Play");
  EXPECT_EQ(world->sceneName(), "Menu");  // scene loads happen at the end of the frame
  step();
  EXPECT_EQ(world->sceneName(), "Game");
  EXPECT_NE(world->find("GameRoot"), nullptr);
}

TEST_F(MenuManagerTest, MoreGamesAsksTheHostToOpenTheDesignersPage) {
  startInScene("Menu");
  RecordingHost host;
  ScopedHost installed(host, &*world);
  menu().RateUsUrl = "https://example.com/more";
  press("MenuCanvas/MoreGames");
  EXPECT_EQ(host.calls(), (std::vector<HostCall>{{"openURL", {std::string("https://example.com/more")}}}));
}

TEST_F(MenuManagerTest, ShareHandsTheChooserToTheHostAtTheEndOfTheFrame) {
  startInScene("Menu");
  RecordingHost host;
  ScopedHost installed(host, &*world);
  menu().ShareLink = "https://example.com/get";
  press("MenuCanvas/Share");
  EXPECT_TRUE(host.calls().empty());
  step();
  // The arguments form one flat list: chooser title, action and MIME type, then each extra's key
  // followed by its value.
  const std::vector<HostCall> expected = {
      {"startActivity",
       {std::string("Share Via"), std::string("android.intent.action.SEND"), std::string("text/plain"),
        std::string("android.intent.extra.SUBJECT"), std::string("Install this amazing Game"),
        std::string("android.intent.extra.TEXT"), std::string("https://example.com/get")}}};
  EXPECT_EQ(host.calls(), expected);
  // Two further frames would show a share that was repeated every frame.
  step(2);
  EXPECT_EQ(host.calls().size(), 1u);  // one share per click
}

TEST_F(MenuManagerTest, TheOtherShareOperationsDoNothing) {
  startInScene("Menu");
  RecordingHost host;
  ScopedHost installed(host, &*world);
  menu().Share();
  menu().OniOSTextSharingClick();
  // Leaves time for anything put off to the end of the frame, as the share button's call is.
  step(2);
  EXPECT_TRUE(host.calls().empty());
  EXPECT_EQ(world->sceneName(), "Menu");
}

TEST_F(MenuManagerTest, WithoutAHostTheButtonsAreQuiet) {
  startInScene("Menu");
  // Opened after the scene has started, so only lines caused by the two buttons count.
  engine::LogCapture capture;
  press("MenuCanvas/MoreGames");
  press("MenuCanvas/Share");
  step(2);
  EXPECT_TRUE(capture.lines().empty());
  EXPECT_EQ(world->sceneName(), "Menu");
}

}  // namespace
