#pragma once
// The shop manager: the single instance that binds every shop item of the settings to its save
// record when it starts, activates each category's default item where nothing is active, and
// answers the lookups of the shop screens, the daily reward and the spin wheel. The app manager
// adds it to its own node at start-up when the settings hold at least one category, together
// with the host through which the shop reaches the app (shop_host.h).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflection.h"
#include "kelto/shop/item_category.h"
#include "kelto/utils/singleton.h"

namespace KeltoKit::Shop {

class ShopManager : public Utils::Singleton<ShopManager> {
 public:
  // Category name -> that category's items in order; empty until bound. The items belong to the
  // settings asset, which outlives the manager.
  const std::map<std::string, std::vector<Item*>, std::less<>>& groupDictionary() const;
  bool isBound() const { return _bound; }

  // The settings' categories, read through the shop host; nullptr without one.
  const std::vector<ItemCategory>* shopItems() const;

  // Any category is notable.
  bool notable() const;
  // The first category named exactly `name`, or nullptr.
  const ItemCategory* GetCategoryByName(std::string_view name) const;
  // The first active item of category `group`; nullptr before binding or for an unknown group.
  Item* FindActiveItem(std::string_view group) const;
  // Categories in order, items in order: the first item not owned, or nullptr.
  Item* FindFirstLockedItem() const;

  // Binds every item (see the file comment) unless a question above came first and did. A
  // category name already bound is an error of the settings: it is logged once and that category
  // left out. So is an item listed in two categories, which then activates as one of the later.
  void Start() override;

 private:
  // The app manager adds the shop before the save manager and opens the main scene in the same
  // frame, so the menu asks before this manager's first frame: the first question asked once
  // the save manager exists binds the items, and Start binds whatever is there.
  void BindWhenSaveExists() const;
  void Bind() const;
  void BindCategory(const ItemCategory& category) const;

  mutable std::map<std::string, std::vector<Item*>, std::less<>> _groupDictionary;
  mutable bool _bound = false;
};

}  // namespace KeltoKit::Shop
