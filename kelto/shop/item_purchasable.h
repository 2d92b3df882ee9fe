#pragma once
// An item bought with a currency (PURCHASE) or through the store (IAP: owned by means outside
// the shop, so its purchase here changes nothing).
#include <array>
#include <cstdint>
#include <string_view>

#include "kelto/shop/item.h"

namespace KeltoKit::Shop {

class ItemPurchasable : public Item {
 public:
  enum class Type { IAP = 0, PURCHASE = 1 };

  // PURCHASE unless the item file says otherwise: an item left at IAP would be free to take.
  Type type = Type::PURCHASE;
  int32_t currencyIndex = 0;
  int32_t cost = 0;

  // Unlocked: the record's badge. Locked: a PURCHASE item the player can afford.
  bool notable() const override;

  // The balance of `currencyIndex` is at least `cost`; false without a shop host.
  bool EnoughCurrency() const;
  // IAP: true, nothing changes. PURCHASE: false when the player cannot afford it; else charges
  // `cost`, unlocks the item, saves and answers true.
  bool Purchase();

  std::string_view kindName() const override { return "ItemPurchasable"; }
  void writeFields(engine::OrderedJson& out) const override;
  static void Reflect(engine::Reflection<ItemPurchasable>& r);
};

}  // namespace KeltoKit::Shop

template <>
struct engine::EnumNames<KeltoKit::Shop::ItemPurchasable::Type> {
  static constexpr std::array<std::string_view, 2> names{"IAP", "PURCHASE"};
};
