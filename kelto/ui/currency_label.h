#pragma once
// An icon and a number showing one currency's balance. It refreshes on every enable and follows
// GameEvent::CurrencyUpdated with a short shrink-and-grow of its text (real time); a report that
// arrives while that runs is shown at once. Without the app manager it keeps its template icon
// and text.
#include <string>

#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace KeltoKit::Currency::UI {

class CurrencyLabel : public engine::Component {
 public:
  int currencyIndex = 0;
  std::string currencyFormat = "{0:F0}";  // composite format of the amount as a float
  float animationDuration = 0.05f;        // seconds, each half of the update animation

  // Refreshes icon and amount from the app manager (amount 0 without a save manager).
  void Setup();

  // Finds the first image and the first text on the label's node or below.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(engine::Reflection<CurrencyLabel>& r);

 private:
  void OnCurrencyUpdated(int amount, int index);
  void showAmount(int amount);
  void growBack();

  engine::Ref<engine::Image> currencyIcon;
  engine::Ref<engine::Text> currencyLabel;
  engine::TweenHandle tween;
  int latestAmount_ = 0;  // the last reported balance, shown when the shrink ends
};

}  // namespace KeltoKit::Currency::UI
