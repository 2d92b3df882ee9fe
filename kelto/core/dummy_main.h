#pragma once
// The main scene's side of the game integration: enters the game scene when play is
// requested, asking for an unlock first when the current level is locked.
#include "engine/component.h"

namespace KeltoKit {

class DummyMain : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

 protected:
  virtual void OnGameStarted();

 private:
  void EnterGame();
};

}  // namespace KeltoKit
