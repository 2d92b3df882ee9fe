/*
 * Collects the category's locked items, checks the balance, then charges and unlocks one of them.
 * The order decides the message: a fully owned category is reported as such even when the balance
 * is also too low.
 */
#include "kelto/shop/screens/unlock_random.h"

#include <vector>

#include "engine/random.h"
#include "kelto/core/constants.h"
#include "kelto/core/kelto_manager.h"
#include "kelto/shop/item_category.h"
#include "kelto/shop/screens/ui_tools.h"

namespace KeltoKit::Shop {

namespace {
constexpr int kPriceCurrency = 0;
}

Item* UnlockRandom(const ItemCategory& category, int price) {
  std::vector<Item*> candidates;
  for (const std::shared_ptr<Item>& item : category.items)
    if (!item->unlocked()) candidates.push_back(item.get());
  if (candidates.empty()) {
    ToastKey(Manager::Constants::LOCALIZATION_KEY_ALL_ITEM_UNLOCKED);
    return nullptr;
  }
  Manager::KeltoManager* manager = Manager::KeltoManager::instance();
  // A balance equal to the price is enough: 200 against a price of 200 passes. A missing app
  // manager is answered like a balance that is too low.
  if (!manager || manager->GetCurrency(kPriceCurrency) < price) {
    ToastKey(Manager::Constants::LOCALIZATION_KEY_NOT_ENOUGH_COIN);
    return nullptr;
  }
  // The empty check above guarantees at least one candidate here.
  Item* picked = candidates[static_cast<std::size_t>(engine::Random::shared().range(0, static_cast<int>(candidates.size())))];
  manager->ConsumeCurrency(price, kPriceCurrency);
  picked->SetEnable(true, true);
  return picked;
}

}  // namespace KeltoKit::Shop
