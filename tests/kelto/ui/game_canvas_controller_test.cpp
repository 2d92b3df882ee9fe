// The in-game screen over the real game scene: collected currencies credited on the win page,
// the chain of offers after a won level with a fake ads manager, pause and resume, the page
// buttons of the template, level labels, the banner and the result buttons.
#include "engine/reflection_json.h"
#include "kelto/ui/game_canvas_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game_canvas_fixture.h"
#include "kelto/events/game_event.h"
#include "kelto/localization/localized_text.h"
#include "kelto/save/game_save_manager.h"

namespace game_canvas_test {
namespace {

using KeltoKit::Manager::GameEvent;
using KeltoKit::Manager::KeltoManager;
using KeltoKit::UI::GameCanvasController;
using Strings = std::vector<std::string>;

// The fake ads manager records calls as text with their argument, so an entry matches only when
// both the name and the index agree.
int countOf(const Strings& list, const std::string& entry) {
  return static_cast<int>(std::count(list.begin(), list.end(), entry));
}

// The texts of the win page's award rows, in order.
Strings awardRows(engine::Node& awards) {
  Strings rows;
  // Rows follow child order, which lets callers check the order of currencies too. Each row needs
  // a text somewhere below it.
  for (std::size_t i = 0; i < awards.childCount(); ++i)
    rows.push_back(awards.child(i)->getComponentInChildren<engine::Text>()->text);
  return rows;
}

using GameCanvas = GameCanvasTest;

TEST_F(GameCanvas, TheTemplateLoadsCleanlyAndItsTextsAreInBothTables) {
  engine::LogCapture capture;
  engine::Node* screen = world->resources().loadTemplate("templates/ui/game_canvas.json");
  ASSERT_NE(screen, nullptr);
  // The message after the check is evaluated only on failure, so front() isn't called on an empty
  // list.
  EXPECT_TRUE(capture.lines().empty()) << capture.lines().front().text;
  std::vector<KeltoKit::Localization::LocalizedText*> labels;
  screen->getComponentsInChildren(labels, true);
  // Guards the loops below, which would pass without checking anything if no label were found.
  ASSERT_GE(labels.size(), 8u);
  for (const char* table : {"localization/en.json", "localization/zh-Hans.json"}) {
    std::optional<engine::Json> texts = world->resources().loadJson(table);
    ASSERT_TRUE(texts) << table;
    std::set<std::string> keys;
    for (const auto& item : (*texts)["items"]) keys.insert(item["key"].get<std::string>());
    for (const auto* label : labels) EXPECT_TRUE(keys.count(label->key)) << label->key << " is missing in " << table;
  }
}

// The win credits the 10 collected coins at once, before its page has opened. The extra claim then
// adds 2 x 10, which makes 30. The daily reward is switched on so that its absence at the end
// means something.
TEST_F(GameCanvas, CollectedCoinsAreCreditedOnTheWinPageAndTheExtraClaimAddsTwiceAsMuch) {
  startManager({.dailyReward = true});
  openGame();
  LevelEvents events;
  win({{10, 0}});
  EXPECT_EQ(manager().GetCurrency(0), 10);
  settle();
  EXPECT_EQ(shownPages(), "InGame+Win");
  engine::Node& awards = canvas("Win/Window/Awards");
  ASSERT_EQ(awardRows(awards), Strings{"+10"});
  const auto& icon = awards.child(0)->getComponentInChildren<engine::Image>()->sprite;
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->path, "sprites/coin.png");

  game().ClaimAwardEx();
  EXPECT_EQ(manager().GetCurrency(0), 30);
  EXPECT_EQ(events.list, Strings{"ForwardLevel"});
  step();
  EXPECT_TRUE(screens().empty()) << "the extra claim skips the daily reward";
}

// Reports aren't summed: 5 then 8 coins credit 8, not 13. With two currencies the valid indices
// are 0 and 1, so 2 and -1 give one warning each and no credit. A count of zero is valid but gets
// no row.
TEST_F(GameCanvas, TheLatestReportOfEachCurrencyCountsAndOthersAreIgnored) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> reports;  // count, currency index
    int coins, keys;
    Strings rows;
    int warnings;
  };
  const std::vector<Case> cases = {
      {"a later report replaces an earlier one", {{5, 0}, {8, 0}}, 8, 0, {"+8"}, 0},
      {"rows in currency order", {{3, 1}, {4, 0}}, 4, 3, {"+4", "+3"}, 0},
      {"indices outside the currencies", {{7, 2}, {6, -1}}, 0, 0, {}, 2},
      {"nothing collected", {{0, 0}}, 0, 0, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restartWorld();
    startManager();
    openGame();
    // Starts after the scene has opened, so that only warnings raised by the win and its page are
    // counted.
    engine::LogCapture capture;
    win(c.reports);
    settle();
    EXPECT_EQ(manager().GetCurrency(0), c.coins);
    EXPECT_EQ(manager().GetCurrency(1), c.keys);
    EXPECT_EQ(awardRows(canvas("Win/Window/Awards")), c.rows);
    EXPECT_EQ(capture.count(engine::LogLevel::Warning, "CurrencyCollected"), c.warnings);
  }
}

// The chain stops at the daily reward and goes on when that screen closes, which is when
// ForwardLevel is raised. The second win is in the same run with the same switch on, so its
// missing offer comes from the first one having been made.
TEST_F(GameCanvas, TheDailyRewardIsOfferedOnTheFirstWinOfTheRunOnly) {
  startManager({.dailyReward = true});
  openGame();
  LevelEvents events;
  win();
  settle();
  game().ClaimAwardNormal();
  step();
  EXPECT_EQ(screens(), Strings{"DailyReward"});
  EXPECT_TRUE(events.list.empty()) << "the next level waits for the daily reward";
  closeDailyReward();
  EXPECT_EQ(events.list, Strings{"ForwardLevel"});
  // Two frames let the game scene load again, so the second win happens in the new level.
  step(2);
  EXPECT_EQ(manager().level(), 1);

  win();
  settle();
  game().ClaimAwardNormal();
  step();
  EXPECT_TRUE(screens().empty());
  EXPECT_EQ(events.list, (Strings{"ForwardLevel", "ForwardLevel"}));
}

// Declining moves on at once, while accepting holds the next level back until the wheel closes.
// Either answer uses up the offer for this run.
TEST_F(GameCanvas, TheSpinWheelIsOfferedOncePerRunWhileKeysExist) {
  for (bool accept : {false, true}) {
    SCOPED_TRACE(accept ? "accepted" : "declined");
    restartWorld();
    startManager({.dailyReward = true, .spinWheel = true});
    // With today's daily reward already claimed, that offer drops out of the chain and the spin
    // wheel comes first, although both switches are on.
    KeltoManager::gameSaveManager()->GetPlayerLog().Claim();
    // One piece of currency 1, the keys; without a key the wheel isn't offered.
    manager().UpdateCurrency(1, 1);
    openGame();
    LevelEvents events;
    win();
    settle();
    game().ForwardLevel();
    step();
    EXPECT_EQ(screens(), Strings{"ConfirmSpinWheel"});
    answerDialog(accept);
    if (accept) {
      EXPECT_EQ(screens(), Strings{"SpinWheel"});
      EXPECT_TRUE(events.list.empty()) << "the next level waits for the spin wheel";
      closeSpinWheel();
    }
    EXPECT_EQ(events.list, Strings{"ForwardLevel"});
    step(2);

    win();
    settle();
    game().ForwardLevel();
    step();
    EXPECT_TRUE(screens().empty()) << "no second offer in the same run";
    EXPECT_EQ(events.list, (Strings{"ForwardLevel", "ForwardLevel"}));
  }
}

// Levels count from zero, so level 2 is the third. Each later row changes a single condition of
// the first, and each change alone keeps the ad away.
TEST_F(GameCanvas, FromTheThirdLevelOnOneWinInThreeShowsAnInterstitialThenTheRemoveAdsOffer) {
  struct Case {
    const char* name;
    int level;
    bool drawZero;
    bool ready;
    bool adsManager;
    bool interstitial;
  };
  const std::vector<Case> cases = {
      {"third level, the draw hits", 2, true, true, true, true},
      {"first level", 0, true, true, true, false},
      {"second level", 1, true, true, true, false},
      {"the draw misses", 2, false, true, true, false},
      {"no interstitial ready", 2, true, false, true, false},
      {"no ads manager", 2, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restartWorld();
    startManager({.ads = c.adsManager});
    // The fake exists only when the case asks for an ads manager, so the pointer is null in the
    // last row.
    if (ads) ads->interstitialReady = c.ready;
    openGame(0, c.level);
    LevelEvents events;
    win();
    settle();
    // Seeded right before the claim, with no frame in between, so that the draw made by the claim
    // is the one being steered.
    seedInterstitialDraw(c.drawZero);
    game().ClaimAwardNormal();
    // Without an ad the event must be there directly after the claim; nothing may hold the next
    // level back.
    if (!c.interstitial) {
      EXPECT_EQ(events.list, Strings{"ForwardLevel"});
      if (ads) {
        EXPECT_EQ(countOf(ads->calls, "ShowInterstitialAd(0)"), 0);
      }
      continue;
    }
    EXPECT_EQ(countOf(ads->calls, "ShowInterstitialAd(0)"), 1);
    EXPECT_TRUE(events.list.empty()) << "the next level waits for the ad";
    // The remove-ads offer follows even though the ad reports false; the next test gets the same
    // offer after true.
    ads->finish(false);
    step();
    EXPECT_EQ(screens(), Strings{"ConfirmRemoveAds"});
    EXPECT_TRUE(events.list.empty()) << "the next level waits for the remove-ads answer";
    answerDialog(false);
    EXPECT_EQ(events.list, Strings{"ForwardLevel"});
  }
}

// The draw is seeded to hit both times, so the second win shows its interstitial too. What is
// missing then is the offer alone, and the level moves on as soon as the ad finishes.
TEST_F(GameCanvas, TheRemoveAdsOfferFollowsOnlyTheFirstInterstitialOfTheRun) {
  startManager();
  ads->interstitialReady = true;
  openGame(0, 2);
  LevelEvents events;
  win();
  settle();
  seedInterstitialDraw(true);
  game().ClaimAwardNormal();
  ads->finish(true);
  step();
  answerDialog(false);
  step(2);
  ASSERT_EQ(manager().level(), 3);

  win();
  settle();
  seedInterstitialDraw(true);
  game().ClaimAwardNormal();
  ads->finish(false);
  step();
  EXPECT_TRUE(screens().empty());
  EXPECT_EQ(countOf(ads->calls, "ShowInterstitialAd(0)"), 2);
  EXPECT_EQ(events.list, (Strings{"ForwardLevel", "ForwardLevel"}));
}

// With three levels the last index is 2. Moving on from there loads the main scene and raises no
// ForwardLevel, whereas index 1 still has a successor. An unlimited category has no last level, so
// the same index 2 goes forward.
TEST_F(GameCanvas, MovingOnAfterTheLastLevelOfACategoryGoesBackToTheMainScene) {
  struct Case {
    const char* name;
    bool unlimited;
    int level;
    std::string scene;
    Strings events;
  };
  const std::vector<Case> cases = {
      {"the last level", false, 2, "Main", {}},
      {"a level before the last", false, 1, "Game", {"ForwardLevel"}},
      {"an unlimited category", true, 2, "Game", {"ForwardLevel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restartWorld();
    startManager({.levels = 3, .unlimited = c.unlimited});
    openGame(0, c.level);
    LevelEvents events;
    win();
    settle();
    game().ClaimAwardNormal();
    step();
    EXPECT_EQ(world->sceneName(), c.scene);
    EXPECT_EQ(events.list, c.events);
  }
}

// The save goes from -1 to 1 without a win. The daily reward is switched on and unclaimed, so a
// win would have offered it here; skipping must go around the whole chain.
TEST_F(GameCanvas, SkipLevelCompletesTheLevelWithoutAWinAndMovesOnWithoutOffers) {
  startManager({.dailyReward = true});
  openGame(0, 4);
  ASSERT_EQ(manager().GetLevelSave(4)->value, -1);
  LevelEvents events;
  game().SkipLevel();
  EXPECT_EQ(manager().GetLevelSave(4)->value, 1);
  EXPECT_EQ(events.list, Strings{"ForwardLevel"});
  step(2);
  EXPECT_TRUE(screens().empty());
  EXPECT_EQ(manager().level(), 5);
}

TEST_F(GameCanvas, PauseFreezesGameTimeAndResumeRestoresIt) {
  startManager();
  openGame();
  // A scale other than 1 shows that resuming brings back the earlier value instead of setting a
  // fixed one.
  world->time().timeScale = 0.5f;
  LevelEvents events;
  game().PauseLevel();
  EXPECT_EQ(world->time().timeScale, 0.0f);
  // The pause page has to finish opening while the game's time scale is zero, so its animation
  // can't depend on scaled time.
  settle();
  EXPECT_EQ(shownPages(), "InGame+Pause");
  game().ResumeLevel();
  EXPECT_EQ(world->time().timeScale, 0.5f);
  settle();
  EXPECT_EQ(shownPages(), "InGame");
  EXPECT_EQ(events.list, (Strings{"LevelPaused", "LevelResumed"}));
}

// These buttons leave the page without ResumeLevel. If the scale stayed at zero, the restarted
// level or the main scene would begin frozen.
TEST_F(GameCanvas, LeavingAPausedLevelGivesTheGameItsTimeBack) {
  for (const char* button : {"Pause/Window/Restart", "Pause/Window/Home"}) {
    SCOPED_TRACE(button);
    restartWorld();
    startManager();
    openGame();
    game().PauseLevel();
    settle();
    ASSERT_TRUE(click(button));
    step(2);
    EXPECT_EQ(world->time().timeScale, 1.0f);
  }
}

// Home raises no level event and shows only in the scene name, while the other buttons raise
// exactly one. Claim and Next both lead to level 1; a restart stays on level 0.
TEST_F(GameCanvas, PageButtonsOfTheTemplateRaiseTheirEventsOrLoadTheirScene) {
  enum class Page { InGame, Pause, Win, Lose };
  struct Case {
    const char* path;
    Page page;
    Strings events;
    std::string scene;
    bool reloaded;  // the game scene was loaded again
    int level;
  };
  const std::vector<Case> cases = {
      {"InGame/TopBar/PauseButton", Page::InGame, {"LevelPaused"}, "Game", false, 0},
      {"Pause/Window/Resume", Page::Pause, {"LevelResumed"}, "Game", false, 0},
      {"Pause/Window/Restart", Page::Pause, {"RestartLevel"}, "Game", true, 0},
      {"Pause/Window/Home", Page::Pause, {}, "Main", true, 0},
      {"Win/Window/Claim", Page::Win, {"ForwardLevel"}, "Game", true, 1},
      {"Win/Window/Next", Page::Win, {"ForwardLevel"}, "Game", true, 1},
      {"Lose/Window/Restart", Page::Lose, {"RestartLevel"}, "Game", true, 0},
      {"Lose/Window/Home", Page::Lose, {}, "Main", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    restartWorld();
    startManager();
    openGame();
    if (c.page == Page::Pause) game().PauseLevel();
    if (c.page == Page::Win) win();
    if (c.page == Page::Lose) GameEvent::LevelFail("");
    settle();
    // This reference turns empty once the controller is destroyed, which tells a fresh scene from
    // the old one still standing. It does so for the Home rows too, where the controller goes with
    // its scene.
    engine::Ref<GameCanvasController> before(&game());
    std::optional<LevelEvents> events;
    // Recording starts only now, so that the pause, win or loss that opened the page isn't
    // mistaken for an effect of the click.
    events.emplace();
    EXPECT_TRUE(click(c.path));
    EXPECT_EQ(events->list, c.events);
    step(2);
    EXPECT_EQ(world->sceneName(), c.scene);
    EXPECT_EQ(!before, c.reloaded);
    EXPECT_EQ(manager().level(), c.level);
  }
}

// The click only starts the video. The bonus waits for it to finish: 10 coins from the win plus 2
// x 10 give 30, and the same moment raises ForwardLevel.
TEST_F(GameCanvas, TheExtraClaimButtonPlaysAVideoAndThenCreditsTheBonus) {
  startManager();
  ads->rewardedReady = true;
  openGame();
  LevelEvents events;
  win({{10, 0}});
  settle();
  ASSERT_TRUE(click("Win/Window/ExtraClaim"));
  EXPECT_EQ(ads->calls.back(), "ShowRewardedVideoAd(0)");
  EXPECT_TRUE(events.list.empty());
  ads->finish(true);
  EXPECT_EQ(manager().GetCurrency(0), 30);
  EXPECT_EQ(events.list, Strings{"ForwardLevel"});
}

// The fake has no rewarded video ready by default, unlike in the test above. The button's face is
// switched off, and a click on it isn't accepted.
TEST_F(GameCanvas, TheExtraClaimButtonIsHiddenWithoutAVideo) {
  startManager();
  openGame();
  win({{10, 0}});
  settle();
  EXPECT_FALSE(canvas("Win/Window/ExtraClaim/Face").activeSelf());
  EXPECT_FALSE(click("Win/Window/ExtraClaim"));
}

// Category 1 and level 3 count from zero and are shown counting from one: "2-4" with the category,
// "4" without it.
TEST_F(GameCanvas, LevelLabelsShowTheLevelWithOrWithoutTheCategory) {
  for (bool category : {true, false}) {
    SCOPED_TRACE(category ? "CATEGORY on" : "CATEGORY off");
    restartWorld();
    startManager({.category = category});
    openGame(1, 3);
    const auto& labels = game().levelLabels;
    ASSERT_EQ(labels.size(), 4u);
    for (const auto& label : labels) {
      EXPECT_EQ(label->text, category ? "Level 2-4" : "Level 4");
      EXPECT_EQ(label->font, "fonts/latin.ttf");
    }
  }
}

TEST_F(GameCanvas, TheBannerShowsUnlessAdsAreOff) {
  enum class AdsOff { No, Timed, Bought };
  struct Case {
    const char* name;
    AdsOff off;
    Strings calls;
  };
  const std::vector<Case> cases = {
      {"ads on", AdsOff::No, {"ShowBannerAd(0)"}},
      {"timed no-ads running", AdsOff::Timed, {}},
      {"no-ads bought", AdsOff::Bought, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restartWorld();
    startManager();
    if (c.off == AdsOff::Timed) {
      // The timer is started the way a player does it, through the dialog. The null callback means
      // that nobody waits for the answer.
      manager().ConfirmRemoveAds(nullptr);
      answerDialog(true);
      ASSERT_GT(manager().noAdsTimer(), 0);
    }
    if (c.off == AdsOff::Bought) KeltoManager::gameSaveManager()->setNoAds(true);
    step();  // the main menu starts and hides the banner
    EXPECT_EQ(ads->calls, Strings{"HideBannerAd()"});
    // Drops the menu's hide call, so that what remains afterwards was caused by opening the game.
    ads->calls.clear();
    openGame();
    EXPECT_EQ(ads->calls, c.calls);
  }
}

// Each report hides the banner by itself; the second call is made although the banner is already
// hidden.
TEST_F(GameCanvas, NoAdsReportsHideTheBanner) {
  startManager();
  openGame();
  ads->calls.clear();
  GameEvent::NoAdsWithIAP();
  GameEvent::NoAdsWithVideo();
  EXPECT_EQ(ads->calls, (Strings{"HideBannerAd()", "HideBannerAd()"}));
}

// The daily button needs its switch and an unclaimed day; the wheel button needs its switch and at
// least one key. The first row has a key but no switch and shows neither. A lost level follows the
// same rules as a won one.
TEST_F(GameCanvas, ResultButtonsFollowTheSwitchesTodaysClaimAndTheKeys) {
  struct Case {
    bool daily, claimed, spin;
    int keys;
    bool dailyShown, spinShown;
  };
  const std::vector<Case> cases = {
      {false, false, false, 1, false, false},
      {true, false, false, 0, true, false},
      {true, true, false, 0, false, false},
      {false, false, true, 1, false, true},
      {false, false, true, 0, false, false},
  };
  for (const Case& c : cases) {
    for (bool won : {true, false}) {
      SCOPED_TRACE(::testing::Message() << "daily " << c.daily << ", claimed " << c.claimed << ", spin " << c.spin
                                        << ", keys " << c.keys << (won ? ", won" : ", lost"));
      restartWorld();
      startManager({.dailyReward = c.daily, .spinWheel = c.spin});
      if (c.claimed) KeltoManager::gameSaveManager()->GetPlayerLog().Claim();
      manager().UpdateCurrency(c.keys, 1);
      openGame();
      // The buttons are made here and assigned before the level ends, because the result sets
      // their active state at once: it is read below before anything settles.
      game().dailyRewardButton = world->createNode("DailyRewardButton", &game().node());
      game().spinWheelButton = world->createNode("SpinWheelButton", &game().node());
      if (won) {
        win();
      } else {
        GameEvent::LevelFail("");
      }
      EXPECT_EQ(game().dailyRewardButton->activeSelf(), c.dailyShown);
      EXPECT_EQ(game().spinWheelButton->activeSelf(), c.spinShown);
      settle();
      EXPECT_EQ(shownPages(), won ? "InGame+Win" : "InGame+Lose");
    }
  }
}

TEST_F(GameCanvas, WithoutTheAppManagerThePagesOpenAndMovingOnIsRefused) {
  // The scene is loaded directly, without startManager, so the controller has to cope with no app
  // manager from its start on.
  ASSERT_TRUE(world->loadSceneNow("Game"));
  step();
  game().dailyRewardButton = world->createNode("DailyRewardButton", &game().node());
  game().spinWheelButton = world->createNode("SpinWheelButton", &game().node());
  engine::LogCapture capture;
  // These are the same reports a normal win sends. The page still opens, but with nobody to credit
  // the 10 coins it gets no award row.
  GameEvent::CurrencyCollected(10, 0);
  GameEvent::LevelComplete();
  settle();
  EXPECT_EQ(shownPages(), "InGame+Win");
  EXPECT_TRUE(game().dailyRewardButton->activeSelf()) << "the result buttons are left as they are";
  EXPECT_TRUE(game().spinWheelButton->activeSelf());
  EXPECT_EQ(canvas("Win/Window/Awards").childCount(), 0u);
  EXPECT_EQ(game().levelLabels[0]->text, "Level 1-1") << "the template's text stays";
  game().SkipLevel();
  game().ClaimAwardEx();
  step();
  EXPECT_EQ(world->sceneName(), "Game");
  // Skipping and the extra claim each log one error, and neither leaves the scene.
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "no app manager"), 2);
}

}  // namespace
}  // namespace game_canvas_test
