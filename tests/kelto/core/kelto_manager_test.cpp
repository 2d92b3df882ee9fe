#include "kelto/core/kelto_manager.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "kelto/core/constants.h"
#include "kelto/core/game_event.h"
#include "kelto/save/game_save_manager.h"
#include "kelto_fixture.h"

namespace kelto_test {
namespace {

using KeltoKit::GameSave::GameSaveManager;
using KeltoKit::Manager::Constants;
using KeltoKit::Manager::GameEvent;
using KeltoKit::Manager::KeltoManager;

using KeltoManagerTest = KeltoWorld;

TEST_F(KeltoManagerTest, StartCreatesTheManagersCountsTheLaunchAndOpensTheMainScene) {
  boot();
  EXPECT_EQ(world->sceneName(), "Main");
  EXPECT_TRUE(KeltoManager::gameSaveManager());
  EXPECT_TRUE(KeltoManager::analyticsManager());
  ASSERT_TRUE(KeltoManager::adsManagerNode());
  EXPECT_EQ(KeltoManager::adsManagerNode()->parent(), &manager().node());
  EXPECT_EQ(store->getInt(Constants::PREF_KEY_PLAY_TIMES), 2);
  EXPECT_TRUE(world->keptAcrossScenes(&manager().node()));
}

TEST_F(KeltoManagerTest, MissingSettingsAreReportedAndNothingCrashes) {
  writeAsset("scenes/Boot.json", R"({"nodes": [{"name": "KeltoManager", "components": [{"class": "KeltoManager"}]}]})");
  engine::LogCapture capture;
  boot();
  step(10);
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "Please assign KeltoSettings..."), 1);
  EXPECT_FALSE(manager().IsOn(KeltoKit::Manager::SwitcherType::DEBUG));
  EXPECT_FALSE(manager().HasNextLevel());
  EXPECT_EQ(world->sceneName(), "Boot");
}

TEST_F(KeltoManagerTest, LevelLocksFollowTheUnlockStepAndConfirmedUnlocks) {
  boot();
  for (int level : {0, 1, 4, 6, 9}) EXPECT_FALSE(manager().IsLevelLocked(level)) << level;
  EXPECT_TRUE(manager().IsLevelLocked(5));
  EXPECT_TRUE(manager().IsLevelLocked(10));

  bool answered = false;
  manager().ConfirmUnlockLevel([&](bool confirmed) { answered = confirmed; });
  TestConfirmDialog::respond(true);
  EXPECT_TRUE(answered);
  EXPECT_FALSE(manager().IsLevelLocked(5));
  EXPECT_TRUE(manager().IsLevelLocked(10));

  GameEvent::CategorySelected(1);  // unlocks count per category
  EXPECT_TRUE(manager().IsLevelLocked(5));
}

TEST_F(KeltoManagerTest, CompleteLevelSavesOnlyWhenTheResultImproves) {
  boot();
  int saves = 0;
  GameSaveManager::OnDataSaved.add(this, [&] { ++saves; });
  GameEvent::LevelSelected(3);
  EXPECT_EQ(manager().GetCurrentLevelSave()->value, -1);
  manager().CompleteLevel(1);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(manager().GetLevelSave(3)->value, 1);
  manager().CompleteLevel(1);
  EXPECT_EQ(saves, 1);
  GameSaveManager::OnDataSaved.remove(this);
}

TEST_F(KeltoManagerTest, CurrencyChangesAnnounceTheTruncatedBalanceUnclamped) {
  boot();
  std::vector<std::pair<int, int>> announced;
  GameEvent::CurrencyUpdated.add(this, [&](int balance, int index) { announced.emplace_back(balance, index); });
  manager().UpdateCurrency(2, 0);
  manager().ConsumeCurrency(3, 0);
  KeltoManager::gameSaveManager()->GetUserPref("currency-1", 0).value = 12.9f;
  manager().UpdateCurrency(0, 1);
  GameEvent::CurrencyUpdated.remove(this);
  EXPECT_EQ(announced, (std::vector<std::pair<int, int>>{{2, 0}, {-1, 0}, {12, 1}}));
  EXPECT_EQ(manager().GetCurrency(0), -1);
  EXPECT_EQ(manager().GetCurrency(1), 12);
}

TEST_F(KeltoManagerTest, RemoveAdsOffersAddUpAndTheTimerRunsOnThePhysicsStep) {
  boot();
  EXPECT_TRUE(manager().canNotifyRemoveAds());
  EXPECT_FALSE(manager().canNotifyRemoveAds());  // one offer per run
  for (int i = 0; i < 2; ++i) {
    manager().ConfirmRemoveAds(nullptr);
    TestConfirmDialog::respond(true);
    step();
  }
  EXPECT_NEAR(manager().noAdsTimer(), 1800.0f, 0.2f);
  float before = manager().noAdsTimer();
  world->time().timeScale = 0;
  step(30);
  EXPECT_EQ(manager().noAdsTimer(), before);  // frozen with game time
  world->time().timeScale = 1;
  for (int i = 0; i < 50; ++i) world->step(0.02f);
  EXPECT_NEAR(manager().noAdsTimer(), before - 1.0f, 1e-3f);
}

TEST_F(KeltoManagerTest, ASecondConfirmationWhileOneIsOpenIsDroppedWithoutAnswer) {
  boot();
  int first = 0, second = 0;
  manager().ConfirmSpinWheel([&](bool) { ++first; });
  engine::Ref<TestConfirmDialog> open = TestConfirmDialog::last;
  manager().ConfirmRemoveAds([&](bool) { ++second; });
  EXPECT_EQ(TestConfirmDialog::last, open);  // no second dialog
  TestConfirmDialog::respond(false);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(manager().noAdsTimer(), 0);
  step();
  manager().ConfirmRemoveAds([&](bool) { ++second; });  // the flag is clear again
  TestConfirmDialog::respond(true);
  EXPECT_EQ(second, 1);
}

TEST_F(KeltoManagerTest, ADailyRewardRequestWhileOneIsOpenIsIgnored) {
  boot();
  int first = 0, second = 0;
  manager().ShowDailyReward([&] { ++first; });
  ASSERT_TRUE(TestDailyRewardScreen::last);
  engine::Ref<TestDailyRewardScreen> open = TestDailyRewardScreen::last;
  EXPECT_EQ(open->node().parent(), manager().UICanvas.get());
  manager().ShowDailyReward([&] { ++second; });
  EXPECT_EQ(TestDailyRewardScreen::last, open);
  open->close();
  step();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  manager().ShowDailyReward([&] { ++second; });  // ScreenDismissed cleared the flag
  EXPECT_NE(TestDailyRewardScreen::last, open);
}

// The test settings have no spin wheel or reward screen: asking for one logs the gap and answers
// at once, so a chain waiting on the screen (the next level after a win) is not left stuck.
TEST_F(KeltoManagerTest, AScreenWithoutATemplateIsOverAtOnce) {
  boot();
  engine::LogCapture capture;
  int wheelDone = 0, rewardDone = 0;
  manager().ShowSpinWheel([&] { ++wheelDone; });
  manager().ShowRewardScreen(0, 5, [&] { ++rewardDone; });
  EXPECT_EQ(wheelDone, 1);
  EXPECT_EQ(rewardDone, 1);
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "no template for this screen"), 2);
  manager().ShowRewardScreen(0, 5, [&] { ++rewardDone; });  // no flag was left set
  EXPECT_EQ(rewardDone, 2);
}

TEST_F(KeltoManagerTest, FindNextLevelStopsAtTheFirstUnfinishedLevel) {
  boot();
  auto* save = KeltoManager::gameSaveManager();
  for (int l = 0; l < 12; ++l) save->GetUserPref(manager().GetLevelName(0, l), 1).value = 1;
  save->GetUserPref(manager().GetLevelName(1, 0), 1).value = 1;
  save->GetUserPref(manager().GetLevelName(1, 1), 1).value = 2;  // a result other than 1 counts as unfinished
  manager().FindNextLevel();
  EXPECT_EQ(manager().category(), 1);
  EXPECT_EQ(manager().level(), 1);
}

TEST_F(KeltoManagerTest, FindNextLevelWithEverythingDoneLeavesTheLastLevel) {
  boot();
  auto* save = KeltoManager::gameSaveManager();
  for (int c = 0; c < 2; ++c)
    for (int l = 0; l < 12; ++l) save->GetUserPref(manager().GetLevelName(c, l), 1).value = 1;
  manager().FindNextLevel();
  EXPECT_EQ(manager().category(), 1);
  EXPECT_EQ(manager().level(), 11);
  EXPECT_FALSE(manager().HasNextLevel());
}

TEST_F(KeltoManagerTest, OneShotOffersAnswerTrueOncePerRun) {
  boot();
  EXPECT_FALSE(manager().canNotifySpinWheel());  // no keys yet: not used up
  manager().UpdateCurrency(1, 1);
  EXPECT_TRUE(manager().hasNotifySpinWheelKeys());
  EXPECT_TRUE(manager().canNotifySpinWheel());
  EXPECT_FALSE(manager().canNotifySpinWheel());

  EXPECT_TRUE(manager().canNotifyDailyReward());
  EXPECT_FALSE(manager().canNotifyDailyReward());
}

TEST_F(KeltoManagerTest, ClaimedDailyRewardSuppressesItsOffer) {
  boot();
  KeltoManager::gameSaveManager()->GetPlayerLog().Claim();
  EXPECT_TRUE(manager().hasDailyRewardClaimed());
  EXPECT_FALSE(manager().canNotifyDailyReward());
}

TEST_F(KeltoManagerTest, SelectionEventsSetCategoryAndLevel) {
  boot();
  GameEvent::CategorySelected(1);
  GameEvent::LevelSelected(7);
  EXPECT_EQ(manager().category(), 1);
  EXPECT_EQ(manager().level(), 7);
  EXPECT_EQ(manager().GetCurrentLevelName(), "level-1-7");
}

TEST_F(KeltoManagerTest, DebugLinesOnlyWithTheDebugSwitch) {
  boot();
  engine::LogCapture capture;
  manager().Log("hidden");
  manager().gameSettings->switchers = {{KeltoKit::Manager::SwitcherType::DEBUG, true}};
  manager().gameSettings->Init();
  manager().Log("shown");
  EXPECT_FALSE(capture.has(engine::LogLevel::Info, "hidden"));
  EXPECT_TRUE(capture.has(engine::LogLevel::Info, "shown"));
}

TEST_F(KeltoManagerTest, ASecondManagerRetiresAndTheFirstKeepsItsState) {
  boot();
  GameEvent::LevelSelected(3);
  world->loadScene("Boot");
  step();
  ASSERT_TRUE(KeltoManager::IsInstanceExists());
  step();
  EXPECT_EQ(manager().level(), 3);
  int managers = 0;
  for (std::size_t i = 0; i < world->rootCount(); ++i)
    if (world->root(i)->getComponent<KeltoManager>()) ++managers;
  EXPECT_EQ(managers, 1);
}

}  // namespace
}  // namespace kelto_test

namespace kelto_test {
namespace {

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
  engine::SystemLanguage saved = engine::device().language;
  engine::device().language = c.device;
  boot();
  EXPECT_EQ(manager().adsHostUrl(), c.expectedAds);
  EXPECT_EQ(manager().spreadHostUrl(), std::string(c.expectedAds).replace(std::string(c.expectedAds).find("ads"), 3, "spread"));
  engine::device().language = saved;
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeltoManagerEndpoints,
    ::testing::Values(EndpointCase{"NONE", engine::SystemLanguage::ChineseSimplified, "https://zh.test/ads"},
                      EndpointCase{"NONE", engine::SystemLanguage::ChineseTraditional, "https://en.test/ads"},
                      EndpointCase{"NONE", engine::SystemLanguage::English, "https://en.test/ads"},
                      EndpointCase{"ENGLISH", engine::SystemLanguage::ChineseSimplified, "https://en.test/ads"},
                      EndpointCase{"CHINESE", engine::SystemLanguage::English, "https://zh.test/ads"}));

TEST_F(KeltoManagerTest, EndpointsAreEmptyWithoutALocalizationManager) {
  boot();
  EXPECT_EQ(manager().adsHostUrl(), "");
  EXPECT_EQ(manager().spreadHostUrl(), "");
}

}  // namespace
}  // namespace kelto_test
