/*
 * Builds the shop screen's tabs and item list from the shop's categories and tracks the current
 * tab, category and item. Each enable rebuilds both, then makes an item current and picks its
 * entry for the preview panel. Tabs and entries call back into SelectCategory, ListCategory and
 * ActivateItem. BuildList and ChooseCurrentItem read `_currentItemCategory` unchecked, so it must
 * be set before they run.
 */
#include "kelto/shop/screens/shop_controller.h"

#include <algorithm>
#include <memory>

#include "engine/log.h"
#include "kelto/core/kelto_manager.h"
#include "kelto/shop/item_category.h"
#include "kelto/shop/screens/category_controller.h"
#include "kelto/shop/screens/item_controller.h"
#include "kelto/shop/screens/ui_tools.h"
#include "kelto/shop/screens/unlock_random.h"
#include "kelto/shop/screens/watch_video.h"
#include "kelto/shop/shop_manager.h"
#include "kelto/ui/menu_support.h"

namespace KeltoKit::Shop {

void ShopController::Reflect(engine::Reflection<ShopController>& r) {
  r.field("categoryRoot", &ShopController::categoryRoot)
      .field("categoryControllerTemplate", &ShopController::categoryControllerTemplate)
      .field("listRoot", &ShopController::listRoot)
      .field("itemControllerTemplate", &ShopController::itemControllerTemplate)
      .field("unlockRandomPrice", &ShopController::unlockRandomPrice)
      .field("watchVideoAward", &ShopController::watchVideoAward)
      .operation("UnlockRandom", &ShopController::UnlockRandom)
      .operation("WatchVideo", &ShopController::WatchVideo);
}

CategoryController* ShopController::currentCategoryController() const { return _currentCategoryController.get(); }

void ShopController::OnEnable() {
  BuildTabs();
  // Reached without a category only if none was listed before and BuildTabs found no notable one;
  // the first category is then used.
  if (!_currentItemCategory) {
    ShopManager* shop = Manager::KeltoManager::shopManager();
    const std::vector<ItemCategory>* categories = shop ? shop->shopItems() : nullptr;
    if (categories && !categories->empty()) _currentItemCategory = &categories->front();
  }
  if (!_currentItemCategory) return;
  BuildList();
  ChooseCurrentItem();
}

void ShopController::BuildTabs() {
  engine::Node* root = categoryRoot.get();
  const CategoryController* tabTemplate = categoryControllerTemplate.get();
  if (!root || !tabTemplate) return;
  UITools::RemoveChildrenByType<CategoryController>(*root);
  _categoryControllers.clear();
  // Must be empty before the loop, which takes the first notable category it meets: if the second
  // and third of three are notable, the second wins. With none notable, the first tab is
  // highlighted.
  _currentCategoryController.reset();
  ShopManager* shop = Manager::KeltoManager::shopManager();
  const std::vector<ItemCategory>* categories = shop ? shop->shopItems() : nullptr;
  if (!categories) return;
  int number = 0;
  for (const ItemCategory& category : *categories) {
    CategoryController* tab = KeltoKit::UI::CreateButton(*world(), *tabTemplate, *root, ++number);
    tab->Setup(category);
    _categoryControllers.emplace_back(tab);
    if (!_currentCategoryController && category.notable()) {
      _currentCategoryController = tab;
      _currentItemCategory = &category;
    }
  }
  if (!_currentCategoryController && !_categoryControllers.empty()) _currentCategoryController = _categoryControllers.front();
  if (CategoryController* current = _currentCategoryController.get()) SelectCategory(*current);
}

void ShopController::BuildList() {
  engine::Node* root = listRoot.get();
  const ItemController* entryTemplate = itemControllerTemplate.get();
  if (!root || !entryTemplate) {
    engine::log::error(describe() + ": listRoot and itemControllerTemplate must be set; no items are listed");
    return;
  }
  UITools::RemoveChildrenByType<ItemController>(*root);
  _itemControllers.clear();
  int number = 0;
  for (const std::shared_ptr<Item>& item : _currentItemCategory->items) {
    ItemController* entry = KeltoKit::UI::CreateButton(*world(), *entryTemplate, *root, ++number);
    entry->Setup(*item);
    _itemControllers.emplace_back(entry);
  }
}

// The listed category's active item, else its first; an empty category keeps the item as it
// was. The chosen item's entry is picked for the preview panel, so the panel never shows blank.
void ShopController::ChooseCurrentItem() {
  const auto& items = _currentItemCategory->items;
  auto active = std::find_if(items.begin(), items.end(), [](const std::shared_ptr<Item>& item) { return item->active(); });
  if (active != items.end()) {
    _currentItem = active->get();
  } else if (!items.empty()) {
    _currentItem = items.front().get();
  }
  if (!_currentItem) return;
  // `_currentItem` already is this item, so ActivateItem switches nothing off. Moving from a
  // category where a sword is active to one with a shield therefore leaves the sword active: each
  // category can keep its own active item.
  ActivateItem(*_currentItem);
  // Drops a pick still waiting from an earlier call, so only the latest one runs.
  stopAllCoroutines();
  startCoroutine(PickCurrentEntry());
}

// By the end of the frame, a preview panel enabled together with this screen has subscribed to
// ItemSelected and won't miss the pick. If the listed category is empty, no entry matches and
// nothing is picked.
engine::Task ShopController::PickCurrentEntry() {
  co_await engine::WaitForEndOfFrame{};
  for (const engine::Ref<ItemController>& entry : _itemControllers)
    if (entry && entry->item() == _currentItem) entry->Activate();
}

void ShopController::SelectCategory(CategoryController& tab) {
  // Unselecting comes first because BuildTabs passes the tab that is already current; in the other
  // order it would end up without its highlight.
  if (CategoryController* current = _currentCategoryController.get()) current->SetUnselected();
  _currentCategoryController = &tab;
  tab.SetSelected();
}

void ShopController::ListCategory(CategoryController& tab) {
  SelectCategory(tab);
  // A tab that was never set up is highlighted, but the list stays as it was.
  if (!tab.category()) return;
  _currentItemCategory = tab.category();
  BuildList();
  ChooseCurrentItem();
}

// Switches the previous item off before the new one goes on. Clicking the entry of the current
// item skips that step and just sets it active again.
void ShopController::ActivateItem(Item& item) {
  if (_currentItem && _currentItem != &item) _currentItem->SetActive(false, false);
  _currentItem = &item;
  item.SetActive(true, true);
}

void ShopController::UnlockRandom() {
  if (!_currentItemCategory) {
    engine::log::error(describe() + ": no category is listed; nothing to unlock");
    return;
  }
  // The `Shop::` prefix is needed: the member function of the same name hides the free function.
  // WatchVideo below does the same.
  Shop::UnlockRandom(*_currentItemCategory, unlockRandomPrice);
}

void ShopController::WatchVideo(int currencyIndex) { Shop::WatchVideo(watchVideoAward, currencyIndex); }

}  // namespace KeltoKit::Shop
