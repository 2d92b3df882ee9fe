#pragma once
// A shop item: designer data (an item file under assets/shop/ or inline in a category) bound at
// start-up to its save record, from which it derives three states: active (the one in use in
// its category), unlocked (owned) and notable (still wearing its "new" badge).
//
// The plain Item is unlocked only when something grants it (an ultra reward); the other kinds
// are in item_purchasable.h, item_unlockable.h and item_upgradable.h. Items are shared assets
// that outlive scenes; the record they are bound to belongs to the save manager, and an item
// whose save manager has gone acts as unbound.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "engine/reflection.h"
#include "engine/sprite.h"
#include "kelto/shop/attribute.h"

namespace KeltoKit::GameSave {
struct ItemSave;
class GameSaveManager;
}  // namespace KeltoKit::GameSave

namespace KeltoKit::Shop {

class Item {
 public:
  virtual ~Item() = default;

  // Raised once for every state change of any item, with the item that changed.
  static inline engine::Event<Item&> ItemUpdated;

  std::string id;            // key of the save record and localization key of the item's name
  bool defaultItem = false;  // made active at binding when nothing in its category is
  std::shared_ptr<const engine::Sprite> sprite;
  std::vector<Attribute> attributes;
  engine::Ref<engine::Node> itemTemplate;  // what previews and the game show while it is active

  // The bound record; nullptr before LoadSave() or once the save manager is gone.
  GameSave::ItemSave* save() const;
  // The name of the category the item was found in; set at binding.
  const std::string& category() const { return _category; }
  void setCategory(std::string name) { _category = std::move(name); }

  virtual bool active() const;
  virtual bool unlocked() const;
  virtual bool notable() const;
  // Binds the record of `id` in the save manager's record, creating it when missing.
  virtual void LoadSave();
  // Each setter does nothing when the flag already has the value (no save, no event); else it
  // sets the flag, saves when `autosave` says so and raises ItemUpdated. Activating also
  // unlocks the item and clears its badge.
  virtual void SetActive(bool active, bool autosave);
  virtual void SetEnable(bool enable, bool autosave);
  virtual void SetNotable(bool notable, bool autosave);
  // Makes this the active item of its category: the one active before is deactivated without
  // saving, then this one is activated and the game saved.
  void Activate();

  // The kind's name in item files: "Item", "ItemPurchasable", "ItemUnlockable", "ItemUpgradable".
  virtual std::string_view kindName() const { return "Item"; }
  // The designer fields of this item's kind, for writing it back out.
  virtual void writeFields(engine::OrderedJson& out) const;

  static void Reflect(engine::Reflection<Item>& r);

 protected:
  virtual void NoticeUpdate();
  // Saves the game when the save manager exists.
  static void SaveGame();

 private:
  GameSave::ItemSave* _save = nullptr;
  engine::Ref<GameSave::GameSaveManager> _saveOwner;  // the record dies with it
  std::string _category;
};

}  // namespace KeltoKit::Shop

namespace engine {

// An item in a category's list: {"asset": "shop/paints/red.json"} (read once per path, so every
// category naming it shares it) or the item inline. Either way the object carries "kind" (one of
// the kind names above, "Item" when left out) beside the kind's fields. A bad inline item fails
// the file it is in; an item file that cannot be read is logged (once, by its own read) and
// answers nullptr.
template <>
struct FieldCodec<std::shared_ptr<KeltoKit::Shop::Item>> {
  static void read(std::shared_ptr<KeltoKit::Shop::Item>& value, const Json& json, LoadContext& context);
  static void write(const std::shared_ptr<KeltoKit::Shop::Item>& value, OrderedJson& out);
  // Items are shared assets: a copy of a settings record points at the same items.
  static void copy(std::shared_ptr<KeltoKit::Shop::Item>& to, const std::shared_ptr<KeltoKit::Shop::Item>& from,
                   const CopyContext&) {
    to = from;
  }
};

// A category's item list. An item file that could not be read (its read logged why) is left
// out, so one bad file costs the shop that item and not the whole settings asset.
template <>
struct FieldCodec<std::vector<std::shared_ptr<KeltoKit::Shop::Item>>> {
  using Items = std::vector<std::shared_ptr<KeltoKit::Shop::Item>>;
  static void read(Items& value, const Json& json, LoadContext& context);
  static void write(const Items& value, OrderedJson& out);
  static void copy(Items& to, const Items& from, const CopyContext&) { to = from; }
};

}  // namespace engine
