/*
 * Draws one list entry from its item and turns clicks into calls on the ShopController above.
 * Setup binds the item, and Refresh then redraws the marks and level from the item's state
 * whenever that item is updated or another entry is picked. Picking runs through Activate, which
 * raises the static ItemSelected event that the other entries and the preview panel listen to.
 */
#include "kelto/shop/screens/item_controller.h"

#include <optional>
#include <string>

#include "engine/format.h"
#include "engine/log.h"
#include "kelto/shop/item.h"
#include "kelto/shop/item_upgradable.h"
#include "kelto/shop/screens/shop_controller.h"
#include "kelto/shop/screens/ui_tools.h"
#include "kelto/ui/menu_support.h"

namespace KeltoKit::Shop {

namespace {

constexpr const char* kItemLevelKey = "ITEM_LEVEL";  // a format text taking the level as {0}

void show(const engine::Ref<engine::Node>& mark, bool shown) {
  if (engine::Node* node = mark.get()) node->setActive(shown);
}

}  // namespace

void ItemController::Reflect(engine::Reflection<ItemController>& r) {
  r.field("icon", &ItemController::icon)
      .field("activeMark", &ItemController::activeMark)
      .field("lockedMark", &ItemController::lockedMark)
      .field("notableMark", &ItemController::notableMark)
      .field("levelLabel", &ItemController::levelLabel)
      .field("nameLabel", &ItemController::nameLabel)
      .operation("Select", &ItemController::Select)
      .operation("Activate", &ItemController::Activate)
      .operation("Deactivate", &ItemController::Deactivate);
}

void ItemController::Awake() {
  shopController = node().getComponentInParent<ShopController>(true);
  if (!shopController) engine::log::error(describe() + ": no ShopController above the entry; Select does nothing");
}

void ItemController::OnEnable() {
  Item::ItemUpdated.add(this, &ItemController::OnItemUpdated);
  ItemSelected.add(this, &ItemController::OnItemSelected);
  Refresh();
}

void ItemController::OnDisable() {
  Item::ItemUpdated.remove(this, &ItemController::OnItemUpdated);
  ItemSelected.remove(this, &ItemController::OnItemSelected);
}

void ItemController::Setup(Item& item) {
  _item = &item;
  if (engine::Image* image = icon.get()) image->sprite = item.sprite;
  if (engine::Text* label = nameLabel.get())
    if (std::optional<std::string> name = LocalizedValue(item.id)) label->text = *name;
  Refresh();
}

// Does nothing before Setup. The level label is blanked for an item that has no level, but keeps
// its text when the format text can't be found.
void ItemController::Refresh() {
  if (!_item) return;
  show(activeMark, _item->active());
  show(lockedMark, !_item->unlocked());
  show(notableMark, _item->notable());
  if (engine::Text* label = levelLabel.get()) {
    if (std::optional<std::string> pattern = LocalizedValue(kItemLevelKey)) {
      const auto* upgradable = dynamic_cast<const ItemUpgradable*>(_item);
      label->text = upgradable ? engine::format(*pattern, upgradable->level()) : std::string();
    }
  }
}

void ItemController::OnItemUpdated(Item& item) {
  if (_item && item.id == _item->id) Refresh();
}

void ItemController::OnItemSelected(Item& item) {
  // The picked entry skips its own event: its item may not be active, and a Refresh would take off
  // the mark that Activate has just shown. The others fall back to their item's real state.
  if (_item && &item != _item) Refresh();
}

void ItemController::Select() {
  KeltoKit::UI::PlayButtonSound();
  if (!_item) return;
  if (ShopController* shop = shopController.get()) shop->ActivateItem(*_item);
}

// Without an item only the mark is shown and no event is raised. A locked item keeps its badge,
// since only an unlocked one has it cleared.
void ItemController::Activate() {
  show(activeMark, true);
  if (!_item) return;
  if (_item->unlocked()) _item->SetNotable(false, false);
  ItemSelected(*_item);
}

void ItemController::Deactivate() { show(activeMark, false); }

}  // namespace KeltoKit::Shop
