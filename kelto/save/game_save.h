#pragma once
// The save record: player id, no-ads flag, daily log, named values, shop item states and
// achievement counters. In memory the three entry lists are dictionaries keyed by name; the
// lists `prefs`, `items` and `achievements` are filled only around serialization.
//
// Every record here is plain data whose static fields() is the one declaration of its JSON form
// (see record_fields.h); a member missing from it fails the build.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "kelto/save/keyed_entries.h"
#include "kelto/save/record_fields.h"

namespace KeltoKit::GameSave {

// A named 32-bit float: level results, level-unlock progress and currency balances. Made as
// UserPref(key, value).
struct UserPref {
  std::string key;
  float value = 0.0f;

  static constexpr auto fields() {
    return std::tuple{keyField("key", &UserPref::key), field("value", &UserPref::value)};
  }
};

// The state of one shop item. Made as ItemSave(id), with the defaults below.
struct ItemSave {
  std::string id;
  bool active = false;  // the item is the one in use
  int32_t level = 1;    // upgrade level
  bool unlocked = false;
  bool notable = true;  // the item still shows its "new" badge

  static constexpr auto fields() {
    return std::tuple{keyField("id", &ItemSave::id), field("active", &ItemSave::active),
                      field("level", &ItemSave::level), field("unlocked", &ItemSave::unlocked),
                      field("notable", &ItemSave::notable)};
  }
};

// Made as AchievementSave(id), with the counters at 0.
struct AchievementSave {
  std::string id;
  int32_t progress = 0;
  int32_t unlocks = 0;
  int32_t claims = 0;

  static constexpr auto fields() {
    return std::tuple{keyField("id", &AchievementSave::id),
                      field("progress", &AchievementSave::progress),
                      field("unlocks", &AchievementSave::unlocks),
                      field("claims", &AchievementSave::claims)};
  }
};

// One ultra reward won from the daily reward or the spin wheel.
struct UltraRewardClaimHistory {
  bool isShopItem = false;
  std::string shopCategoryName;
  std::string shopItemId;
  int32_t customizeItemIndex = -1;

  static constexpr auto fields() {
    using History = UltraRewardClaimHistory;
    return std::tuple{field("isShopItem", &History::isShopItem),
                      field("shopCategoryName", &History::shopCategoryName),
                      field("shopItemId", &History::shopItemId),
                      field("customizeItemIndex", &History::customizeItemIndex)};
  }
};

// Launches and daily reward claims. Days are compared as date texts only, never parsed.
struct PlayerLog {
  std::string logDate;     // the day of the last counted launch
  int32_t logTimes = 0;    // number of distinct days on which the app was started
  std::string claimDate;   // the day of the last daily reward claim
  int32_t claimTimes = 0;  // number of daily reward claims ever made
  std::vector<UltraRewardClaimHistory> ultraRewardClaimHistories;

  // The local calendar date as "YYYY-MM-DD", or the override when one is set.
  static std::string today();
  // Makes today() answer `date` until reset with nullopt, so tests can change the day.
  static void setTodayOverride(std::optional<std::string> date);

  bool hasSigned() const { return today() == logDate; }
  bool hasClaimed() const { return today() == claimDate; }

  // Counts today's launch unless one was already counted today.
  void Log();
  // Records a claim today; does not check hasClaimed(), the caller does.
  void Claim();
  void ClaimUltraRewardFromShop(std::string category, std::string index);
  void ClaimUltraRewardFromCustomize(int32_t index);

  static constexpr auto fields() {
    return std::tuple{field("logDate", &PlayerLog::logDate),
                      field("logTimes", &PlayerLog::logTimes),
                      field("claimDate", &PlayerLog::claimDate),
                      field("claimTimes", &PlayerLog::claimTimes),
                      field("ultraRewardClaimHistories", &PlayerLog::ultraRewardClaimHistories)};
  }
};

// Callers go through the properties and the Get functions; the members are public only because
// an aggregate's members can be counted against its declaration.
struct GameSave {
  // The entry of `key`, created with `value` when missing. Entries are live: callers change
  // `value` in place, and the reference stays valid while more entries are added.
  UserPref& GetUserPref(const std::string& key, float value);
  ItemSave& GetItemSave(const std::string& id);
  AchievementSave& GetAchievementSave(const std::string& id);
  PlayerLog& GetPlayerLog() { return _playerLog; }

  const std::string& playerId() const { return _playerId; }
  void setPlayerId(std::string id) { _playerId = std::move(id); }
  bool noAds() const { return _noAds; }
  void setNoAds(bool enabled) { _noAds = enabled; }
  PlayerLog& playerLog() { return _playerLog; }
  const PlayerLog& playerLog() const { return _playerLog; }
  void setPlayerLog(PlayerLog log) { _playerLog = std::move(log); }

  // Called before writing: fills the lists from the dictionaries.
  void OnBeforeSerialize();
  // Called after reading: moves the lists into the dictionaries. False (reason in `error`,
  // record unchanged) when one list holds two entries with the same key.
  bool OnAfterDeserialize(std::string* error = nullptr);

  // Replaces each list with its dictionary's entries in the order they were first added.
  void LevelDataSerialize();
  // Rebuilds each dictionary from its list and clears the list; see OnAfterDeserialize.
  bool LevelDataDeserialize(std::string* error = nullptr);

  std::string _playerId;
  bool _noAds = false;
  PlayerLog _playerLog;
  std::vector<UserPref> prefs;
  KeyedEntries<UserPref> prefDictionary;
  std::vector<ItemSave> items;
  KeyedEntries<ItemSave> itemDictionary;
  std::vector<AchievementSave> achievements;
  KeyedEntries<AchievementSave> achievementDictionary;

  static constexpr auto fields() {
    return std::tuple{field("_playerId", &GameSave::_playerId),
                      field("_noAds", &GameSave::_noAds),
                      field("_playerLog", &GameSave::_playerLog),
                      field("prefs", &GameSave::prefs),
                      unwritten(&GameSave::prefDictionary),
                      field("items", &GameSave::items),
                      unwritten(&GameSave::itemDictionary),
                      field("achievements", &GameSave::achievements),
                      unwritten(&GameSave::achievementDictionary)};
  }
};

}  // namespace KeltoKit::GameSave
