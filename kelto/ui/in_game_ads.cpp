#include "kelto/ui/in_game_ads.h"

#include <optional>
#include <utility>

#include "kelto/bridge/ads_manager.h"
#include "kelto/core/kelto_manager.h"
#include "kelto/events/game_event.h"
#include "kelto/localization/localization_manager.h"

namespace KeltoKit::UI {
namespace {

// The in-game screens' view of the app manager's ads manager.
class ManagerAds final : public IInGameAds {
 public:
  explicit ManagerAds(Bridge::AdsManager& ads) : ads_(ads) {}
  void ShowBannerAd(int index) override { ads_.ShowBannerAd(index); }
  void HideBannerAd() override { ads_.HideBannerAd(); }
  bool IsInterstitialAdReady(int index) override { return ads_.IsInterstitialAdReady(index); }
  void ShowInterstitialAd(std::function<void(bool)> callback, int index) override {
    ads_.ShowInterstitialAd(std::move(callback), index);
  }
  bool IsRewardedVideoAdReady(int index) override { return ads_.IsRewardedVideoAdReady(index); }
  void ShowRewardedVideoAd(std::function<void(bool)> callback, int index) override {
    ads_.ShowRewardedVideoAd(std::move(callback), index);
  }

 private:
  Bridge::AdsManager& ads_;
};

}  // namespace

IInGameAds* IInGameAds::instance() {
  engine::Node* adsNode = Manager::KeltoManager::adsManagerNode();
  if (!adsNode) return nullptr;
  if (auto* standIn = adsNode->getComponent<IInGameAds>()) return standIn;
  Bridge::AdsManager* ads = Manager::KeltoManager::adsManager();
  if (!ads) return nullptr;
  // Rebuilt on each call, since the ads manager may be a new one (a new app manager); the
  // answer is therefore valid until the next call.
  static std::optional<ManagerAds> view;
  view.emplace(*ads);
  return &*view;
}

void ToastLocalized(std::string_view key) {
  Localization::LocalizationManager* localization = Manager::KeltoManager::localizationManager();
  if (!Manager::GameEvent::ToastPoped.hasListeners() || !localization) return;
  Manager::GameEvent::ToastPoped(localization->GetLocalizedValue(key));
}

bool IsRewardedVideoAvailable(int index) {
  IInGameAds* ads = IInGameAds::instance();
  return ads && ads->IsRewardedVideoAdReady(index);
}

}  // namespace KeltoKit::UI
