/*
 * Click handlers of two menu buttons: each plays the button sound and then asks the app manager
 * for its screen, passing no closing callback; without a manager only the sound is requested.
 */
#include "kelto/core/kelto_manager.h"
#include "kelto/rewards/daily_reward_button.h"
#include "kelto/rewards/spin_wheel_button.h"
#include "kelto/ui/menu_support.h"

namespace KeltoKit::Rewards {

using Manager::KeltoManager;

void DailyRewardButton::ShowDailyReward() {
  UI::PlayButtonSound();
  if (KeltoManager* manager = KeltoManager::instance()) manager->ShowDailyReward(nullptr);
}

void SpinWheelButton::ShowSpinWheel() {
  UI::PlayButtonSound();
  if (KeltoManager* manager = KeltoManager::instance()) manager->ShowSpinWheel(nullptr);
}

}  // namespace KeltoKit::Rewards
