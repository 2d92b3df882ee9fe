#pragma once
// The shop screens under test: a bare app (support/test_game.h, writeLocalizedApp) whose
// settings hold a small shop with every kind of item and an English table with the shop's texts;
// the shop screen template "templates/Shop.json" (tabs, list, preview panel and stages with an
// ItemPreview of the paints, a PlayerPreview and an ActiveItemsStage of "templates/Car.json"); an audio player whose one effect source shows the last
// sound; a fake ads manager; and the toasts raised.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "kelto/shop/item.h"
#include "kelto/shop/screens/shop_controller.h"
#include "kelto/ui/in_game_ads.h"
#include "support/app_world.h"

namespace kelto_shop_screens_test {

// Rewarded videos only: readiness set by the test; the video on show waits for finish().
class FakeVideoAds : public engine::Component, public KeltoKit::UI::IInGameAds {
 public:
  bool rewardedReady = false;
  int videosShown = 0;

  void ShowBannerAd(int) override {}
  void HideBannerAd() override {}
  bool IsInterstitialAdReady(int) override { return false; }
  void ShowInterstitialAd(std::function<void(bool)> callback, int) override { callback(false); }
  bool IsRewardedVideoAdReady(int) override { return rewardedReady; }
  void ShowRewardedVideoAd(std::function<void(bool)> callback, int) override {
    ++videosShown;
    pending_ = std::move(callback);
  }
  void finish(bool watched) {
    auto callback = std::move(pending_);
    pending_ = nullptr;
    if (callback) callback(watched);
  }

 private:
  std::function<void(bool)> pending_;
};

// The shop of the settings, in order:
//   "paints": paint_white (Item, default; attributes speed 0.5, grip 0.25), paint_red
//             (PURCHASE 1500 coins), paint_gold (IAP 5000), paint_blue (LOGINS >= 99),
//             paint_black (Item: only granted)
//   "bodies": body_box (Item, default), body_van (PURCHASE 300), body_truck (PURCHASE 300)
//   "perks":  perk_coins (ItemUpgradable 100 + (0.5 L + 20) L coins, max level 5, default)
// Every item's template is a node named "Model_<id>".
class ShopScreensTest : public ::testing::Test, public testing_support::AppWorld {
 protected:
  ShopScreensTest();
  ~ShopScreensTest() override;

  // Boots the app with the shop (with `shopItemsJson` in its place when given; "[]": no shop)
  // and steps a frame so the shop manager binds; no screen is open yet. Without `withAds` the
  // ads manager node holds no ads manager.
  void boot(std::string_view shopItemsJson = {}, bool withAds = true);
  // A copy of "templates/Shop.json" in the world, active (the screen opens at once), after its
  // first frame.
  KeltoKit::Shop::ShopController& openShop();

  static KeltoKit::Shop::Item& item(std::string_view id);
  template <class Kind>
  static Kind& itemAs(std::string_view id) {
    auto* kind = dynamic_cast<Kind*>(&item(id));
    if (!kind) ADD_FAILURE() << id << " is not of the wanted kind";
    return *kind;
  }
  static int currency(int index);
  static void setCurrency(int index, int amount);
  // The item ids of the entries listed, in order, skipping those being removed.
  std::vector<std::string> listedIds() const;
  // Text of the tabs' labels, in order, and the index of the highlighted ones.
  std::vector<std::string> tabNames() const;
  std::vector<int> highlightedTabs() const;
  engine::Node& screen(std::string_view path) const;  // below the open shop screen

  std::vector<std::string> toasts;
  engine::AudioSource* sfx = nullptr;  // the audio player's one effect source
  FakeVideoAds* ads = nullptr;
  KeltoKit::Shop::ShopController* shopScreen = nullptr;
  std::shared_ptr<const engine::AudioClip> clipUnlock, clipUpgrade, clipActivate;
};

}  // namespace kelto_shop_screens_test
