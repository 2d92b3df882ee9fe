#pragma once
// The ad operations the in-game screens need: the app manager's ads manager, or a stand-in
// component on its "AdsManager" node that implements this interface. Without an app manager,
// instance() answers nullptr and the screens skip their ads.
#include <functional>
#include <string_view>

namespace KeltoKit::UI {

class IInGameAds {
 public:
  virtual ~IInGameAds() = default;

  // The stand-in on the app manager's "AdsManager" node, else the ads manager; nullptr without
  // either. Valid until the next call: use it at once, do not keep it.
  static IInGameAds* instance();

  virtual void ShowBannerAd(int index) = 0;
  virtual void HideBannerAd() = 0;
  virtual bool IsInterstitialAdReady(int index) = 0;
  // `callback` is answered once, later, with whether the player clicked the ad.
  virtual void ShowInterstitialAd(std::function<void(bool result)> callback, int index) = 0;
  virtual bool IsRewardedVideoAdReady(int index) = 0;
  // `callback` is answered once, later, with whether the video was watched to its end.
  virtual void ShowRewardedVideoAd(std::function<void(bool rewarded)> callback, int index) = 0;
};

// An ads manager exists and has a rewarded video ready for placement `index`.
bool IsRewardedVideoAvailable(int index);

// Toasts the localized text of `key` (why a video gave nothing); only when a toast display
// listens and a localization manager exists.
void ToastLocalized(std::string_view key);

}  // namespace KeltoKit::UI
