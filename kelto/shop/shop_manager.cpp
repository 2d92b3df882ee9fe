/*
 * Ties the settings' items to their save records once and then answers lookups over them. Binding
 * is triggered either by a question, once a save manager exists, or by Start, whichever comes
 * first; the _bound flag lets only one of them through. The group lookups read the dictionary that
 * binding fills, while the others walk the settings' categories directly and so can answer even
 * before binding. The dictionary holds plain pointers to items the settings own.
 */
#include "kelto/shop/shop_manager.h"

#include <algorithm>

#include "engine/log.h"
#include "kelto/shop/shop_host.h"

namespace KeltoKit::Shop {

const std::vector<ItemCategory>* ShopManager::shopItems() const {
  const ShopHost* host = ShopHost::current();
  return host ? host->shopItems() : nullptr;
}

// Unlike the questions, this binds without asking for a save manager, and after it no later
// question binds again.
void ShopManager::Start() {
  if (!_bound) Bind();
}

// While there is no save manager the flag stays false, so the next question tries again.
void ShopManager::BindWhenSaveExists() const {
  const ShopHost* host = ShopHost::current();
  if (!_bound && host && host->gameSaveManager()) Bind();
}

void ShopManager::Bind() const {
  // Set before the items are touched: a question asked while they load then finds the flag set and
  // does not start a second binding inside the first.
  _bound = true;
  _groupDictionary.clear();
  if (const std::vector<ItemCategory>* categories = shopItems()) {
    for (const ItemCategory& category : *categories) BindCategory(category);
  }
}

void ShopManager::BindCategory(const ItemCategory& category) const {
  // The first category of a name wins. Items of the second are not loaded here and do not appear
  // in the dictionary, though lookups that walk the settings still meet them.
  if (_groupDictionary.contains(category.name)) {
    engine::log::error("ShopManager: the settings list the shop category \"" + category.name +
                       "\" twice; the second one is left out");
    return;
  }
  std::vector<Item*> group;
  bool anyActive = false;
  Item* defaultItem = nullptr;
  for (const std::shared_ptr<Item>& item : category.items) {
    if (!item->category().empty() && item->category() != category.name)
      engine::log::error("ShopManager: the item " + item->id + " is listed in the shop categories \"" + item->category() +
                         "\" and \"" + category.name + "\"; it activates as one of \"" + category.name + "\"");
    // The category is set before the save is loaded and before a default may be activated, so both
    // steps already see the item as one of this category.
    item->setCategory(category.name);
    item->LoadSave();
    group.push_back(item.get());
    anyActive = anyActive || item->active();
    if (item->defaultItem) defaultItem = item.get();  // a later default replaces an earlier one
  }
  // A default counts only when no loaded item is active. With defaults A and B and nothing active,
  // B is activated; if the save has A active, B stays as it is.
  if (!anyActive && defaultItem) defaultItem->SetActive(true, true);
  _groupDictionary.emplace(category.name, std::move(group));
}

const std::map<std::string, std::vector<Item*>, std::less<>>& ShopManager::groupDictionary() const {
  BindWhenSaveExists();
  return _groupDictionary;
}

bool ShopManager::notable() const {
  BindWhenSaveExists();
  const std::vector<ItemCategory>* categories = shopItems();
  return categories && std::any_of(categories->begin(), categories->end(),
                                   [](const ItemCategory& category) { return category.notable(); });
}

const ItemCategory* ShopManager::GetCategoryByName(std::string_view name) const {
  BindWhenSaveExists();
  const std::vector<ItemCategory>* categories = shopItems();
  if (!categories) return nullptr;
  auto it = std::find_if(categories->begin(), categories->end(),
                         [name](const ItemCategory& category) { return category.name == name; });
  return it == categories->end() ? nullptr : &*it;
}

// Searches the bound group in list order, so if several items are active the earliest is answered.
Item* ShopManager::FindActiveItem(std::string_view group) const {
  BindWhenSaveExists();
  auto it = _groupDictionary.find(group);
  if (it == _groupDictionary.end()) return nullptr;
  auto active = std::find_if(it->second.begin(), it->second.end(), [](const Item* item) { return item->active(); });
  return active == it->second.end() ? nullptr : *active;
}

Item* ShopManager::FindFirstLockedItem() const {
  BindWhenSaveExists();
  const std::vector<ItemCategory>* categories = shopItems();
  if (!categories) return nullptr;
  for (const ItemCategory& category : *categories)
    for (const std::shared_ptr<Item>& item : category.items)
      if (!item->unlocked()) return item.get();
  return nullptr;
}

}  // namespace KeltoKit::Shop
