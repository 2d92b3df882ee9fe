#pragma once
// The screen over a game scene while a level is played: the in-game, pause, win and lose pages
// (panels of the panel controller on the same node). It credits the currencies the game reports
// as collected when the level is won, pops the win or lose page, and after a win runs the chain
// of offers before the next level:
//   1. the daily reward, once per run while today's is unclaimed (DAILY_REWARD on);
//   2. else the spin wheel offer, once per run while spin keys exist (SPIN_WHEEL on);
//   3. else from the third level on, one time in three, an interstitial ad, then the remove-ads
//      offer once per run;
// each path ending in one MoveToNextLevel: GameEvent::ForwardLevel, or the main scene after the
// category's last level. Pausing freezes game time until the level resumes or is left.
// A game may derive its own controller and replace the protected steps.
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/ui/text.h"

namespace KeltoKit::Manager {
class KeltoManager;
}

namespace KeltoKit::UI {

class GameAwardPanel;
class TweeningCanvasController;

class GameCanvasController : public engine::Component {
 public:
  std::string inGameCanvas = "InGame";  // designer data: no operation opens it
  std::string pauseCanvas = "Pause";
  std::string winCanvas = "Win";
  std::string loseCanvas = "Lose";
  std::vector<engine::Ref<engine::Text>> levelLabels;  // show the current level
  engine::Ref<engine::Node> winningAwardRoot;          // parent of the win page's award rows
  engine::Ref<GameAwardPanel> gameAwardPanelTemplate;  // one award row
  engine::Ref<engine::Node> dailyRewardButton;         // on the result pages; may be empty
  engine::Ref<engine::Node> spinWheelButton;           // on the result pages; may be empty
  int ExtraBonusRate = 2;                              // the extra claim adds this many times the collected amounts

  // Page buttons.
  void QuitLevel();
  void RestartLevel();
  void ResumeLevel();
  void PauseLevel();
  void ForwardLevel();
  // Counts the level as completed, then moves on without offers.
  void SkipLevel();
  void ClaimAwardNormal();
  // Credits the extra bonus, then moves on without offers.
  void ClaimAwardEx();
  // Continuing a failed level is not designed yet; the buttons may be bound already.
  void ContinueGameWithCoin() {}
  void ContinueGameWithVideo() {}

  // Finds the panel controller; one zeroed slot per currency when the app manager exists.
  void Awake() override;
  // Shows the banner unless ads are off, and the level on the labels.
  void Start() override;
  void OnEnable() override;
  // Also gives the game its time back if the screen goes while paused.
  void OnDisable() override;

  static void Reflect(engine::Reflection<GameCanvasController>& r);

 protected:
  virtual void OnLevelComplete();
  virtual void OnLevelFail(const std::string& reason);
  // `count` is the level's running total of currency `index`: a later report replaces it.
  virtual void OnCurrencyCollected(int count, int index);
  virtual void OnNoAds();
  virtual void MoveForward();
  virtual void MoveToNextLevel();
  virtual void MoveToMainScene();

 private:
  void ShowLevelLabels(const Manager::KeltoManager& manager);
  void CreditCollected(Manager::KeltoManager& manager);
  void AddAwardRow(int count, int currencyIndex, const Manager::KeltoManager& manager);
  void SetupResultButtons();
  void OfferSpinWheel(Manager::KeltoManager& manager);
  void ShowInterstitial();
  void PopupCanvas(const std::string& key);
  void ResumeTime();

  engine::Ref<TweeningCanvasController> tweeningCanvasController;
  std::vector<int> currencyCollected;
  std::optional<float> timeScaleBeforePause_;  // set while paused
};

}  // namespace KeltoKit::UI
