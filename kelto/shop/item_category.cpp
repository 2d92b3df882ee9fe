/*
 * Derives a category's active and notable states from its items on each call; an empty category is
 * neither.
 */
#include "kelto/shop/item_category.h"

#include <algorithm>

namespace KeltoKit::Shop {

bool ItemCategory::active() const {
  return std::any_of(items.begin(), items.end(), [](const std::shared_ptr<Item>& item) { return item->active(); });
}

bool ItemCategory::notable() const {
  return std::any_of(items.begin(), items.end(), [](const std::shared_ptr<Item>& item) { return item->notable(); });
}

}  // namespace KeltoKit::Shop
