#pragma once
// One entry of the shop screen's item list: the item's icon and localized name, its level for an
// upgradable item, and marks for active, locked and notable, kept up to date while enabled.
#include "engine/component.h"
#include "engine/event.h"
#include "engine/reflection.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace KeltoKit::Shop {

class Item;
class ShopController;

class ItemController : public engine::Component {
 public:
  // Raised when an entry is picked for the preview panel, with its item.
  static inline engine::Event<Item&> ItemSelected;

  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Node> activeMark;
  engine::Ref<engine::Node> lockedMark;
  engine::Ref<engine::Node> notableMark;
  engine::Ref<engine::Text> levelLabel;
  engine::Ref<engine::Text> nameLabel;
  engine::Ref<ShopController> shopController;  // found above the entry when it is created

  // The item shown; nullptr before Setup. Items belong to the settings asset.
  Item* item() const { return _item; }

  void Setup(Item& item);
  // The click sound, then the shop screen makes the item active (unlocking it, even if locked).
  void Select();
  // Picks the entry for the preview: shows the active mark, clears an owned item's badge (no
  // save) and raises ItemSelected. The other entries then take the mark off unless their item
  // is the active one, so it marks at most the picked entry and the one in use.
  void Activate();
  void Deactivate();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(engine::Reflection<ItemController>& r);

 private:
  void Refresh();
  void OnItemUpdated(Item& item);
  void OnItemSelected(Item& item);

  Item* _item = nullptr;
};

}  // namespace KeltoKit::Shop
