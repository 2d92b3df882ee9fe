/*
 * Checks for a rewarded video when the button is enabled and again when it is clicked, since the
 * answer can change between the two. A click with a ready video hands a completion callback to the
 * ad service; its result is logged first and then leads either to the bound rewards or to a toast.
 */
#include "kelto/ui/reward_video_button.h"

#include "kelto/analytics/analytics_manager.h"
#include "kelto/core/constants.h"
#include "kelto/core/kelto_manager.h"
#include "kelto/ui/in_game_ads.h"
#include "kelto/ui/menu_support.h"

namespace KeltoKit::UI {

using Manager::Constants;
using Manager::KeltoManager;

void RewardVideoButton::Reflect(engine::Reflection<RewardVideoButton>& r) {
  r.field("invisibleWhenNoValid", &RewardVideoButton::invisibleWhenNoValid)
      .field("target", &RewardVideoButton::target)
      .field("objectWhenNoValid", &RewardVideoButton::objectWhenNoValid)
      .field("index", &RewardVideoButton::index)
      .field("flag", &RewardVideoButton::flag)
      .field("onRewarded", &RewardVideoButton::onRewarded)
      .operation("ButtonClicked", &RewardVideoButton::ButtonClicked);
}

void RewardVideoButton::OnEnable() {
  if (IsRewardedVideoAvailable(index)) {
    if (target) target->setActive(true);
    if (objectWhenNoValid) objectWhenNoValid->setActive(false);
    return;
  }
  // Without a video the flag picks one of two looks: true hides both target and objectWhenNoValid,
  // false leaves target as it is and shows objectWhenNoValid.
  if (target && invisibleWhenNoValid) target->setActive(false);
  if (objectWhenNoValid) objectWhenNoValid->setActive(!invisibleWhenNoValid);
}

void RewardVideoButton::ButtonClicked() {
  PlayButtonSound();
  if (!IsRewardedVideoAvailable(index)) {
    ToastLocalized(Constants::LOCALIZATION_KEY_NO_VIDEO);
    return;
  }
  // The callback may come after this button is destroyed, so it holds a checked reference; in that
  // case there is neither a log entry nor a reward.
  engine::Ref<RewardVideoButton> self(this);
  IInGameAds::instance()->ShowRewardedVideoAd([self](bool success) {
    if (self) self->OnVideoFinished(success);
  }, index);
}

void RewardVideoButton::OnVideoFinished(bool success) {
  RecordLog(success);
  if (success) {
    onRewarded.invoke();
  } else {
    ToastLocalized(Constants::LOCALIZATION_KEY_VIDEO_NOT_FINISH);
  }
}

void RewardVideoButton::RecordLog(bool success) const {
  if (Analytics::AnalyticsManager* analytics = KeltoManager::analyticsManager())
    analytics->CustomEvent("rewardedVideo", {{"flag", flag}, {"success", success ? "true" : "false"}});
}

}  // namespace KeltoKit::UI
