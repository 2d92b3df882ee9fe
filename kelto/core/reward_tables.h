#pragma once
// Currencies and the reward tables of the daily reward and the spin wheel.
#include <memory>
#include <string>
#include <vector>

#include "engine/reflection.h"
#include "engine/sprite.h"

namespace KeltoKit::Manager {

struct Currency {
  std::string name;
  std::shared_ptr<const engine::Sprite> icon;  // shown in currency labels, award rows, reward screens

  static void Reflect(engine::Reflection<Currency>& r) {
    r.field("name", &Currency::name).field("icon", &Currency::icon);
  }
};

struct RewardCurrency {
  std::int32_t currencyIndex = 0;  // index into GameSettings::currencies
  std::int32_t count = 0;

  static void Reflect(engine::Reflection<RewardCurrency>& r) {
    r.field("currencyIndex", &RewardCurrency::currencyIndex).field("count", &RewardCurrency::count);
  }
};

struct SpinRewardCurrency : RewardCurrency {
  std::int32_t weight = 0;  // relative chance of the wheel sector

  static void Reflect(engine::Reflection<SpinRewardCurrency>& r) {
    r.inherit<RewardCurrency>().field("weight", &SpinRewardCurrency::weight);
  }
};

struct SpecialItem {
  std::shared_ptr<const engine::Sprite> icon;
  std::string name;

  static void Reflect(engine::Reflection<SpecialItem>& r) {
    r.field("icon", &SpecialItem::icon).field("name", &SpecialItem::name);
  }
};

struct DailyReward {
  std::vector<RewardCurrency> rewardCurrencies;  // one per calendar day
  bool ultraRewardFromShopItems = false;
  std::vector<SpecialItem> specialItems;

  static void Reflect(engine::Reflection<DailyReward>& r) {
    r.field("rewardCurrencies", &DailyReward::rewardCurrencies)
        .field("ultraRewardFromShopItems", &DailyReward::ultraRewardFromShopItems)
        .field("specialItems", &DailyReward::specialItems);
  }
};

struct SpinWheel {
  std::vector<SpinRewardCurrency> rewardCurrencies;  // one per wheel sector
  bool ultraRewardFromShopItems = false;
  std::vector<SpecialItem> specialItems;

  static void Reflect(engine::Reflection<SpinWheel>& r) {
    r.field("rewardCurrencies", &SpinWheel::rewardCurrencies)
        .field("ultraRewardFromShopItems", &SpinWheel::ultraRewardFromShopItems)
        .field("specialItems", &SpinWheel::specialItems);
  }
};

}  // namespace KeltoKit::Manager
