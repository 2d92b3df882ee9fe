/*
 * Works out ownership by comparing a measure from the shop host or the save manager with the
 * item's threshold, so it can change without any setter being called.
 */
#include "kelto/shop/item_unlockable.h"

#include "engine/reflection_json.h"
#include "kelto/save/game_save_manager.h"
#include "kelto/shop/shop_host.h"

namespace KeltoKit::Shop {

void ItemUnlockable::Reflect(engine::Reflection<ItemUnlockable>& r) {
  r.inherit<Item>()
      .field("type", &ItemUnlockable::type)
      .field("key", &ItemUnlockable::key)
      .field("threshold", &ItemUnlockable::threshold);
}

void ItemUnlockable::writeFields(engine::OrderedJson& out) const {
  engine::writeFields(this, engine::recordFields<ItemUnlockable>(), out);
}

bool ItemUnlockable::unlocked() const {
  const ShopHost* host = ShopHost::current();
  GameSave::GameSaveManager* saveManager = host ? host->gameSaveManager() : nullptr;
  // The record's flags are not read here, but an unbound item still counts as locked.
  if (!save() || !saveManager) return false;
  switch (type) {
    case Type::PROGRESS: return threshold <= static_cast<float>(host->progress());
    case Type::STARS: return threshold <= static_cast<float>(host->stars());
    case Type::LOGINS: return threshold <= static_cast<float>(saveManager->GetPlayerLog().logTimes);
    // The strict comparison matters at threshold 0: a pref of 0 stays locked, while a progress of
    // 0 would unlock.
    case Type::USER_PREF: return saveManager->GetUserPref(key, 0).value > threshold;
  }
  return false;
}

}  // namespace KeltoKit::Shop
