/*
 * Sells an item for a currency and lights its badge while it is locked but affordable. Both the
 * badge and the purchase go through EnoughCurrency(), so they agree on what the player can pay.
 */
#include "kelto/shop/item_purchasable.h"

#include "engine/reflection_json.h"
#include "kelto/save/game_save.h"
#include "kelto/shop/shop_host.h"

namespace KeltoKit::Shop {

void ItemPurchasable::Reflect(engine::Reflection<ItemPurchasable>& r) {
  r.inherit<Item>()
      .field("type", &ItemPurchasable::type)
      .field("currencyIndex", &ItemPurchasable::currencyIndex)
      .field("cost", &ItemPurchasable::cost);
}

void ItemPurchasable::writeFields(engine::OrderedJson& out) const {
  engine::writeFields(this, engine::recordFields<ItemPurchasable>(), out);
}

bool ItemPurchasable::notable() const {
  const GameSave::ItemSave* record = save();
  if (!record) return false;
  if (unlocked()) return record->notable;
  // Follows the balance on each call, with no flag in the record behind it.
  return type == Type::PURCHASE && EnoughCurrency();
}

bool ItemPurchasable::EnoughCurrency() const {
  const ShopHost* host = ShopHost::current();
  return host && static_cast<float>(host->GetCurrency(currencyIndex)) >= static_cast<float>(cost);
}

bool ItemPurchasable::Purchase() {
  if (type == Type::IAP) return true;
  if (!EnoughCurrency()) return false;
  // EnoughCurrency() answered true, so a host exists here. Charging comes before SetEnable(),
  // whose autosave then runs after the payment.
  ShopHost::current()->UpdateCurrency(-cost, currencyIndex);
  SetEnable(true, true);
  return true;
}

}  // namespace KeltoKit::Shop
