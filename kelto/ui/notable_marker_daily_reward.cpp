/*
 * Ties the badge to the daily reward's claim state, checked on enable and again when a claim is
 * announced.
 */
#include "kelto/ui/notable_marker_daily_reward.h"

#include "kelto/core/kelto_manager.h"
#include "kelto/events/game_event.h"

namespace KeltoKit::UI {

using Manager::GameEvent;
using Manager::KeltoManager;

bool NotableMarkerDailyReward::notable() const {
  return KeltoManager::IsInstanceExists() && !KeltoManager::instance()->hasDailyRewardClaimed();
}

void NotableMarkerDailyReward::OnEnable() {
  // Catches a claim made while the badge was disabled and not listening.
  UpdateMarker();
  GameEvent::DailyRewardClaimed.add(this, &NotableMarkerDailyReward::OnDailyRewardClaimed);
}

void NotableMarkerDailyReward::OnDisable() {
  GameEvent::DailyRewardClaimed.remove(this, &NotableMarkerDailyReward::OnDailyRewardClaimed);
}

}  // namespace KeltoKit::UI
