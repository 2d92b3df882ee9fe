#pragma once
// The game scene's side of the game integration: builds the current level from its template,
// reloads the scene on restart, advances on forward (asking for an unlock when the next level
// is locked), and offers win, lose, toast and ad operations for buttons.
#include "engine/component.h"
#include "engine/reflection.h"

namespace KeltoKit {

class DummyGame : public engine::Component {
 public:
  engine::Ref<engine::Node> levelRoot;  // the level is built below it; may be empty

  void ShowBanner();
  void HideBanner();
  void ShowInterstitial();
  void ShowRewardedVideo();
  void ShowNative();
  void HideNative();
  void GameWin();
  void GameLose();
  void ShowToast();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(engine::Reflection<DummyGame>& r);

 protected:
  virtual void OnRestartLevel();
  virtual void OnForwardLevel();

 private:
  void ForwardAndEnterGame();
};

}  // namespace KeltoKit
