#include "kelto/save/game_save_json.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "kelto/save/json_writer.h"
#include "kelto/save/nlohmann_json_reader.h"
#include "kelto/save/plain_json_reader.h"
#include "kelto/save/record_builder.h"
#include "kelto/save/record_fields.h"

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

// Where a value sits in the record, for the message about one that cannot be written.
struct Place {
  const Place* outer = nullptr;           // nullptr for the record itself
  std::string_view field;                 // the key of a field; empty for an entry of a list
  size_t index = 0;                       // of an entry
  const std::string* entryKey = nullptr;  // of an entry whose record declares a key field
};

// Such as `prefs["coins"].value` or `_playerLog.ultraRewardClaimHistories[2].shopItemId`.
std::string pathOf(const Place& place) {
  if (!place.outer) return "";
  std::string path = pathOf(*place.outer);
  if (!place.field.empty()) {
    if (!path.empty()) path += '.';
    path += place.field;
  } else if (place.entryKey) {
    path += "[\"" + *place.entryKey + "\"]";
  } else {
    path += "[" + std::to_string(place.index) + "]";
  }
  return path;
}

template <SaveRecord Record>
void writeValue(JsonWriter& writer, const Record& record, const Place& place);
template <SaveRecord Entry>
void writeValue(JsonWriter& writer, const std::vector<Entry>& entries, const Place& place);

void writeValue(JsonWriter& writer, const std::string& text, const Place&) { writer.value(text); }
void writeValue(JsonWriter& writer, bool flag, const Place&) { writer.value(flag); }
void writeValue(JsonWriter& writer, int32_t number, const Place&) { writer.value(number); }

void writeValue(JsonWriter& writer, float number, const Place& place) {
  // JSON has no NaN or infinity; writing one would make the whole save unreadable.
  if (std::isfinite(number)) return writer.value(number);
  engine::log::warning("Save value " + pathOf(place) + " is not a finite number; saved as 0");
  writer.value(0.0f);
}

template <SaveRecord Entry>
void writeValue(JsonWriter& writer, const std::vector<Entry>& entries, const Place& place) {
  constexpr std::string Entry::*key = entryKeyOf<Entry>();
  writer.beginArray();
  for (size_t i = 0; i < entries.size(); ++i) {
    Place entry{&place, {}, i};
    if constexpr (key != nullptr) entry.entryKey = &(entries[i].*key);
    writeValue(writer, entries[i], entry);
  }
  writer.endArray();
}

template <typename Record, typename Member>
void writeField(JsonWriter& writer, const Record& record, const Field<Record, Member>& declared,
                const Place& place) {
  writer.key(declared.key);
  writeValue(writer, record.*declared.member, Place{&place, declared.key});
}

template <typename Record, typename Member>
void writeField(JsonWriter&, const Record&, const Unwritten<Record, Member>&, const Place&) {}

template <SaveRecord Record>
void writeValue(JsonWriter& writer, const Record& record, const Place& place) {
  writer.beginObject();
  std::apply([&](const auto&... declared) { (writeField(writer, record, declared, place), ...); },
             declaredFields<Record>());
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
  writeValue(writer, save, Place{});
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
