#pragma once
// An item owned while a measure of the player's progress passes a threshold. Its unlocked state
// is computed on every read; the record's `unlocked` flag plays no part.
#include <array>
#include <string>
#include <string_view>

#include "kelto/shop/item.h"

namespace KeltoKit::Shop {

class ItemUnlockable : public Item {
 public:
  enum class Type { PROGRESS = 0, STARS = 1, USER_PREF = 2, LOGINS = 3 };

  Type type = Type::PROGRESS;
  std::string key;      // the user pref that USER_PREF reads
  float threshold = 0;  // PROGRESS, STARS, LOGINS: reached at or above; USER_PREF: strictly above

  // False without a record or without the save manager. Reading a USER_PREF that the save does
  // not hold yet adds it with value 0.
  bool unlocked() const override;

  std::string_view kindName() const override { return "ItemUnlockable"; }
  void writeFields(engine::OrderedJson& out) const override;
  static void Reflect(engine::Reflection<ItemUnlockable>& r);
};

}  // namespace KeltoKit::Shop

template <>
struct engine::EnumNames<KeltoKit::Shop::ItemUnlockable::Type> {
  static constexpr std::array<std::string_view, 4> names{"PROGRESS", "STARS", "USER_PREF", "LOGINS"};
};
