/*
 * Keeps the record's entries and daily log, and switches the record between its two forms. During
 * play, entries are looked up in keyed dictionaries and created on first request; for writing they
 * are copied into plain lists, and after reading the lists are turned back into dictionaries. The
 * log compares today's date text with the stored one, and a single override shared by the whole
 * process can stand in for the clock.
 */
#include "kelto/save/game_save.h"

#include <ctime>

namespace KeltoKit::GameSave {
namespace {
std::optional<std::string>& todayOverride() {
  static std::optional<std::string> date;
  return date;
}

// A dictionary keyed by each entry's key field; nothing when two entries share a key.
template <typename Entry>
std::optional<KeyedEntries<Entry>> keyedBy(const std::vector<Entry>& list, const char* listName,
                                           std::string* error) {
  constexpr std::string Entry::*keyField = entryKeyOf<Entry>();
  static_assert(keyField != nullptr, "an entry of a keyed list declares its key field");
  KeyedEntries<Entry> dictionary;
  for (const Entry& entry : list) {
    // A key already in the dictionary makes add answer null; the whole list is then refused rather
    // than one of the two entries being dropped silently.
    if (!dictionary.add(entry.*keyField, entry)) {
      if (error)
        *error = std::string("two \"") + listName + "\" entries share the key \"" +
                 entry.*keyField + "\"";
      return std::nullopt;
    }
  }
  return dictionary;
}

template <typename Entry>
std::vector<Entry> valuesOf(const KeyedEntries<Entry>& dictionary) {
  return std::vector<Entry>(dictionary.begin(), dictionary.end());
}
}  // namespace

std::string PlayerLog::today() {
  if (todayOverride()) return *todayOverride();
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // YYYY-MM-DD needs 10 characters plus the closing zero, so 11 of the 16 bytes.
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

void PlayerLog::setTodayOverride(std::optional<std::string> date) {
  todayOverride() = std::move(date);
}

void PlayerLog::Log() {
  // With logTimes at 4, two starts on one new day leave it at 5.
  if (hasSigned()) return;
  logDate = today();
  ++logTimes;
}

void PlayerLog::Claim() {
  claimDate = today();
  ++claimTimes;
}

void PlayerLog::ClaimUltraRewardFromShop(std::string category, std::string index) {
  Claim();
  // The index -1 marks the customize field as unused; the customize variant leaves both shop texts
  // empty instead.
  ultraRewardClaimHistories.push_back({true, std::move(category), std::move(index), -1});
}

void PlayerLog::ClaimUltraRewardFromCustomize(int32_t index) {
  Claim();
  ultraRewardClaimHistories.push_back({false, "", "", index});
}

UserPref& GameSave::GetUserPref(const std::string& key, float value) {
  // An existing entry wins: asking for a stored 50 with value 10 returns 50, and the 10 is
  // ignored.
  if (UserPref* found = prefDictionary.find(key)) return *found;
  return *prefDictionary.add(key, UserPref(key, value));
}

ItemSave& GameSave::GetItemSave(const std::string& id) {
  if (ItemSave* found = itemDictionary.find(id)) return *found;
  return *itemDictionary.add(id, ItemSave(id));
}

AchievementSave& GameSave::GetAchievementSave(const std::string& id) {
  if (AchievementSave* found = achievementDictionary.find(id)) return *found;
  return *achievementDictionary.add(id, AchievementSave(id));
}

void GameSave::OnBeforeSerialize() { LevelDataSerialize(); }

bool GameSave::OnAfterDeserialize(std::string* error) { return LevelDataDeserialize(error); }

void GameSave::LevelDataSerialize() {
  prefs = valuesOf(prefDictionary);
  items = valuesOf(itemDictionary);
  achievements = valuesOf(achievementDictionary);
}

bool GameSave::LevelDataDeserialize(std::string* error) {
  // All three are built before any is replaced, so a duplicate leaves the record as it was.
  auto newPrefs = keyedBy(prefs, "prefs", error);
  if (!newPrefs) return false;
  auto newItems = keyedBy(items, "items", error);
  if (!newItems) return false;
  auto newAchievements = keyedBy(achievements, "achievements", error);
  if (!newAchievements) return false;
  // The last check has passed, so from here the three dictionaries are replaced together.
  prefDictionary = std::move(*newPrefs);
  itemDictionary = std::move(*newItems);
  achievementDictionary = std::move(*newAchievements);
  prefs.clear();
  items.clear();
  achievements.clear();
  return true;
}

}  // namespace KeltoKit::GameSave
