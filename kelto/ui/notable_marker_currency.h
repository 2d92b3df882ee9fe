#pragma once
// A badge shown while the player holds some of one currency (for example spin wheel keys).
#include "kelto/ui/notable_marker.h"

namespace KeltoKit::UI {

class NotableMarkerCurrency : public NotableMarker {
 public:
  int currencyIndex = 0;

  // The app manager exists and the balance of currencyIndex is above 0.
  bool notable() const override;
  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(engine::Reflection<NotableMarkerCurrency>& r) {
    r.inherit<NotableMarker>().field("currencyIndex", &NotableMarkerCurrency::currencyIndex);
  }

 private:
  void OnCurrencyUpdated(int amount, int index);
};

}  // namespace KeltoKit::UI
