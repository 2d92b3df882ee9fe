#pragma once
// The menu's spin wheel button: bind its click to ShowSpinWheel.
#include "engine/component.h"
#include "engine/reflection.h"

namespace KeltoKit::Rewards {

class SpinWheelButton : public engine::Component {
 public:
  // The button sound, then the app manager's spin wheel screen (refused while one is open).
  void ShowSpinWheel();

  static void Reflect(engine::Reflection<SpinWheelButton>& r) {
    r.operation("ShowSpinWheel", &SpinWheelButton::ShowSpinWheel);
  }
};

}  // namespace KeltoKit::Rewards
