#pragma once
// The in-game screen under test: a world over the shipped app with the test game
// (support/test_game.h: its game scene holds the shipped game canvas; the shipped localization
// tables), a temporary data folder, an app manager built in code with the switches a test asks
// for, a fake ads manager on its "AdsManager" node, and dialogs and reward screens that wait for
// the test to answer them (support/test_screens.h).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "kelto/ui/game_canvas_controller.h"
#include "kelto/ui/in_game_ads.h"
#include "support/app_world.h"
#include "support/test_screens.h"

namespace game_canvas_test {

// The ads manager as the in-game screens see it: readiness is set by the test, and the last ad
// shown waits for finish().
class FakeAds : public engine::Component, public KeltoKit::UI::IInGameAds {
 public:
  bool interstitialReady = false;
  bool rewardedReady = false;
  // "ShowBannerAd(0)", "HideBannerAd()", "ShowInterstitialAd(0)", "ShowRewardedVideoAd(2)".
  std::vector<std::string> calls;

  void ShowBannerAd(int index) override { calls.push_back("ShowBannerAd(" + std::to_string(index) + ")"); }
  void HideBannerAd() override { calls.push_back("HideBannerAd()"); }
  bool IsInterstitialAdReady(int) override { return interstitialReady; }
  void ShowInterstitialAd(std::function<void(bool)> callback, int index) override {
    calls.push_back("ShowInterstitialAd(" + std::to_string(index) + ")");
    pending_ = std::move(callback);
  }
  bool IsRewardedVideoAdReady(int) override { return rewardedReady; }
  void ShowRewardedVideoAd(std::function<void(bool)> callback, int index) override {
    calls.push_back("ShowRewardedVideoAd(" + std::to_string(index) + ")");
    pending_ = std::move(callback);
  }
  // Ends the ad on show with `result`, as the host's call-back would.
  void finish(bool result);

 private:
  std::function<void(bool)> pending_;
};

using testing_support::WaitingConfirmDialog;
using testing_support::WaitingDailyReward;
using testing_support::WaitingSpinWheel;

// The framework events a level's screen raises, in order: "ForwardLevel", "RestartLevel",
// "LevelPaused", "LevelResumed".
class LevelEvents {
 public:
  LevelEvents();
  ~LevelEvents();
  LevelEvents(const LevelEvents&) = delete;
  LevelEvents& operator=(const LevelEvents&) = delete;
  std::vector<std::string> list;
};

struct GameSetup {
  int levels = 12;
  bool unlimited = false;
  bool category = true;     // the CATEGORY switch
  bool dailyReward = false;  // a daily reward table, so DAILY_REWARD is on
  bool spinWheel = false;    // a spin wheel table, so SPIN_WHEEL is on
  bool ads = true;           // a FakeAds on the "AdsManager" node
};

class GameCanvasTest : public ::testing::Test, public testing_support::AppWorld {
 protected:
  GameCanvasTest();
  ~GameCanvasTest() override;

  // A fresh world and data folder, as at the start of a run of the app.
  void restartWorld();
  // The app manager with `setup` (English texts; coins with icon "sprites/coin.png", keys), after
  // its start step and the load of the main scene.
  void startManager(GameSetup setup = {});
  // Selects category and level, loads the game scene and runs its start step.
  void openGame(int category = 0, int level = 0);
  // Reports the collected amounts (count, currency index) and the win, as a game does.
  void win(const std::vector<std::pair<int, int>>& collected = {});
  // The shared random generator's next draw from {0, 1, 2} will (not) be 0.
  void seedInterstitialDraw(bool zero);

  void settle();  // long enough for any page animation to end

  KeltoKit::UI::GameCanvasController& game() const;
  engine::Node& canvas(const std::string& path) const;  // below the game canvas
  // The keys of the visible pages in page order, joined by "+".
  std::string shownPages() const;
  // Clicks at the centre of the node at `path` as the pointer would; true when its button ran.
  bool click(const std::string& path);
  // The names of the dialogs and screens open under the manager's canvas, in order.
  std::vector<std::string> screens() const;
  void answerDialog(bool confirmed);
  void closeDailyReward();
  void closeSpinWheel();

  FakeAds* ads = nullptr;

 private:
  template <class T>
  T& openScreen() const;

  std::unique_ptr<engine::Node> levelTemplate_;
  std::unique_ptr<engine::Node> confirmSpinWheel_, confirmRemoveAds_, dailyReward_, spinWheel_;
};

}  // namespace game_canvas_test
