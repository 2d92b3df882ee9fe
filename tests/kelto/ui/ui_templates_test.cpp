// The dialog and screen templates of the real assets folder: each loads cleanly, every key it
// shows is in both localization tables, and the app manager booted with the real settings (the
// test game's levels in the car game's place) opens the confirmations and the reward screen,
// which answer through their bound buttons.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/reflection_json.h"
#include "engine/resources.h"
#include "engine/ui/button.h"
#include "kelto/events/game_event.h"
#include "kelto/localization/localized_text.h"
#include "kelto/ui/confirm_canvas_controller.h"
#include "kelto/ui/currency_label.h"
#include "kelto/ui/loading_controller.h"
#include "kelto/ui/message_canvas_controller.h"
#include "kelto/ui/reward_screen_controller.h"
#include "kelto/ui/toast_canvas_controller.h"
#include "game_canvas_fixture.h"
#include "ui_world.h"

namespace {

using KeltoKit::Localization::LocalizedText;
using KeltoKit::Manager::GameEvent;
using KeltoKit::Manager::KeltoManager;
using KeltoKit::UI::ConfirmCanvasController;
using KeltoKit::UI::TweeningCanvas;

// The first two tests walk this list, so a template left out of it gets neither the load check nor
// the key check.
const std::vector<std::string> kTemplates = {
    "templates/ui/ConfirmUnlockLevel.json", "templates/ui/ConfirmRemoveAds.json", "templates/ui/ConfirmSpinWheel.json",
    "templates/ui/MessageDialog.json",      "templates/ui/Toast.json",            "templates/ui/RewardScreen.json",
    "templates/ui/CurrencyLabel.json",      "templates/ui/LoadingScreen.json"};

class UiTemplatesTest : public ui_test::UiWorld {
 protected:
  // The keys and texts of one table of the real assets.
  std::map<std::string, std::string> table(const std::string& path) {
    std::map<std::string, std::string> texts;
    std::optional<engine::Json> loaded = world->resources().loadJson(path);  // outlives the loop below
    if (!loaded) {
      // The ASSERT macros return without a value and so cannot stand in a function that returns a
      // map; the failure is recorded and the caller goes on with an empty table.
      ADD_FAILURE() << path << " does not load";
      return texts;
    }
    // A key listed twice keeps its last value.
    for (const auto& item : (*loaded)["items"]) texts[item["key"].get<std::string>()] = item["value"].get<std::string>();
    return texts;
  }
  // Presses the button on the node at `path` below `screen`, as the pointer would.
  void press(engine::Node& screen, const std::string& path) {
    // A failed assertion here leaves this helper alone; the calling test records the failure and
    // goes on.
    engine::Node* node = screen.findByPath(path);
    ASSERT_NE(node, nullptr) << path;
    auto* button = node->getComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << path << " is no button";
    ASSERT_TRUE(button->Press()) << path << " does not take input";
  }
  // Every localized label below `screen` shows its English text.
  void expectEnglish(engine::Node& screen) {
    std::map<std::string, std::string> english = table("localization/en.json");
    std::vector<LocalizedText*> labels;
    screen.getComponentsInChildren(labels, true);
    // Without this check a screen in which no label was found would pass, as the loop would
    // compare nothing.
    ASSERT_FALSE(labels.empty());
    // The lookup yields an empty string for a key the table lacks, so such a label fails unless
    // its text is empty too.
    for (LocalizedText* label : labels)
      EXPECT_EQ(label->node().getComponent<engine::Text>()->text, english[label->key]) << label->key;
  }
};

TEST_F(UiTemplatesTest, EveryTemplateLoadsCleanly) {
  startWorld(testing_support::shippedAssets());
  // The capture begins once the world is up, so that the check is about what the template loads
  // log.
  engine::LogCapture capture;
  for (const std::string& path : kTemplates) EXPECT_NE(world->resources().loadTemplate(path), nullptr) << path;
  // The streamed text is evaluated on failure alone, so front() is not reached when there are no
  // lines.
  EXPECT_TRUE(capture.lines().empty()) << capture.lines().front().text;
}

TEST_F(UiTemplatesTest, EveryShownKeyIsInBothTables) {
  startWorld(testing_support::shippedAssets());
  std::map<std::string, std::string> english = table("localization/en.json");
  std::map<std::string, std::string> chinese = table("localization/zh-Hans.json");
  // A set, because templates may share keys; each distinct key is looked up once in both tables.
  std::set<std::string> keys;
  for (const std::string& path : kTemplates) {
    std::vector<LocalizedText*> labels;
    world->resources().loadTemplate(path)->getComponentsInChildren(labels, true);
    for (LocalizedText* label : labels) keys.insert(label->key);
  }
  // Guards against a pass with few or no labels found, which would leave the loop below little to
  // check.
  EXPECT_GE(keys.size(), 10u);
  for (const std::string& key : keys) {
    EXPECT_TRUE(english.contains(key)) << key;
    EXPECT_TRUE(chinese.contains(key)) << key;
  }
}

// One body serves all three confirmations through member pointers, each round starting from and
// returning to an empty UI canvas.
TEST_F(UiTemplatesTest, AppManagerOpensTheRealConfirmationsAndTheyAnswerThroughTheirButtons) {
  using Request = void (KeltoManager::*)(KeltoManager::ConfirmCallback);
  // The assertions inside the boot helper end just that helper; this wrapper ends the test too,
  // before manager() is used without an app.
  ASSERT_NO_FATAL_FAILURE(bootRealAssets());
  // The unlock and remove-ads offers promise a video: their confirm button plays one first.
  auto* ads = KeltoManager::adsManagerNode()->addComponent<game_canvas_test::FakeAds>();
  ads->rewardedReady = true;
  for (Request request : {&KeltoManager::ConfirmUnlockLevel, &KeltoManager::ConfirmRemoveAds,
                          &KeltoManager::ConfirmSpinWheel}) {
    // A list rather than a flag, so that a callback that never ran and one that ran twice both
    // fail the comparison with a single true.
    std::vector<bool> answers;
    (manager().*request)([&answers](bool confirmed) { answers.push_back(confirmed); });
    ASSERT_EQ(uiCanvas().childCount(), 1u);
    engine::Node& dialog = *uiCanvas().child(0);
    SCOPED_TRACE(dialog.name());
    ASSERT_NE(dialog.getComponent<ConfirmCanvasController>(), nullptr);
    auto& panel = *dialog.getComponent<TweeningCanvas>();
    step();
    // At 1/64 s a frame this is exactly 16 frames, after which the opened panel must take input.
    advance(0.25f);
    EXPECT_TRUE(ui_test::takesInput(panel));
    expectEnglish(dialog);

    press(dialog, "Content/Window/ConfirmButton");
    // The spin-wheel confirmation is expected to ask for no ad, so its round must leave the call
    // list empty.
    const bool promisesVideo = request != &KeltoManager::ConfirmSpinWheel;
    EXPECT_EQ(ads->calls.size(), promisesVideo ? 1u : 0u);
    if (promisesVideo) ads->finish(true);
    // The fake outlives the rounds, so its calls are dropped here to keep the count above per
    // dialog.
    ads->calls.clear();
    // The wait follows the delay and duration set in the template, plus 16 frames and one more.
    // The sum is taken before the dialog goes; panel and dialog must not be used after this line.
    advance(panel.closeDelay + panel.closeDuration + 0.25f + ui_test::kFrame);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(uiCanvas().childCount(), 0u);
  }
  // Checked after the loop, when the spin-wheel round has also used up some frames, hence a lower
  // bound and not an exact value.
  EXPECT_GT(manager().noAdsTimer(), 890) << "the remove-ads offer was confirmed";
}

TEST_F(UiTemplatesTest, AppManagerOpensTheRealRewardScreenAndItsClaimButtonDismissesIt) {
  ASSERT_NO_FATAL_FAILURE(bootRealAssets());
  // The amount comes first here and the currency second, while ShowRewardScreen below takes the
  // currency first: balance 75, then a reward of 50 in currency 0.
  manager().UpdateCurrency(75, 0);
  int claimed = 0;
  manager().ShowRewardScreen(0, 50, [&] { ++claimed; });
  ASSERT_EQ(uiCanvas().childCount(), 1u);
  engine::Node& screen = *uiCanvas().child(0);
  advance(2.5f);
  EXPECT_EQ(screen.findByPath("Reward/Count")->getComponent<engine::Text>()->text, "+50");
  auto* balance = screen.getComponentInChildren<KeltoKit::Currency::UI::CurrencyLabel>();
  ASSERT_NE(balance, nullptr);
  // The balance still reads 75 and not 125: showing the reward has not added it.
  EXPECT_EQ(balance->node().findByPath("Amount")->getComponent<engine::Text>()->text, "75");
  expectEnglish(screen);

  press(screen, "ClaimButton");
  // Checked before any frame is stepped, so the claim callback must run within the press itself.
  EXPECT_EQ(claimed, 1);
  // The screen leaves the canvas by the end of this frame, so its reference is dead from here on.
  step();
  EXPECT_EQ(uiCanvas().childCount(), 0u);
  manager().ShowRewardScreen(1, 1, nullptr);
  EXPECT_EQ(uiCanvas().childCount(), 1u) << "the manager heard ScreenDismissed";
}

TEST_F(UiTemplatesTest, RealMessageToastAndLoadingScreensWork) {
  ASSERT_NO_FATAL_FAILURE(bootRealAssets());
  engine::Resources& resources = world->resources();
  engine::Node* message = world->instantiate(*resources.loadTemplate("templates/ui/MessageDialog.json"), &uiCanvas());
  engine::Node* toast = world->instantiate(*resources.loadTemplate("templates/ui/Toast.json"), &uiCanvas());
  engine::Node* loading = world->instantiate(*resources.loadTemplate("templates/ui/LoadingScreen.json"));
  // The screens get one frame before the events below are raised, and both panels must still be
  // hidden after it.
  step();
  EXPECT_FALSE(ui_test::shown(*message->getComponent<TweeningCanvas>()));
  EXPECT_FALSE(ui_test::shown(*toast->getComponent<TweeningCanvas>()));

  // The events are static calls that name no screen; the dialog and the toast have to pick them up
  // by themselves.
  GameEvent::MessagePoped("Title", "Text");
  GameEvent::ToastPoped("Toast text");
  advance(0.5f);
  EXPECT_EQ(message->findByPath("Content/Window/Title")->getComponent<engine::Text>()->text, "Title");
  EXPECT_EQ(toast->findByPath("Content/Box/Text")->getComponent<engine::Text>()->text, "Toast text");
  press(*message, "Content/Window/OkButton");
  // The toast gets no press, so it must close by itself within the 3.5 s since it was raised,
  // while the dialog closes through its button.
  advance(3);
  EXPECT_FALSE(ui_test::shown(*message->getComponent<TweeningCanvas>()));
  EXPECT_FALSE(ui_test::shown(*toast->getComponent<TweeningCanvas>()));
  // Nothing in the test reports progress; the screen gets to 70% by itself over the 225 frames
  // stepped (1 + 32 + 192).
  EXPECT_EQ(loading->findByPath("Progress/Percent")->getComponent<engine::Text>()->text, "70%");
  expectEnglish(*loading);
}

}  // namespace
