#include "kelto/save/game_save_json.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "kelto/save/json_writer.h"
#include "kelto/save/nlohmann_json_reader.h"
#include "kelto/save/plain_json_reader.h"
#include "kelto/save/record_builder.h"

// Saving and loading both derive a key, which is slow by design; the JSON around it must stay
// cheap next to that. So the text is written straight into one string, and read by a small
// single-pass reader that fills the record as it goes; nlohmann only reads what that reader
// gives up on (errors and unusual but valid text), so both accept and refuse the same texts.

namespace KeltoKit::GameSave {
namespace {

using json::JsonWriter;
using json::readPlainJson;
using json::readWithNlohmann;
using json::RecordBuilder;

// JSON has no NaN or infinity; writing one would make the whole save unreadable.
float finiteValue(const UserPref& pref) {
  if (std::isfinite(pref.value)) return pref.value;
  engine::log::warning("Save value \"" + pref.key + "\" is not a finite number; saved as 0");
  return 0.0f;
}

void write(JsonWriter& writer, const UltraRewardClaimHistory& history) {
  writer.beginObject();
  writer.field("isShopItem", history.isShopItem);
  writer.field("shopCategoryName", history.shopCategoryName);
  writer.field("shopItemId", history.shopItemId);
  writer.field("customizeItemIndex", history.customizeItemIndex);
  writer.endObject();
}

void write(JsonWriter& writer, const UserPref& pref) {
  writer.beginObject();
  writer.field("key", pref.key);
  writer.field("value", finiteValue(pref));
  writer.endObject();
}

void write(JsonWriter& writer, const ItemSave& item) {
  writer.beginObject();
  writer.field("id", item.id);
  writer.field("active", item.active);
  writer.field("level", item.level);
  writer.field("unlocked", item.unlocked);
  writer.field("notable", item.notable);
  writer.endObject();
}

void write(JsonWriter& writer, const AchievementSave& achievement) {
  writer.beginObject();
  writer.field("id", achievement.id);
  writer.field("progress", achievement.progress);
  writer.field("unlocks", achievement.unlocks);
  writer.field("claims", achievement.claims);
  writer.endObject();
}

template <typename Entry>
void writeArray(JsonWriter& writer, std::string_view name, const std::vector<Entry>& entries) {
  writer.key(name);
  writer.beginArray();
  for (const Entry& entry : entries) write(writer, entry);
  writer.endArray();
}

void write(JsonWriter& writer, const PlayerLog& log) {
  writer.beginObject();
  writer.field("logDate", log.logDate);
  writer.field("logTimes", log.logTimes);
  writer.field("claimDate", log.claimDate);
  writer.field("claimTimes", log.claimTimes);
  writeArray(writer, "ultraRewardClaimHistories", log.ultraRewardClaimHistories);
  writer.endObject();
}

void write(JsonWriter& writer, const GameSave& save) {
  writer.beginObject();
  writer.field("_playerId", save.playerId());
  writer.field("_noAds", save.noAds());
  writer.key("_playerLog");
  write(writer, save.playerLog());
  writeArray(writer, "prefs", save.prefs);
  writeArray(writer, "items", save.items);
  writeArray(writer, "achievements", save.achievements);
  writer.endObject();
}

// A little over the usual size of the text, so the buffer is allocated once.
size_t expectedSize(const GameSave& save) {
  return 256 + 48 * save.prefs.size() + 96 * save.items.size() + 80 * save.achievements.size() +
         112 * save.playerLog().ultraRewardClaimHistories.size();
}

// Reads `json` into the fresh record `save`.
bool readInto(std::string_view json, GameSave& save, std::string& error) {
  std::optional<RecordBuilder> builder(std::in_place, save);
  if (!readPlainJson(json, *builder)) {
    // Not plain JSON: start again with nlohmann, which decides what is JSON and words the error.
    save = GameSave();
    builder.emplace(save);
    if (!readWithNlohmann(json, *builder, error)) return false;
  }
  return builder->finish(error) && save.OnAfterDeserialize(&error);
}
}  // namespace

std::string toJson(GameSave& save) {
  save.OnBeforeSerialize();
  JsonWriter writer(expectedSize(save));
  write(writer, save);
  save.prefs.clear();
  save.items.clear();
  save.achievements.clear();
  return writer.take();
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
