// The shipped promotion: the settings promote a packaged app, the promotion screen template opens
// with its cover and English labels and closes through its button, and the main menu's icon is
// wired to the views.
#include <map>
#include <optional>
#include <string>

#include "engine/log.h"
#include "engine/reflection_json.h"
#include "engine/resources.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "kelto/core/game_switcher.h"
#include "kelto/localization/localized_text.h"
#include "kelto/spread/spread_button.h"
#include "kelto/spread/spread_icon_button.h"
#include "kelto/spread/spread_manager.h"
#include "kelto/spread/spread_view_controller.h"
#include "kelto/ui/ui_world.h"

namespace {

using KeltoKit::Spread::SpreadManager;
using KeltoKit::Spread::SpreadViewController;

// Checks the promotion against the assets that ship, not against made-up ones. Two tests boot the
// whole app: one reads what SpreadManager offers from the settings, the other lets DoView put the
// screen on the UI canvas and follows it until its button has removed it. The last one boots
// nothing and only walks the menu's JSON, so it proves the wiring but not how the icon behaves.
class ShippedSpreadTest : public ui_test::UiWorld {};

TEST_F(ShippedSpreadTest, TheSettingsPromoteAPackagedAppWithoutAskingTheNetwork) {
  // A fatal failure inside a helper leaves only the helper; the macro ends the test as well,
  // before the manager is used.
  ASSERT_NO_FATAL_FAILURE(bootRealAssets());
  SpreadManager* spread = SpreadManager::instance();
  ASSERT_NE(spread, nullptr) << "the SPREAD switch is on";
  ASSERT_NE(spread->spreadConfig(), nullptr);
  EXPECT_TRUE(SpreadManager::IsBuildInResource(spread->spreadConfig()->iconUrl));
  EXPECT_GT(spread->spreadConfig()->step, 0) << "following it asks for the next app";
  EXPECT_EQ(spread->GetAppName(), "Street Racer");
  ASSERT_TRUE(spread->GetAppIcon());
  EXPECT_EQ(spread->GetAppIcon()->path, "sprites/spread_icon.png");
  ASSERT_TRUE(spread->GetAppCover());
  EXPECT_EQ(spread->GetAppCover()->path, "sprites/spread_cover_en.png");
}

TEST_F(ShippedSpreadTest, ThePromotionScreenOpensWithTheCoverAndClosesThroughItsButton) {
  ASSERT_NO_FATAL_FAILURE(bootRealAssets());
  // Capturing starts after the boot, so only lines logged by the promotion screen count at the
  // end.
  engine::LogCapture log;
  SpreadManager::instance()->DoView();
  auto* screen = uiCanvas().getComponentInChildren<SpreadViewController>(true);
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->interfaceCanvasGroup && screen->spreadCover && screen->spreadButton);
  EXPECT_EQ(screen->spreadCover->sprite->path, "sprites/spread_cover_en.png");
  step();
  std::vector<KeltoKit::Localization::LocalizedText*> labels;
  screen->node().getComponentsInChildren(labels, true);
  ASSERT_EQ(labels.size(), 2u);
  // Texts are looked up by key, so the order of the labels in the template does not matter. A
  // missing key yields an empty string and fails the comparison.
  std::map<std::string, std::string> shown;
  for (auto* label : labels) shown[label->key] = label->node().getComponent<engine::Text>()->text;
  EXPECT_EQ(shown["LOCALIZATION_KEY_SPREAD_GET"], "Get it");
  EXPECT_EQ(shown["LOCALIZATION_KEY_BUTTON_NO_THANKS"], "No, thanks");

  engine::Button* close = screen->node().findByPath("Controls/Close")->getComponent<engine::Button>();
  EXPECT_FALSE(close->Press()) << "not before the controls have faded in";
  advance(1.875f);
  EXPECT_TRUE(close->Press());
  // The pressed button's screen is gone only after this frame, so close must not be used from here
  // on.
  step();
  EXPECT_EQ(uiCanvas().getComponentInChildren<SpreadViewController>(true), nullptr);
  EXPECT_FALSE(SpreadManager::instance()->isSpreadViewing());
  // The message is evaluated only on failure, when there is at least one line, so front() is never
  // called on an empty list.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
}

// Read as a file: the menu's other pages are not what this looks at.
TEST_F(ShippedSpreadTest, TheMainMenusIconIsWiredToTheViewsAndFollowsTheSwitch) {
  startWorld(testing_support::shippedAssets());
  std::optional<engine::Json> menu = world->resources().loadJson("templates/ui/menu/MainMenu.json");
  ASSERT_TRUE(menu);
  // Points into the loaded document, so menu has to stay alive and unchanged while icon is used.
  // The panel's own name is not compared in the search.
  const engine::Json* icon = nullptr;
  for (const engine::Json& page : (*menu)["children"])
    if (page["name"] == "Main")
      for (const engine::Json& panel : page["children"])
        for (const engine::Json& child : panel["children"])
          if (child["name"] == "Spread") icon = &child;
  ASSERT_NE(icon, nullptr) << "MainMenu/Main/Panel/Spread";
  std::map<std::string, engine::Json> components;
  for (const engine::Json& component : (*icon)["components"]) components[component["class"]] = component;
  // This has to run before the lookups below, because operator[] on the map would insert a missing
  // class and contains would then find it.
  for (const char* needed : {"Button", "SpreadButton", "SpreadIconButton", "GameSwitcher"})
    EXPECT_TRUE(components.contains(needed)) << needed;
  EXPECT_EQ(components["GameSwitcher"]["type"], "SPREAD");
  // References are full paths from the menu's root, so renaming or moving a node breaks them. The
  // last two checks confirm that nodes with these names exist, each as the first child of its
  // parent.
  EXPECT_EQ(components["SpreadIconButton"]["spreadIconRoot"]["ref"], "MainMenu/Main/Panel/Spread/IconRoot");
  EXPECT_EQ(components["SpreadIconButton"]["spreadIcon"]["ref"], "MainMenu/Main/Panel/Spread/IconRoot/Icon");
  EXPECT_EQ((*icon)["children"][0]["name"], "IconRoot");
  EXPECT_EQ((*icon)["children"][0]["children"][0]["name"], "Icon");
}

}  // namespace
