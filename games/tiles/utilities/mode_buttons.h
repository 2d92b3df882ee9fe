#pragma once
// The screen buttons bound to game mode 2: a tap on the Button of the same node calls the
// registered Game2's RestartGame (RestartButton) or Pause (PauseButton).
#include "engine/component.h"
#include "engine/reflection.h"

namespace engine {
class Button;
}

namespace Tesk {

// What the two buttons share: listening to their node's Button while they live.
class ModeButton : public engine::Component {
 public:
  // At Start, so that the Button may come after it on the node.
  void Start() override;
  void OnDestroy() override;

 protected:
  // Called on a tap, with a Game2 registered.
  virtual void act() = 0;
  virtual const char* actionName() const = 0;  // for the log line when there is no Game2

 private:
  void tapped();
  engine::Ref<engine::Button> button_;
};

class RestartButton : public ModeButton {
 protected:
  void act() override;
  const char* actionName() const override { return "RestartGame"; }
};

class PauseButton : public ModeButton {
 protected:
  void act() override;
  const char* actionName() const override { return "Pause"; }
};

}  // namespace Tesk
