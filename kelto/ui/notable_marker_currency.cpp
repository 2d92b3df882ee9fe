/*
 * Ties the badge to one currency's balance: checked on enable, then again at each update event for
 * that currency.
 */
#include "kelto/ui/notable_marker_currency.h"

#include "kelto/core/kelto_manager.h"
#include "kelto/events/game_event.h"

namespace KeltoKit::UI {

using Manager::GameEvent;
using Manager::KeltoManager;

bool NotableMarkerCurrency::notable() const {
  return KeltoManager::IsInstanceExists() && KeltoManager::instance()->GetCurrency(currencyIndex) > 0;
}

void NotableMarkerCurrency::OnEnable() {
  // Refreshed by hand because balance changes made while the badge was disabled raised no call
  // here.
  UpdateMarker();
  GameEvent::CurrencyUpdated.add(this, &NotableMarkerCurrency::OnCurrencyUpdated);
}

void NotableMarkerCurrency::OnDisable() {
  GameEvent::CurrencyUpdated.remove(this, &NotableMarkerCurrency::OnCurrencyUpdated);
}

void NotableMarkerCurrency::OnCurrencyUpdated(int /*amount*/, int index) {
  // The event covers other currencies too; the amount is ignored because notable() reads the
  // balance itself.
  if (index == currencyIndex) UpdateMarker();
}

}  // namespace KeltoKit::UI
