#include "kelto/ui/in_game_ads.h"

#include "kelto/core/kelto_manager.h"

namespace KeltoKit::UI {

IInGameAds* IInGameAds::instance() {
  engine::Node* adsNode = Manager::KeltoManager::adsManagerNode();
  return adsNode ? adsNode->getComponent<IInGameAds>() : nullptr;
}

bool IsRewardedVideoAvailable(int index) {
  IInGameAds* ads = IInGameAds::instance();
  return ads && ads->IsRewardedVideoAdReady(index);
}

}  // namespace KeltoKit::UI
