/*
 * Shows one tab of the shop and passes its clicks upwards. The ShopController creates the tab and
 * calls Setup, which binds it to a category. A click is only reported to that ShopController,
 * which answers through SetSelected and SetUnselected, so the tab never highlights itself on its
 * own click. While the tab is enabled, item updates lead to Refresh, which redraws highlight and
 * badge from `selected` and the category.
 */
#include "kelto/shop/screens/category_controller.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/ui/text.h"
#include "kelto/shop/item_category.h"
#include "kelto/shop/screens/shop_controller.h"
#include "kelto/shop/screens/ui_tools.h"
#include "kelto/ui/menu_support.h"

namespace KeltoKit::Shop {

void CategoryController::Reflect(engine::Reflection<CategoryController>& r) {
  r.field("image", &CategoryController::image)
      .field("button", &CategoryController::button)
      .field("selectMark", &CategoryController::selectMark)
      .field("notableMark", &CategoryController::notableMark)
      .field("selected", &CategoryController::selected)
      .operation("Select", &CategoryController::Select)
      .operation("Open", &CategoryController::Open);
}

void CategoryController::OnEnable() {
  Item::ItemUpdated.add(this, &CategoryController::OnItemUpdated);
  Refresh();
}

void CategoryController::OnDisable() { Item::ItemUpdated.remove(this, &CategoryController::OnItemUpdated); }

void CategoryController::Start() {
  shopController = node().getComponentInParent<ShopController>();
  if (!shopController) engine::log::error(describe() + ": no ShopController above the tab; its clicks do nothing");
}

void CategoryController::Setup(const ItemCategory& category) {
  _category = &category;
  if (engine::Image* icon = image.get()) icon->sprite = category.sprite;
  if (std::optional<std::string> name = LocalizedValue(category.name)) {
    std::vector<engine::Text*> labels;
    node().getComponentsInChildren<engine::Text>(labels, true);
    for (engine::Text* label : labels) label->text = *name;
  }
  // Cleared before Refresh, which would otherwise draw a highlight copied from a template whose
  // `selected` was set.
  selected = false;
  Refresh();
}

void CategoryController::Select() {
  KeltoKit::UI::PlayButtonSound();
  if (ShopController* shop = shopController.get()) shop->SelectCategory(*this);
}

void CategoryController::Open() {
  KeltoKit::UI::PlayButtonSound();
  if (ShopController* shop = shopController.get()) shop->ListCategory(*this);
}

// The button is off while the tab is selected, so the current tab can't be clicked again until
// SetUnselected turns it back on.
void CategoryController::SetSelected() {
  selected = true;
  if (engine::Node* mark = selectMark.get()) mark->setActive(true);
  if (engine::Button* tabButton = button.get()) tabButton->interactable = false;
}

void CategoryController::SetUnselected() {
  selected = false;
  if (engine::Node* mark = selectMark.get()) mark->setActive(false);
  if (engine::Button* tabButton = button.get()) tabButton->interactable = true;
}

// Safe to run before Setup: without a category the badge is hidden.
void CategoryController::Refresh() {
  if (selected) {
    SetSelected();
  } else {
    SetUnselected();
  }
  if (engine::Node* mark = notableMark.get()) mark->setActive(_category && _category->notable());
}

// Items are matched by category name; updates from other categories can't change this badge.
void CategoryController::OnItemUpdated(Item& item) {
  if (_category && item.category() == _category->name) Refresh();
}

}  // namespace KeltoKit::Shop
