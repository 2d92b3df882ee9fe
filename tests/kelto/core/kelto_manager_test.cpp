/*
 * Drives the app manager through a booted test game and checks launch counting, level locks and
 * saves, currencies, one-time offers, dialogs and screens, level order and server addresses. Tests
 * change assets or stored values first, then call bootApp, because the manager reads them while
 * starting. After that they act through the manager or the game events and answer dialogs through
 * the waiting test screens. Requests report back through callbacks, and a step is often needed
 * before a closed screen is really gone.
 */
#include "kelto/core/kelto_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/log.h"
#include "kelto/core/constants.h"
#include "kelto/events/game_event.h"
#include "kelto/save/game_save_manager.h"
#include "kelto_fixture.h"
#include "support/recording_host.h"

namespace kelto_test {
namespace {

using KeltoKit::GameSave::GameSaveManager;
using KeltoKit::Manager::Constants;
using KeltoKit::Manager::GameEvent;
using KeltoKit::Manager::KeltoManager;

using KeltoManagerTest = KeltoWorld;

TEST_F(KeltoManagerTest, StartCreatesTheManagersCountsTheLaunchAndOpensTheMainScene) {
  bootApp();
  EXPECT_EQ(world->sceneName(), "Main");
  EXPECT_TRUE(KeltoManager::gameSaveManager());
  EXPECT_TRUE(KeltoManager::analyticsManager());
  ASSERT_TRUE(KeltoManager::adsManagerNode());
  EXPECT_EQ(KeltoManager::adsManagerNode()->parent(), &manager().node());
  // A first launch counts as 1, and the number for the next launch is what gets stored.
  EXPECT_EQ(store->getInt(Constants::PREF_KEY_PLAY_TIMES), 2);
  // The scene has already changed from Boot to Main, so the manager must be marked as kept to
  // still be here.
  EXPECT_TRUE(world->keptAcrossScenes(&manager().node()));
}

TEST_F(KeltoManagerTest, MissingSettingsAreReportedAndNothingCrashes) {
  // Replaces the Boot scene before booting with one whose manager has no settings reference.
  writeAsset("scenes/Boot.json", R"({"nodes": [{"name": "KeltoManager", "components": [{"class": "KeltoManager"}]}]})");
  engine::LogCapture capture;
  bootApp();
  step(10);
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "Please assign KeltoSettings..."), 1);
  EXPECT_FALSE(manager().IsOn(KeltoKit::Manager::SwitcherType::DEBUG));
  EXPECT_FALSE(manager().HasNextLevel());
  // The main scene's name comes from the settings, so without them the app stays where it started.
  EXPECT_EQ(world->sceneName(), "Boot");
}

TEST_F(KeltoManagerTest, LevelLocksFollowTheUnlockStepAndConfirmedUnlocks) {
  bootApp();
  // Levels 5 and 10 are the locked ones; level 0 is open although it is a multiple of 5 as well.
  for (int level : {0, 1, 4, 6, 9}) EXPECT_FALSE(manager().IsLevelLocked(level)) << level;
  EXPECT_TRUE(manager().IsLevelLocked(5));
  EXPECT_TRUE(manager().IsLevelLocked(10));

  bool answered = false;
  // The callback runs when the dialog is answered, not when it is requested. One confirmation
  // opens a single further lock: level 5 opens, level 10 stays shut.
  manager().ConfirmUnlockLevel([&](bool confirmed) { answered = confirmed; });
  WaitingConfirmDialog::answerLast(true);
  EXPECT_TRUE(answered);
  EXPECT_FALSE(manager().IsLevelLocked(5));
  EXPECT_TRUE(manager().IsLevelLocked(10));

  GameEvent::CategorySelected(1);  // unlocks count per category
  EXPECT_TRUE(manager().IsLevelLocked(5));
}

TEST_F(KeltoManagerTest, CompleteLevelSavesOnlyWhenTheResultImproves) {
  bootApp();
  int saves = 0;
  // The fixture's address is the key. The listener refers to a local counter, so it must be
  // removed before the test ends.
  GameSaveManager::OnDataSaved.add(this, [&] { ++saves; });
  GameEvent::LevelSelected(3);
  // -1 marks a level without a result, so a first result of 1 is an improvement and is saved. The
  // same result again is not, and the count of saves stays at 1.
  EXPECT_EQ(manager().GetCurrentLevelSave()->value, -1);
  manager().CompleteLevel(1);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(manager().GetLevelSave(3)->value, 1);
  manager().CompleteLevel(1);
  EXPECT_EQ(saves, 1);
  GameSaveManager::OnDataSaved.remove(this);
}

TEST_F(KeltoManagerTest, CurrencyChangesAnnounceTheTruncatedBalanceUnclamped) {
  bootApp();
  std::vector<std::pair<int, int>> announced;
  GameEvent::CurrencyUpdated.add(this, [&](int balance, int index) { announced.emplace_back(balance, index); });
  // Starting from 0, adding 2 announces 2 and taking 3 announces -1: spending is not checked
  // against the balance here, so callers must do that themselves.
  manager().UpdateCurrency(2, 0);
  manager().ConsumeCurrency(3, 0);
  // A fraction is put straight into the save. Adding 0 then announces the balance as it stands,
  // with 12.9 cut to 12 rather than rounded to 13.
  KeltoManager::gameSaveManager()->GetUserPref("currency-1", 0).value = 12.9f;
  manager().UpdateCurrency(0, 1);
  GameEvent::CurrencyUpdated.remove(this);
  EXPECT_EQ(announced, (std::vector<std::pair<int, int>>{{2, 0}, {-1, 0}, {12, 1}}));
  EXPECT_EQ(manager().GetCurrency(0), -1);
  EXPECT_EQ(manager().GetCurrency(1), 12);
}

TEST_F(KeltoManagerTest, RemoveAdsOffersAddUpAndTheTimerRunsOnThePhysicsStep) {
  bootApp();
  EXPECT_TRUE(manager().canNotifyRemoveAds());
  EXPECT_FALSE(manager().canNotifyRemoveAds());  // one offer per run
  // Each confirmation is worth 900 s, so two give 1800. The timer already runs during the steps,
  // which is why the check allows 0.2 s. The used-up offer above does not block ConfirmRemoveAds
  // itself.
  for (int i = 0; i < 2; ++i) {
    manager().ConfirmRemoveAds(nullptr);
    WaitingConfirmDialog::answerLast(true);
    // Lets the answered dialog close, since a request made while one is open is dropped.
    step();
  }
  EXPECT_NEAR(manager().noAdsTimer(), 1800.0f, 0.2f);
  float before = manager().noAdsTimer();
  // At time scale 0 frames go on but physics steps do not, so the timer must be exactly unchanged
  // after 30 frames.
  world->time().timeScale = 0;
  step(30);
  EXPECT_EQ(manager().noAdsTimer(), before);  // frozen with game time
  world->time().timeScale = 1;
  // 50 steps of 0.02 s make one second of game time.
  for (int i = 0; i < 50; ++i) world->step(0.02f);
  EXPECT_NEAR(manager().noAdsTimer(), before - 1.0f, 1e-3f);
}

// The offer is not made while ad-free time runs, and that refusal does not use it up.
TEST_F(KeltoManagerTest, NoRemoveAdsOfferWhileTheAdFreeTimerRuns) {
  bootApp();
  manager().ConfirmRemoveAds(nullptr);
  WaitingConfirmDialog::answerLast(true);
  ASSERT_GT(manager().noAdsTimer(), 0);
  EXPECT_FALSE(manager().canNotifyRemoveAds());
  step(10);
  EXPECT_FALSE(manager().canNotifyRemoveAds());

  // Long physics steps run the 900 s out quickly.
  world->time().fixedDeltaTime = 5;
  // Raised along with the physics step, or a 5 s frame would be cut short. With both at 5, the 900
  // s take about 180 rounds, below the limit of 200 that stops the loop if the timer never ends.
  world->time().maximumDeltaTime = 5;
  for (int i = 0; i < 200 && manager().noAdsTimer() > 0; ++i) world->step(5);
  ASSERT_LE(manager().noAdsTimer(), 0);
  EXPECT_TRUE(manager().canNotifyRemoveAds());
}

TEST_F(KeltoManagerTest, ASecondConfirmationWhileOneIsOpenIsDroppedWithoutAnswer) {
  bootApp();
  int first = 0, second = 0;
  manager().ConfirmSpinWheel([&](bool) { ++first; });
  // Keeps hold of the first dialog, so the check can tell that the second request did not replace
  // it.
  engine::Ref<WaitingConfirmDialog> open = WaitingConfirmDialog::last;
  manager().ConfirmRemoveAds([&](bool) { ++second; });
  EXPECT_EQ(WaitingConfirmDialog::last, open);  // no second dialog
  WaitingConfirmDialog::answerLast(false);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  // The dropped request has no effect either: no ad-free time was added.
  EXPECT_EQ(manager().noAdsTimer(), 0);
  // The manager is ready for another dialog after this step.
  step();
  manager().ConfirmRemoveAds([&](bool) { ++second; });  // the flag is clear again
  WaitingConfirmDialog::answerLast(true);
  EXPECT_EQ(second, 1);
}

TEST_F(KeltoManagerTest, ADailyRewardRequestWhileOneIsOpenIsIgnored) {
  bootApp();
  int first = 0, second = 0;
  manager().ShowDailyReward([&] { ++first; });
  ASSERT_TRUE(WaitingDailyReward::last);
  engine::Ref<WaitingDailyReward> open = WaitingDailyReward::last;
  // Screens are placed directly below the manager's canvas.
  EXPECT_EQ(open->node().parent(), manager().UICanvas.get());
  manager().ShowDailyReward([&] { ++second; });
  EXPECT_EQ(WaitingDailyReward::last, open);
  open->close();
  // The callback and the cleared flag are checked after a step, once the closing has gone through.
  step();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  manager().ShowDailyReward([&] { ++second; });  // ScreenDismissed cleared the flag
  EXPECT_NE(WaitingDailyReward::last, open);
}

// The test settings have no spin wheel or reward screen: asking for one logs the gap and answers
// at once, so a chain waiting on the screen (the next level after a win) is not left stuck.
TEST_F(KeltoManagerTest, AScreenWithoutATemplateIsOverAtOnce) {
  bootApp();
  engine::LogCapture capture;
  int wheelDone = 0, rewardDone = 0;
  manager().ShowSpinWheel([&] { ++wheelDone; });
  manager().ShowRewardScreen(0, 5, [&] { ++rewardDone; });
  EXPECT_EQ(wheelDone, 1);
  EXPECT_EQ(rewardDone, 1);
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "no template for this screen"), 2);
  // Had the first call left the screen marked as open, this one would be ignored and the count
  // would stay at 1.
  manager().ShowRewardScreen(0, 5, [&] { ++rewardDone; });  // no flag was left set
  EXPECT_EQ(rewardDone, 2);
}

// Every dialog and screen the manager opens; each request writes how it was answered.
struct ScreenRequest {
  const char* field;  // the settings' template
  std::function<void(KeltoManager&, std::vector<std::string>& answers)> open;
  const char* answer;  // what a request that cannot be shown answers at once
};

// The order matters: the missing-canvas test compares the answers as one list, three confirmations
// and then four screens. The reward screen is listed twice because it can be opened with nullptr
// or with 0 as its first argument, and both forms are covered.
std::vector<ScreenRequest> screenRequests() {
  // The callbacks keep a reference to the answers, so that list must outlive any request still
  // waiting.
  auto confirmed = [](std::vector<std::string>& answers) {
    return [&answers](bool yes) { answers.push_back(yes ? "confirmed" : "declined"); };
  };
  auto done = [](std::vector<std::string>& answers) { return [&answers] { answers.push_back("done"); }; };
  return {
      {"confirmSpinWheelScreenTemplate", [=](KeltoManager& m, auto& a) { m.ConfirmSpinWheel(confirmed(a)); }, "declined"},
      {"confirmUnlockLevelScreenTemplate", [=](KeltoManager& m, auto& a) { m.ConfirmUnlockLevel(confirmed(a)); },
       "declined"},
      {"confirmRemoveAdsScreenTemplate", [=](KeltoManager& m, auto& a) { m.ConfirmRemoveAds(confirmed(a)); }, "declined"},
      {"dailyRewardScreenTemplate", [=](KeltoManager& m, auto& a) { m.ShowDailyReward(done(a)); }, "done"},
      {"spinWheelScreenTemplate", [=](KeltoManager& m, auto& a) { m.ShowSpinWheel(done(a)); }, "done"},
      {"rewardScreenTemplate", [=](KeltoManager& m, auto& a) { m.ShowRewardScreen(nullptr, 3, done(a)); }, "done"},
      {"rewardScreenTemplate", [=](KeltoManager& m, auto& a) { m.ShowRewardScreen(0, 3, done(a)); }, "done"},
  };
}

// A request that cannot be shown answers once at once (a confirmation as declined, with none of
// its effect), writes one error line naming the template, leaves nothing below the canvas and
// no flag set, so the same request answers again.
void expectEachRequestIsOverAtOnce(const std::function<void()>& step, const char* fragment) {
  KeltoManager& manager = *KeltoManager::instance();
  for (const ScreenRequest& request : screenRequests()) {
    SCOPED_TRACE(request.field);
    // The second attempt shows that nothing was left marked as open; a request dropped for that
    // reason would give no answer at all.
    for (int attempt = 0; attempt < 2; ++attempt) {
      // A new capture per attempt, so the counts of 1 below belong to this request alone.
      engine::LogCapture capture;
      std::vector<std::string> answers;
      request.open(manager, answers);
      EXPECT_EQ(answers, std::vector<std::string>{request.answer});
      // There is one error in total, and the text and the field name are each found once, so both
      // must stand in the same line.
      EXPECT_EQ(capture.count(engine::LogLevel::Error), 1);
      EXPECT_EQ(capture.count(engine::LogLevel::Error, fragment), 1);
      EXPECT_EQ(capture.count(engine::LogLevel::Error, request.field), 1);
      // Gives a removed screen the step it may need to disappear before the canvas is counted.
      step();
      EXPECT_EQ(manager.UICanvas->childCount(), 0u);
    }
  }
  // Being over at once must not pass for a yes: no ad-free time was granted and category 0 has no
  // unlock recorded.
  EXPECT_EQ(manager.noAdsTimer(), 0);
  EXPECT_EQ(KeltoManager::gameSaveManager()->GetUserPref("category-0", 0).value, 0);
}

TEST_F(KeltoManagerTest, ARequestWhoseTemplateIsMissingIsOverAtOnce) {
  writeAsset("settings/KeltoSettings.json", R"({"gameCategory": [{"categoryName": "A", "levelUnlockStep": 5}],
      "currencies": [{"name": "coin"}]})");
  bootApp();
  // The check is a free function and cannot call the fixture's step itself, so it is handed in.
  expectEachRequestIsOverAtOnce([this] { step(); }, "no template for this screen");
}

TEST_F(KeltoManagerTest, ATemplateWithoutItsScreenComponentIsRemovedAndOverAtOnce) {
  // The template has a child, so the whole copy has to go, not just its top node.
  writeAsset("templates/Plain.json", R"({"name": "Plain", "children": [{"name": "Inside"}]})");
  std::string settings = R"({"gameCategory": [{"categoryName": "A", "levelUnlockStep": 5}], "currencies": [{"name": "coin"}])";
  // The seven requests use six templates. The set drops the repeated reward screen, which would
  // otherwise give the JSON object the same key twice.
  std::set<std::string> fields;
  for (const ScreenRequest& request : screenRequests()) fields.insert(request.field);
  for (const std::string& field : fields) settings += ", \"" + field + R"(": {"asset": "templates/Plain.json"})";
  writeAsset("settings/KeltoSettings.json", settings + "}");
  bootApp();
  expectEachRequestIsOverAtOnce([this] { step(); }, "lacks the component that runs its screen");
}

TEST_F(KeltoManagerTest, AMissingCanvasIsReportedOnceAndRequestsAreOverAtOnce) {
  // This manager has settings but no canvas reference, so the missing canvas is what stops the
  // requests.
  writeAsset("scenes/Boot.json", R"({"nodes": [{"name": "KeltoManager",
      "components": [{"class": "KeltoManager", "gameSettings": {"asset": "settings/KeltoSettings.json"}}]}]})");
  bootApp();
  engine::LogCapture capture;
  std::vector<std::string> answers;
  // Seven requests in a row, yet one error line: the missing canvas is reported the first time,
  // while each request still gets its answer.
  for (const ScreenRequest& request : screenRequests()) request.open(manager(), answers);
  step();
  EXPECT_EQ(capture.count(engine::LogLevel::Error), 1);
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "UICanvas is not set"), 1);
  EXPECT_EQ(answers, (std::vector<std::string>{"declined", "declined", "declined", "done", "done", "done", "done"}));
  EXPECT_EQ(world->rootCount(), 2u) << "only the manager and the main scene";
}

TEST_F(KeltoManagerTest, FindNextLevelStopsAtTheFirstUnfinishedLevel) {
  bootApp();
  auto* save = KeltoManager::gameSaveManager();
  // Category 0 is finished throughout, and so is level 0 of category 1. The search must therefore
  // cross into the second category and stop at its level 1.
  for (int l = 0; l < 12; ++l) save->GetUserPref(manager().GetLevelName(0, l), 1).value = 1;
  save->GetUserPref(manager().GetLevelName(1, 0), 1).value = 1;
  save->GetUserPref(manager().GetLevelName(1, 1), 1).value = 2;  // a result other than 1 counts as unfinished
  manager().FindNextLevel();
  EXPECT_EQ(manager().category(), 1);
  EXPECT_EQ(manager().level(), 1);
}

TEST_F(KeltoManagerTest, FindNextLevelWithEverythingDoneLeavesTheLastLevel) {
  bootApp();
  auto* save = KeltoManager::gameSaveManager();
  for (int c = 0; c < 2; ++c)
    for (int l = 0; l < 12; ++l) save->GetUserPref(manager().GetLevelName(c, l), 1).value = 1;
  // With no unfinished level to stop at, the search ends on the last one: category 1, level 11, as
  // the 12 levels count from 0.
  manager().FindNextLevel();
  EXPECT_EQ(manager().category(), 1);
  EXPECT_EQ(manager().level(), 11);
  EXPECT_FALSE(manager().HasNextLevel());
}

TEST_F(KeltoManagerTest, OneShotOffersAnswerTrueOncePerRun) {
  bootApp();
  // A refusal for lack of keys leaves the offer open; it is used up by the first true answer.
  EXPECT_FALSE(manager().canNotifySpinWheel());  // no keys yet: not used up
  // Currency 1 is the key that the spin wheel asks for.
  manager().UpdateCurrency(1, 1);
  EXPECT_TRUE(manager().hasNotifySpinWheelKeys());
  EXPECT_TRUE(manager().canNotifySpinWheel());
  EXPECT_FALSE(manager().canNotifySpinWheel());

  EXPECT_TRUE(manager().canNotifyDailyReward());
  EXPECT_FALSE(manager().canNotifyDailyReward());
}

TEST_F(KeltoManagerTest, ClaimedDailyRewardSuppressesItsOffer) {
  bootApp();
  // Claims directly in the player log, without the screen, to show that the offer depends on the
  // saved claim.
  KeltoManager::gameSaveManager()->GetPlayerLog().Claim();
  EXPECT_TRUE(manager().hasDailyRewardClaimed());
  EXPECT_FALSE(manager().canNotifyDailyReward());
}

TEST_F(KeltoManagerTest, SelectionEventsSetCategoryAndLevel) {
  bootApp();
  GameEvent::CategorySelected(1);
  GameEvent::LevelSelected(7);
  EXPECT_EQ(manager().category(), 1);
  EXPECT_EQ(manager().level(), 7);
  // The name is built from the current category and level, in that order, and doubles as the save
  // key.
  EXPECT_EQ(manager().GetCurrentLevelName(), "level-1-7");
}

TEST_F(KeltoManagerTest, DebugLinesOnlyWithTheDebugSwitch) {
  bootApp();
  engine::LogCapture capture;
  manager().Log("hidden");
  manager().gameSettings->switchers = {{KeltoKit::Manager::SwitcherType::DEBUG, true}};
  // Changing the list is not enough; the switch takes effect when Init reads it again.
  manager().gameSettings->Init();
  manager().Log("shown");
  EXPECT_FALSE(capture.has(engine::LogLevel::Info, "hidden"));
  EXPECT_TRUE(capture.has(engine::LogLevel::Info, "shown"));
}

TEST_F(KeltoManagerTest, ASecondManagerRetiresAndTheFirstKeepsItsState) {
  bootApp();
  GameEvent::LevelSelected(3);
  // Boot holds a manager of its own, so loading it again puts a second one beside the kept first.
  world->loadScene("Boot");
  step();
  ASSERT_TRUE(KeltoManager::IsInstanceExists());
  step();
  // Level 3 was chosen on the first manager, so finding it here shows which of the two survived.
  EXPECT_EQ(manager().level(), 3);
  int managers = 0;
  // Managers sit on root nodes, so looking through the roots is enough to count them.
  for (std::size_t i = 0; i < world->rootCount(); ++i)
    if (world->root(i)->getComponent<KeltoManager>()) ++managers;
  EXPECT_EQ(managers, 1);
}

}  // namespace
}  // namespace kelto_test

namespace kelto_test {
namespace {

// The designer's language is the value set on the localization component; "NONE" leaves the choice
// to the device.
struct EndpointCase {
  const char* designerLanguage;
  engine::SystemLanguage device;
  const char* expectedAds;
};

class KeltoManagerEndpoints : public KeltoWorld, public ::testing::WithParamInterface<EndpointCase> {};

TEST_P(KeltoManagerEndpoints, FollowTheLanguageRuleOfTheTexts) {
  const EndpointCase& c = GetParam();
  writeAsset("settings/Endpoints.json", R"({"adsHostZhUrl": "https://zh.test/ads", "adsHostEnUrl": "https://en.test/ads",
      "spreadHostZhUrl": "https://zh.test/spread", "spreadHostEnUrl": "https://en.test/spread"})");
  writeAsset("scenes/Boot.json", std::string(R"({"nodes": [{"name": "KeltoManager",
      "components": [{"class": "KeltoManager", "gameSettings": {"asset": "settings/Endpoints.json"}}],
      "children": [{"name": "Localization", "components": [{"class": "LocalizationManager", "defaultyLanguage": ")") +
                                    c.designerLanguage + R"("}]}]}]})");
  // The device record is shared by the process, so its language is saved here and put back at the
  // end for the tests that follow.
  engine::SystemLanguage saved = engine::device().language;
  engine::device().language = c.device;
  bootApp();
  EXPECT_EQ(manager().adsHostUrl(), c.expectedAds);
  EXPECT_EQ(manager().spreadHostUrl(), std::string(c.expectedAds).replace(std::string(c.expectedAds).find("ads"), 3, "spread"));
  engine::device().language = saved;
}

// Simplified Chinese on the device selects the Chinese server, Traditional Chinese the English
// one. A designer's language overrides the device in both directions.
INSTANTIATE_TEST_SUITE_P(
    Table, KeltoManagerEndpoints,
    ::testing::Values(EndpointCase{"NONE", engine::SystemLanguage::ChineseSimplified, "https://zh.test/ads"},
                      EndpointCase{"NONE", engine::SystemLanguage::ChineseTraditional, "https://en.test/ads"},
                      EndpointCase{"NONE", engine::SystemLanguage::English, "https://en.test/ads"},
                      EndpointCase{"ENGLISH", engine::SystemLanguage::ChineseSimplified, "https://en.test/ads"},
                      EndpointCase{"CHINESE", engine::SystemLanguage::English, "https://zh.test/ads"}));

// The language decides between the addresses, so without a localization manager neither is chosen
// and the result is empty rather than a default.
TEST_F(KeltoManagerTest, EndpointsAreEmptyWithoutALocalizationManager) {
  bootApp();
  EXPECT_EQ(manager().adsHostUrl(), "");
  EXPECT_EQ(manager().spreadHostUrl(), "");
}

}  // namespace
}  // namespace kelto_test

namespace kelto_test {
namespace {

// The count is announced as text and stored as a number, so the row holds both forms.
struct LaunchCase {
  std::optional<int> stored;  // nothing: the first launch
  const char* announced;
  int storedAfter;
};

// GoogleTest finds this by name in the type's own namespace and uses it to show the stored count,
// or "none", in failure messages.
void PrintTo(const LaunchCase& c, std::ostream* out) { *out << (c.stored ? std::to_string(*c.stored) : "none"); }

class KeltoManagerLaunches : public KeltoWorld, public ::testing::WithParamInterface<LaunchCase> {};

// The launch is announced with the stored count and the next one stored; at the top of the
// range the count stays there instead of wrapping to a negative number.
TEST_P(KeltoManagerLaunches, AreCountedAndTheCounterSaturates) {
  const LaunchCase& c = GetParam();
  // Must come before the boot, which does the counting. A first launch leaves the key unset
  // instead of storing 0.
  if (c.stored) store->setInt(KeltoKit::Manager::Constants::PREF_KEY_PLAY_TIMES, *c.stored);
  testing_support::RecordingHost host;
  // Installed before the boot, because the launch is announced while the app starts.
  testing_support::ScopedHost installed(host);
  bootApp();
  // The event data is compared as exact text, so key order and the quotes around the number
  // matter.
  const std::string eventData = R"({"eventData":[{"key":"playTimes","value":")" + std::string(c.announced) + R"("}]})";
  const testing_support::HostCall expected{"customEvent", {std::string("playTimes"), eventData}};
  EXPECT_EQ(host.callsOf("customEvent"), std::vector<testing_support::HostCall>{expected});
  EXPECT_EQ(store->getInt(KeltoKit::Manager::Constants::PREF_KEY_PLAY_TIMES), c.storedAfter);
}

// Without a stored count the launch is announced as 1 and 2 is stored; 41 leads to 42. INT_MAX - 1
// can still grow by one, while INT_MAX is announced and stored unchanged.
INSTANTIATE_TEST_SUITE_P(Table, KeltoManagerLaunches,
                         ::testing::Values(LaunchCase{std::nullopt, "1", 2}, LaunchCase{41, "41", 42},
                                           LaunchCase{INT_MAX - 1, "2147483646", INT_MAX},
                                           LaunchCase{INT_MAX, "2147483647", INT_MAX}));

}  // namespace
}  // namespace kelto_test
