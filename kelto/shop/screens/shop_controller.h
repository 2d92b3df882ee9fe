#pragma once
// The shop screen: one tab per shop category and one entry per item of the listed category,
// rebuilt each time the screen is enabled; the random unlock and the rewarded video for coins.
// The category listed and the item made active survive a close and reopen.
#include <vector>

#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/task.h"

namespace KeltoKit::Shop {

struct ItemCategory;
class Item;
class CategoryController;
class ItemController;

class ShopController : public engine::Component {
 public:
  engine::Ref<engine::Node> categoryRoot;
  engine::Ref<CategoryController> categoryControllerTemplate;
  engine::Ref<engine::Node> listRoot;
  engine::Ref<ItemController> itemControllerTemplate;
  int unlockRandomPrice = 200;  // always in currency 0
  int watchVideoAward = 100;

  const std::vector<engine::Ref<CategoryController>>& categoryControllers() const { return _categoryControllers; }
  const std::vector<engine::Ref<ItemController>>& itemControllers() const { return _itemControllers; }
  CategoryController* currentCategoryController() const;
  Item* currentItem() const { return _currentItem; }
  const ItemCategory* currentItemCategory() const { return _currentItemCategory; }

  // Moves the highlight to `tab`; the list stays as it is.
  void SelectCategory(CategoryController& tab);
  // Highlights `tab` and lists its category's items.
  void ListCategory(CategoryController& tab);
  // Deactivates the item made active before (no save), then activates `item` with a save.
  void ActivateItem(Item& item);
  void UnlockRandom();
  void WatchVideo(int currencyIndex);

  void OnEnable() override;

  static void Reflect(engine::Reflection<ShopController>& r);

 private:
  void BuildTabs();
  void BuildList();
  void ChooseCurrentItem();
  // The current item's entry is picked for the preview panel at the end of the frame, once the
  // panel below the screen is enabled and listening.
  engine::Task PickCurrentEntry();

  std::vector<engine::Ref<CategoryController>> _categoryControllers;
  std::vector<engine::Ref<ItemController>> _itemControllers;
  engine::Ref<CategoryController> _currentCategoryController;
  // Both belong to the settings asset, which outlives every screen.
  Item* _currentItem = nullptr;
  const ItemCategory* _currentItemCategory = nullptr;
};

}  // namespace KeltoKit::Shop
