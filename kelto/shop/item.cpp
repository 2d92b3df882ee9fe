/*
 * Binds shop items to their save records, changes the flags in those records, and reads and writes
 * items as JSON. LoadSave() has to come first: until it has bound a record, the states of a plain
 * item read false and the setters return early. A setter changes the record, saves when asked and
 * then raises ItemUpdated, so listeners see the new state. In JSON, the "kind" name picks a reader
 * from a table, while writing goes through the item's virtual kindName() and writeFields().
 */
#include "kelto/shop/item.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/reflection_json.h"
#include "kelto/save/game_save_manager.h"
#include "kelto/shop/item_purchasable.h"
#include "kelto/shop/item_unlockable.h"
#include "kelto/shop/item_upgradable.h"
#include "kelto/shop/shop_host.h"
#include "kelto/shop/shop_manager.h"

namespace KeltoKit::Shop {

void Item::Reflect(engine::Reflection<Item>& r) {
  r.field("id", &Item::id)
      .field("defaultItem", &Item::defaultItem)
      .field("sprite", &Item::sprite)
      .field("attributes", &Item::attributes)
      .field("itemTemplate", &Item::itemTemplate);
}

void Item::writeFields(engine::OrderedJson& out) const {
  engine::writeFields(this, engine::recordFields<Item>(), out);
}

// _save points into the manager's data, so it is handed out only while _saveOwner still refers to
// a living manager.
GameSave::ItemSave* Item::save() const { return _saveOwner ? _save : nullptr; }

bool Item::active() const {
  const GameSave::ItemSave* record = save();
  return record && record->active;
}

bool Item::unlocked() const {
  const GameSave::ItemSave* record = save();
  return record && record->unlocked;
}

// unlocked() is virtual, so a kind that computes its ownership shows a set badge only while it
// counts as owned.
bool Item::notable() const {
  const GameSave::ItemSave* record = save();
  return record && unlocked() && record->notable;
}

void Item::LoadSave() {
  ShopHost* host = ShopHost::current();
  GameSave::GameSaveManager* saveManager = host ? host->gameSaveManager() : nullptr;
  if (!saveManager) {
    engine::log::error("Save Data load error... " + id);
    _save = nullptr;
    _saveOwner.reset();
    return;
  }
  // Keeps the address of the manager's record, not a copy, so the setters change the manager's own
  // data.
  _save = &saveManager->GetItemSave(id);
  _saveOwner = saveManager;
}

void Item::SaveGame() {
  ShopHost* host = ShopHost::current();
  if (GameSave::GameSaveManager* saveManager = host ? host->gameSaveManager() : nullptr) saveManager->SaveData();
}

void Item::SetActive(bool active, bool autosave) {
  GameSave::ItemSave* record = save();
  if (!record || record->active == active) return;
  record->active = active;
  // Deactivating leaves the other two flags alone: an item stays owned when another one takes its
  // place.
  if (active) {
    record->unlocked = true;
    record->notable = false;
  }
  if (autosave) SaveGame();
  NoticeUpdate();
}

void Item::SetEnable(bool enable, bool autosave) {
  GameSave::ItemSave* record = save();
  if (!record || record->unlocked == enable) return;
  record->unlocked = enable;
  if (autosave) SaveGame();
  NoticeUpdate();
}

void Item::SetNotable(bool notable, bool autosave) {
  GameSave::ItemSave* record = save();
  if (!record || record->notable == notable) return;
  record->notable = notable;
  if (autosave) SaveGame();
  NoticeUpdate();
}

void Item::NoticeUpdate() {
  if (ItemUpdated.hasListeners()) ItemUpdated(*this);
}

// The outgoing item skips its autosave, so the one save of the switch happens when both flags are
// in place. If the item found is this one, it goes off and on again, so the second call still
// finds a change, saves and raises the event.
void Item::Activate() {
  if (ShopManager* shop = ShopManager::instance()) {
    if (Item* current = shop->FindActiveItem(_category)) current->SetActive(false, false);
  }
  SetActive(true, true);
}

}  // namespace KeltoKit::Shop

namespace engine {

using KeltoKit::Shop::Item;

namespace {

struct ItemKind {
  std::string_view name;
  std::shared_ptr<Item> (*read)(const Json& fields, LoadContext& context, std::string_view kindName);
};

// Fills the concrete kind from its own field list but answers it as Item; the shared signature
// lets the table hold plain function pointers.
template <class Kind>
std::shared_ptr<Item> readKind(const Json& fields, LoadContext& context, std::string_view kindName) {
  auto item = std::make_shared<Kind>();
  readFields(item.get(), recordFields<Kind>(), fields, context, kindName);
  return item;
}

// The name is the kind's own kindName() (a literal), so reading and writing cannot disagree.
template <class Kind>
ItemKind kindOf() {
  return {Kind().kindName(), &readKind<Kind>};
}

// A new kind has to be added here too: without an entry it could be written, but reading it back
// would be refused.
const std::vector<ItemKind>& itemKinds() {
  using namespace KeltoKit::Shop;
  static const std::vector<ItemKind> kinds{kindOf<Item>(), kindOf<ItemPurchasable>(), kindOf<ItemUnlockable>(),
                                           kindOf<ItemUpgradable>()};
  return kinds;
}

std::string kindNameList() {
  std::string names;
  for (const ItemKind& kind : itemKinds()) names += (names.empty() ? "" : ", ") + std::string(kind.name);
  return names;
}

// The checks rely on context.fail() not returning, since `kind` is dereferenced right after the
// lookup is checked.
std::shared_ptr<void> readItem(const Json& json, LoadContext& context) {
  if (!json.is_object()) context.fail("an item is an object, found " + jsonTypeName(json));
  std::string kindName = "Item";
  if (json.contains("kind")) {
    if (!json["kind"].is_string()) context.fail("an item's \"kind\" is a name (" + kindNameList() + ")");
    kindName = json["kind"].get<std::string>();
  }
  const std::vector<ItemKind>& kinds = itemKinds();
  auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const ItemKind& k) { return k.name == kindName; });
  if (kind == kinds.end()) context.fail("\"" + kindName + "\" is not an item kind (" + kindNameList() + ")");
  // Works on a copy without "kind", which has already chosen the reader and is not one of the
  // kind's own fields.
  Json fields = json;
  fields.erase("kind");
  // Held as Item before it becomes an untyped pointer, because the callers cast it back to Item
  // and not to the concrete kind.
  std::shared_ptr<Item> item = kind->read(fields, context, kindName);
  if (item->id.empty()) context.fail("an item needs an \"id\" (the key of its save record)");
  return item;
}

}  // namespace

void FieldCodec<std::shared_ptr<Item>>::read(std::shared_ptr<Item>& value, const Json& json, LoadContext& context) {
  if (json.is_null()) context.fail("a category's item cannot be null");
  if (!json.is_object() || !json.contains("asset")) {
    value = std::static_pointer_cast<Item>(readItem(json, context));
    return;
  }
  const Json& path = json["asset"];
  // The path must stand alone: {"asset": "a.json", "kind": "Item"} has two members and is refused.
  // Being outside the try, this refusal reaches the caller, unlike that of an unreadable item
  // file.
  if (!path.is_string() || json.size() != 1) context.fail("an item file is named as {\"asset\": \"path\"}");
  try {
    value = std::static_pointer_cast<Item>(context.loadRecordAsset(path.get<std::string>(), typeid(Item), &readItem));
  } catch (const LoadError&) {
    // The item file's own read has logged why; its refusal here would fail the settings too.
    value = nullptr;
  }
}

void FieldCodec<std::shared_ptr<Item>>::write(const std::shared_ptr<Item>& value, OrderedJson& out) {
  if (!value) {
    detail::writeNull(out);
    return;
  }
  // An item holds no asset path, so one that was loaded from its own file is written inline as
  // well.
  out = OrderedJson::object();
  out["kind"] = std::string(value->kindName());
  OrderedJson fields;
  value->writeFields(fields);
  for (auto& [key, field] : fields.items()) out[key] = std::move(field);
}

void FieldCodec<std::vector<std::shared_ptr<Item>>>::read(Items& value, const Json& json, LoadContext& context) {
  // Gathered aside and moved in at the end, so a failure part-way leaves `value` as it was.
  Items items;
  const std::size_t count = detail::readArraySize(json, context);
  for (std::size_t i = 0; i < count; ++i) {
    // Counts positions in the JSON array, so "[2]" is the third entry there even when an earlier
    // one was left out of `items`.
    LoadContext::Scope scope(context, "[" + std::to_string(i) + "]");
    std::shared_ptr<Item> item;
    FieldCodec<std::shared_ptr<Item>>::read(item, detail::arrayItem(json, i), context);
    if (item) items.push_back(std::move(item));
  }
  value = std::move(items);
}

void FieldCodec<std::vector<std::shared_ptr<Item>>>::write(const Items& value, OrderedJson& out) {
  detail::startArray(out);
  for (const std::shared_ptr<Item>& item : value) FieldCodec<std::shared_ptr<Item>>::write(item, detail::appendItem(out));
}

}  // namespace engine
