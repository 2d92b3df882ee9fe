#pragma once
// The framework's settings asset: scenes, level categories, currencies, shop, reward tables,
// dialog and screen templates, endpoints and feature switches. Read-only at run time except
// for the switch table that Init builds.
#include <map>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/reflection.h"
#include "kelto/bridge/ads_config.h"
#include "kelto/core/reward_tables.h"
#include "kelto/core/switcher.h"
#include "kelto/shop/item_category.h"
#include "kelto/spread/config/market_info.h"
#include "kelto/spread/config/spread_config.h"

namespace KeltoKit::Manager {

struct CategoryInfo {
  std::string categoryName;  // shown on the category button
  std::vector<engine::Ref<engine::Node>> levelObjects;  // level templates; the count is the category's level count
  std::int32_t levelUnlockStep = 5;  // levels at positive multiples need an unlock; < 1: none locked
  bool unlimitLevel = false;         // the category never runs out of levels

  static void Reflect(engine::Reflection<CategoryInfo>& r) {
    r.field("categoryName", &CategoryInfo::categoryName)
        .field("levelObjects", &CategoryInfo::levelObjects)
        .field("levelUnlockStep", &CategoryInfo::levelUnlockStep)
        .field("unlimitLevel", &CategoryInfo::unlimitLevel);
  }
};

struct GameSettings {
  std::string gameId;
  std::string mainSceneName = "Main";
  std::string gameSceneName = "Game";
  // Templates (their root nodes) of the dialogs and screens the app manager opens.
  engine::Ref<engine::Node> confirmUnlockLevelScreenTemplate;
  engine::Ref<engine::Node> confirmRemoveAdsScreenTemplate;
  engine::Ref<engine::Node> dailyRewardScreenTemplate;
  engine::Ref<engine::Node> confirmSpinWheelScreenTemplate;
  engine::Ref<engine::Node> spinWheelScreenTemplate;
  engine::Ref<engine::Node> rewardScreenTemplate;
  engine::Ref<engine::Node> spreadViewScreenTemplate;
  std::vector<CategoryInfo> gameCategory;  // the index is the category number
  std::vector<Switcher> switchers;
  std::vector<Currency> currencies;  // 0: coins won by levels; 1: spin wheel keys
  std::vector<Shop::ItemCategory> shopItems;  // empty: the game has no shop
  DailyReward dailyRewardSetting;
  SpinWheel spinWheelSetting;
  // The servers of the ad configuration and of the cross-promotion; empty: none is asked.
  std::string adsHostZhUrl;
  std::string adsHostEnUrl;
  Bridge::AdsConfig adsConfig;  // built in: in force until a newer one is fetched and stored
  std::string adsChannel;
  std::string spreadHostZhUrl;
  std::string spreadHostEnUrl;
  Spread::MarketInfo marketInfo;
  std::shared_ptr<Spread::SpreadConfig> spreadConfig;  // the promoted app until the endpoint names another; none: no promotion

  // Builds the switch table from `switchers` in order; a repeated type stops it with an error
  // naming the type, keeping the entries before it.
  void Init();
  // The switch list's answer: a type that is not listed is off.
  bool IsSwitcherOn(SwitcherType type) const;
  // The answer of the app manager's switch query: SHOP, DAILY_REWARD and SPIN_WHEEL follow the
  // shop and reward tables (whatever the switch list says), every other type the switch list.
  bool IsFeatureOn(SwitcherType type) const;

  static void Reflect(engine::Reflection<GameSettings>& r);

 private:
  std::map<SwitcherType, Switcher> switcherDictionary;
};

}  // namespace KeltoKit::Manager
