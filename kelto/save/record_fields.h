#pragma once
// Which JSON key of each object in the save goes into which member of the record: one table per
// kind of object, read by the record builder for both filling and naming a bad value's path.
// The tables are inline: the builder looks one up for every key it reads.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "kelto/save/game_save.h"

namespace KeltoKit::GameSave::json {

// The kinds of object the record is made of.
enum class Shape : uint8_t { Save, PlayerLog, History, Pref, Item, Achievement };

struct NestedObject {
  Shape shape;
};
struct NestedArray {
  Shape shape;  // of the entries
};
// Where a field's value goes: a scalar member, or a nested object or array.
using Target = std::variant<std::string*, bool*, int32_t*, float*, NestedObject, NestedArray>;

struct Field {
  std::string_view key;
  Target target;
};

// The top-level fields that GameSave keeps private, gathered here and handed over at the end.
struct TopLevel {
  std::string playerId;
  bool noAds = false;
};

// The fields of each object, in the order their problems are reported (and they are written).
inline std::array<Field, 6> fieldsOf(TopLevel& top) {
  return {{{"_playerId", &top.playerId},
           {"_noAds", &top.noAds},
           {"_playerLog", NestedObject{Shape::PlayerLog}},
           {"prefs", NestedArray{Shape::Pref}},
           {"items", NestedArray{Shape::Item}},
           {"achievements", NestedArray{Shape::Achievement}}}};
}

inline std::array<Field, 5> fieldsOf(PlayerLog& log) {
  return {{{"logDate", &log.logDate},
           {"logTimes", &log.logTimes},
           {"claimDate", &log.claimDate},
           {"claimTimes", &log.claimTimes},
           {"ultraRewardClaimHistories", NestedArray{Shape::History}}}};
}

inline std::array<Field, 4> fieldsOf(UltraRewardClaimHistory& history) {
  return {{{"isShopItem", &history.isShopItem},
           {"shopCategoryName", &history.shopCategoryName},
           {"shopItemId", &history.shopItemId},
           {"customizeItemIndex", &history.customizeItemIndex}}};
}

inline std::array<Field, 2> fieldsOf(UserPref& pref) {
  return {{{"key", &pref.key}, {"value", &pref.value}}};
}

inline std::array<Field, 5> fieldsOf(ItemSave& item) {
  return {{{"id", &item.id},
           {"active", &item.active},
           {"level", &item.level},
           {"unlocked", &item.unlocked},
           {"notable", &item.notable}}};
}

inline std::array<Field, 4> fieldsOf(AchievementSave& achievement) {
  return {{{"id", &achievement.id},
           {"progress", &achievement.progress},
           {"unlocks", &achievement.unlocks},
           {"claims", &achievement.claims}}};
}

}  // namespace KeltoKit::GameSave::json
