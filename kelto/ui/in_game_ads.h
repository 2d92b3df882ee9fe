#pragma once
// The ad operations the in-game screens need. The ads manager will implement this interface on
// the app manager's "AdsManager" node; until one is there, instance() answers nullptr and the
// screens skip their ads.
#include <functional>

namespace KeltoKit::UI {

class IInGameAds {
 public:
  virtual ~IInGameAds() = default;

  // The component on the app manager's "AdsManager" node that implements this interface, or
  // nullptr (no app manager, or no ads manager yet).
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

}  // namespace KeltoKit::UI
