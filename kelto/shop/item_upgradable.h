#pragma once
// An item that is always owned and whose levels are bought with a currency at a rising cost.
#include <cstdint>
#include <string_view>

#include "kelto/shop/item.h"

namespace KeltoKit::Shop {

class ItemUpgradable : public Item {
 public:
  int32_t currencyIndex = 0;
  int32_t basePrice = 0;
  float scaleFactor = 0;
  int32_t growAmount = 0;
  int32_t maxLevel = 0;  // the highest level it can reach; 0: no limit

  // The level reached maxLevel (or the top of the level counter): no further upgrade is sold.
  bool isMaxLevel() const;

  // The record's level; 0 without a record.
  int level() const;
  // The price of the next level L -> L + 1: (scaleFactor * L + growAmount) * L + basePrice,
  // computed in single-precision float and truncated toward zero.
  virtual int cost() const;

  bool unlocked() const override { return true; }
  // The player can afford the next level.
  bool notable() const override { return EnoughCurrency(); }

  // The balance of `currencyIndex` is at least `cost()`; false without a shop host.
  bool EnoughCurrency() const;
  // False when the item is unbound, at its highest level or the player cannot afford it. Else charges the current level's cost, adds a level,
  // saves the game and answers true.
  bool Upgrade();

  std::string_view kindName() const override { return "ItemUpgradable"; }
  void writeFields(engine::OrderedJson& out) const override;
  static void Reflect(engine::Reflection<ItemUpgradable>& r);
};

}  // namespace KeltoKit::Shop
