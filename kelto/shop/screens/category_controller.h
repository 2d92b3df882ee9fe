#pragma once
// One category tab of the shop screen: the category's icon and localized name, a highlight while
// it is the current tab and a badge while the category holds something notable.
#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace KeltoKit::Shop {

struct ItemCategory;
class Item;
class ShopController;

class CategoryController : public engine::Component {
 public:
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Node> selectMark;
  engine::Ref<engine::Node> notableMark;
  bool selected = false;
  engine::Ref<ShopController> shopController;  // found above the tab when it starts

  // The category shown; nullptr before Setup. Categories belong to the settings asset.
  const ItemCategory* category() const { return _category; }

  // Shows `category`: icon, the localized name on every text below the tab, not selected.
  void Setup(const ItemCategory& category);
  // The tab's button: the click sound, then the shop screen highlights this tab.
  void Select();
  // The click sound, then the shop screen highlights this tab and lists its items.
  void Open();
  void SetSelected();
  void SetUnselected();

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  static void Reflect(engine::Reflection<CategoryController>& r);

 private:
  void Refresh();
  void OnItemUpdated(Item& item);

  const ItemCategory* _category = nullptr;
};

}  // namespace KeltoKit::Shop
