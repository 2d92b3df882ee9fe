#include "kelto/save/game_save_json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/log.h"

namespace KeltoKit::GameSave {
namespace {
using Json = nlohmann::ordered_json;

// Writing ----------------------------------------------------------------------------------

// The double nearest to the shortest decimal text of `value`, so the file says 0.1 rather than
// 0.10000000149011612. Falls back to the exact value if that double would not narrow back to
// the same float, so reading is always bit-exact.
double shortestDecimal(float value) {
  char text[32];
  auto written = std::to_chars(text, text + sizeof text, value);
  double decimal = 0.0;
  std::from_chars(text, written.ptr, decimal);
  return static_cast<float>(decimal) == value ? decimal : static_cast<double>(value);
}

Json floatJson(const UserPref& pref) {
  // JSON has no NaN or infinity; nlohmann would write null, which would make the whole save
  // unreadable.
  if (!std::isfinite(pref.value)) {
    engine::log::warning("Save value \"" + pref.key + "\" is not a finite number; saved as 0");
    return 0.0;
  }
  return shortestDecimal(pref.value);
}

Json historyJson(const UltraRewardClaimHistory& history) {
  return {{"isShopItem", history.isShopItem},
          {"shopCategoryName", history.shopCategoryName},
          {"shopItemId", history.shopItemId},
          {"customizeItemIndex", history.customizeItemIndex}};
}

Json playerLogJson(const PlayerLog& log) {
  Json histories = Json::array();
  for (const UltraRewardClaimHistory& history : log.ultraRewardClaimHistories)
    histories.push_back(historyJson(history));
  return {{"logDate", log.logDate},
          {"logTimes", log.logTimes},
          {"claimDate", log.claimDate},
          {"claimTimes", log.claimTimes},
          {"ultraRewardClaimHistories", std::move(histories)}};
}

Json entryJson(const UserPref& pref) { return {{"key", pref.key}, {"value", floatJson(pref)}}; }

Json entryJson(const ItemSave& item) {
  return {{"id", item.id},
          {"active", item.active},
          {"level", item.level},
          {"unlocked", item.unlocked},
          {"notable", item.notable}};
}

Json entryJson(const AchievementSave& achievement) {
  return {{"id", achievement.id},
          {"progress", achievement.progress},
          {"unlocks", achievement.unlocks},
          {"claims", achievement.claims}};
}

template <typename Entry>
Json arrayJson(const std::vector<Entry>& entries) {
  Json array = Json::array();
  for (const Entry& entry : entries) array.push_back(entryJson(entry));
  return array;
}

// Reading ----------------------------------------------------------------------------------

// Reads the fields of one JSON object into a record. A missing key leaves the field alone; a
// present key of the wrong type stops the read with a reason naming the field's path.
class ObjectReader {
 public:
  ObjectReader(const Json& object, std::string path, std::string& error)
      : object_(object), path_(std::move(path)), error_(error) {}

  bool read(const char* key, std::string& out) {
    const Json* value = field(key);
    if (!value) return true;
    if (!value->is_string()) return fail(key, "is not a string");
    out = value->get<std::string>();
    return true;
  }

  bool read(const char* key, bool& out) {
    const Json* value = field(key);
    if (!value) return true;
    if (!value->is_boolean()) return fail(key, "is not a bool");
    out = value->get<bool>();
    return true;
  }

  bool read(const char* key, int32_t& out) {
    const Json* value = field(key);
    if (!value) return true;
    if (!fitsInt32(*value)) return fail(key, "is not a 32-bit integer");
    out = static_cast<int32_t>(value->get<int64_t>());
    return true;
  }

  bool read(const char* key, float& out) {
    const Json* value = field(key);
    if (!value) return true;
    if (!value->is_number()) return fail(key, "is not a number");
    // Halfway between the largest float and 2^128: anything from here on rounds to infinity.
    // The largest float itself is written as 3.4028235e38, a little above it, so the limit is
    // this midpoint rather than the largest float.
    constexpr double kFirstInfiniteDouble = 0x1.ffffffp+127;
    double number = value->get<double>();
    if (!(std::abs(number) < kFirstInfiniteDouble))
      return fail(key, "is out of the range of a 32-bit float");
    out = static_cast<float>(number);
    return true;
  }

  // Reads an array of objects, each through `readEntry(ObjectReader&, Entry&)` into a fresh
  // Entry. A missing array leaves `out` empty.
  template <typename Entry, typename ReadEntry>
  bool readArray(const char* key, std::vector<Entry>& out, ReadEntry readEntry) {
    const Json* value = field(key);
    if (!value) return true;
    if (!value->is_array()) return fail(key, "is not an array");
    for (size_t i = 0; i < value->size(); ++i) {
      std::string elementPath = pathOf(key) + "[" + std::to_string(i) + "]";
      const Json& element = (*value)[i];
      if (!element.is_object()) return failAt(elementPath, "is not an object");
      ObjectReader elementReader(element, elementPath, error_);
      Entry entry;
      if (!readEntry(elementReader, entry)) return false;
      out.push_back(std::move(entry));
    }
    return true;
  }

  template <typename ReadObject>
  bool readObject(const char* key, ReadObject readFields) {
    const Json* value = field(key);
    if (!value) return true;
    if (!value->is_object()) return fail(key, "is not an object");
    ObjectReader objectReader(*value, pathOf(key), error_);
    return readFields(objectReader);
  }

 private:
  static bool fitsInt32(const Json& value) {
    if (value.is_number_unsigned())
      return value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    if (!value.is_number_integer()) return false;
    int64_t number = value.get<int64_t>();
    return number >= std::numeric_limits<int32_t>::min() &&
           number <= std::numeric_limits<int32_t>::max();
  }

  const Json* field(const char* key) const {
    auto found = object_.find(key);
    return found == object_.end() ? nullptr : &*found;
  }

  std::string pathOf(const char* key) const { return path_.empty() ? key : path_ + "." + key; }

  bool fail(const char* key, std::string_view problem) { return failAt(pathOf(key), problem); }

  bool failAt(const std::string& path, std::string_view problem) {
    error_ = "\"" + path + "\" " + std::string(problem);
    return false;
  }

  const Json& object_;
  std::string path_;
  std::string& error_;
};

bool readHistory(ObjectReader& reader, UltraRewardClaimHistory& history) {
  return reader.read("isShopItem", history.isShopItem) &&
         reader.read("shopCategoryName", history.shopCategoryName) &&
         reader.read("shopItemId", history.shopItemId) &&
         reader.read("customizeItemIndex", history.customizeItemIndex);
}

bool readPlayerLog(ObjectReader& reader, PlayerLog& log) {
  return reader.read("logDate", log.logDate) && reader.read("logTimes", log.logTimes) &&
         reader.read("claimDate", log.claimDate) && reader.read("claimTimes", log.claimTimes) &&
         reader.readArray("ultraRewardClaimHistories", log.ultraRewardClaimHistories, readHistory);
}

bool readPref(ObjectReader& reader, UserPref& pref) {
  return reader.read("key", pref.key) && reader.read("value", pref.value);
}

bool readItem(ObjectReader& reader, ItemSave& item) {
  return reader.read("id", item.id) && reader.read("active", item.active) &&
         reader.read("level", item.level) && reader.read("unlocked", item.unlocked) &&
         reader.read("notable", item.notable);
}

bool readAchievement(ObjectReader& reader, AchievementSave& achievement) {
  return reader.read("id", achievement.id) && reader.read("progress", achievement.progress) &&
         reader.read("unlocks", achievement.unlocks) && reader.read("claims", achievement.claims);
}

bool readSave(ObjectReader& reader, GameSave& save) {
  std::string playerId;
  bool noAds = false;
  PlayerLog playerLog;
  if (!reader.read("_playerId", playerId) || !reader.read("_noAds", noAds) ||
      !reader.readObject(
          "_playerLog",
          [&](ObjectReader& logReader) { return readPlayerLog(logReader, playerLog); }) ||
      !reader.readArray("prefs", save.prefs, readPref) ||
      !reader.readArray("items", save.items, readItem) ||
      !reader.readArray("achievements", save.achievements, readAchievement)) {
    return false;
  }
  save.setPlayerId(std::move(playerId));
  save.setNoAds(noAds);
  save.setPlayerLog(std::move(playerLog));
  return true;
}

// nlohmann silently keeps the last of repeated keys; in a save a repeated key means a damaged
// or hand-edited file, so it fails the read instead.
std::optional<Json> parseRejectingDuplicateKeys(std::string_view text, std::string& error) {
  std::vector<std::set<std::string>> openObjects;
  std::string duplicate;
  auto noteKeys = [&](int, Json::parse_event_t event, Json& parsed) {
    if (event == Json::parse_event_t::object_start) openObjects.emplace_back();
    if (event == Json::parse_event_t::object_end) openObjects.pop_back();
    if (event == Json::parse_event_t::key && duplicate.empty()) {
      std::string key = parsed.get<std::string>();
      if (!openObjects.back().insert(key).second) duplicate = std::move(key);
    }
    return true;
  };
  try {
    Json parsed = Json::parse(text.data(), text.data() + text.size(), noteKeys);
    if (!duplicate.empty()) {
      error = "the key \"" + duplicate + "\" appears twice in one object";
      return std::nullopt;
    }
    return parsed;
  } catch (const Json::exception& e) {
    error = e.what();
    return std::nullopt;
  }
}
bool readInto(std::string_view json, GameSave& save, std::string& error) {
  std::optional<Json> parsed = parseRejectingDuplicateKeys(json, error);
  if (!parsed) return false;
  if (!parsed->is_object()) {
    error = "the text is not a JSON object";
    return false;
  }
  ObjectReader reader(*parsed, "", error);
  return readSave(reader, save) && save.OnAfterDeserialize(&error);
}
}  // namespace

std::string toJson(GameSave& save) {
  save.OnBeforeSerialize();
  Json json = Json::object();
  json["_playerId"] = save.playerId();
  json["_noAds"] = save.noAds();
  json["_playerLog"] = playerLogJson(save.playerLog());
  json["prefs"] = arrayJson(save.prefs);
  json["items"] = arrayJson(save.items);
  json["achievements"] = arrayJson(save.achievements);
  save.prefs.clear();
  save.items.clear();
  save.achievements.clear();
  // Invalid UTF-8 in a text (a device id, say) is replaced rather than failing the whole save.
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool fromJson(std::string_view json, GameSave& save, std::string* error) {
  // Read into a fresh record so that a failure anywhere leaves `save` as it was.
  GameSave fresh;
  std::string reason;
  if (!readInto(json, fresh, reason)) {
    if (error) *error = std::move(reason);
    return false;
  }
  save = std::move(fresh);
  return true;
}

}  // namespace KeltoKit::GameSave
