/*
 * Offers a rewarded video and pays out from the callback that reports how it ended. Nothing is
 * granted before that report, and each way of getting no award ends in a toast or a log line.
 */
#include "kelto/shop/screens/watch_video.h"

#include "engine/log.h"
#include "kelto/core/constants.h"
#include "kelto/core/kelto_manager.h"
#include "kelto/shop/screens/ui_tools.h"
#include "kelto/ui/in_game_ads.h"

namespace KeltoKit::Shop {

namespace {
constexpr int kPlacement = 0;
}

void WatchVideo(int award, int currencyIndex) {
  KeltoKit::UI::IInGameAds* ads = KeltoKit::UI::IInGameAds::instance();
  if (!ads || !ads->IsRewardedVideoAdReady(kPlacement)) {
    ToastKey(Manager::Constants::LOCALIZATION_KEY_NO_VIDEO);
    return;
  }
  // The callback keeps copies of both numbers, so it needs nothing from this call once it has
  // returned.
  ads->ShowRewardedVideoAd(
      [award, currencyIndex](bool watched) {
        if (!watched) {
          ToastKey(Manager::Constants::LOCALIZATION_KEY_VIDEO_NOT_FINISH);
          return;
        }
        // Looked up only now, because the manager may have gone while the video played.
        Manager::KeltoManager* manager = Manager::KeltoManager::instance();
        if (!manager) {
          engine::log::error("WatchVideo: the app manager is gone; the video's award is not granted");
          return;
        }
        manager->UpdateCurrency(award, currencyIndex);
      },
      kPlacement);
}

}  // namespace KeltoKit::Shop
