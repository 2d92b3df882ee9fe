/*
 * Keeps typed values in a sorted map and mirrors them to one JSON file. The constructor loads the
 * file once; after that the getters and setters work on the map alone, and save() turns it back
 * into text. The parsing helpers report failure as an empty optional, which load() answers by
 * moving the file aside. changed_ links the edits to save(): an edit that alters the map raises it
 * and a successful write lowers it.
 */
#include "engine/stored_settings.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/json_text.h"
#include "engine/log.h"
#include "engine/utf8.h"

// File format: one JSON object, key -> {"type": "int" | "float" | "string", "value": ...}.
// Floats are written as the double holding the exact float value, with enough digits to read
// back the same double, so they round-trip bit for bit.

namespace engine {
namespace {
using json = nlohmann::json;
using ValueMap = std::map<std::string, StoredValue, std::less<>>;

// Not owned: setShared stores the bare pointer, and shared() falls back to its own in-memory store
// while this is null.
StoredSettings* installedStore = nullptr;

const char* typeName(int) { return "int"; }
const char* typeName(float) { return "float"; }
const char* typeName(const std::string&) { return "string"; }

std::optional<StoredValue> readInt(const json& value) {
  // Non-negative numbers parse as unsigned, and one above the int64 range would wrap if read as
  // signed, so they are compared as uint64 first. 2147483647 passes; 2147483648 is refused instead
  // of wrapping to a negative int.
  if (value.is_number_unsigned()) {
    auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(INT_MAX)) return std::nullopt;
    return static_cast<int>(number);
  }
  if (!value.is_number_integer()) return std::nullopt;
  auto number = value.get<std::int64_t>();
  if (number < INT_MIN || number > INT_MAX) return std::nullopt;
  return static_cast<int>(number);
}

std::optional<StoredValue> readFloat(const json& value) {
  if (!value.is_number()) return std::nullopt;
  auto number = value.get<double>();
  // Converting a double outside the float range is undefined, so such a value is bad data.
  if (!std::isfinite(number) || std::fabs(number) > FLT_MAX) return std::nullopt;
  return static_cast<float>(number);
}

std::optional<StoredValue> readEntry(const json& entry) {
  // Both members must be known to exist before they are indexed: operator[] on a const json object
  // is undefined for a missing key.
  if (!entry.is_object() || !entry.contains("type") || !entry.contains("value")) return std::nullopt;
  const json& type = entry["type"];
  const json& value = entry["value"];
  if (type == "int") return readInt(value);
  if (type == "float") return readFloat(value);
  if (type == "string" && value.is_string()) return value.get<std::string>();
  return std::nullopt;
}

// The values of a settings file, or nothing with the reason in `reason`.
std::optional<ValueMap> parseSettings(std::string_view text, std::string& reason) {
  json document;
  if (!parseJson(text, document, reason)) return std::nullopt;
  if (!document.is_object()) {
    reason = "the top level is not an object";
    return std::nullopt;
  }
  ValueMap values;
  for (const auto& [key, entry] : document.items()) {
    std::optional<StoredValue> value = readEntry(entry);
    // One bad entry rejects the whole file; loading the rest would let the next save drop that
    // entry from disk for good.
    if (!value) {
      reason = "entry \"" + key +
               "\" is not {\"type\": \"int\"|\"float\"|\"string\", \"value\": <matching value>}";
      return std::nullopt;
    }
    values.emplace(key, std::move(*value));
  }
  return values;
}

// std::visit calls this with the held alternative, so overload resolution on typeName picks the
// tag that readEntry expects. A float widens to double here: 0.1f is written as
// 0.10000000149011612 and narrows back to the same float.
constexpr auto encodeValue = [](const auto& held) {
  return json{{"type", typeName(held)}, {"value", held}};
};

std::string serializeSettings(const ValueMap& values) {
  // Starts as an object because a default json is null: an empty store must be written as {},
  // which parseSettings accepts, while null would count as damage.
  json document = json::object();
  for (const auto& [key, value] : values) {
    document[key] = std::visit(encodeValue, value);
  }
  return document.dump(2) + "\n";
}

// Renames a damaged file to the first free name of "<file>.bad", "<file>.bad-2", ..., so that
// neither the next save nor a file damaged later replaces a copy kept earlier.
std::string moveAside(const std::filesystem::path& file) {
  constexpr int kMaxCopies = 1000;  // beyond that something keeps damaging it; stop adding copies
  for (int copy = 1; copy <= kMaxCopies; ++copy) {
    std::filesystem::path aside = file;
    aside += copy == 1 ? std::string(".bad") : ".bad-" + std::to_string(copy);
    std::error_code ec;
    // symlink_status looks at the name itself, so a dangling link also counts as taken. The check
    // matters because a POSIX rename replaces an existing file without an error.
    if (std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) continue;
    std::filesystem::rename(file, aside, ec);
    if (ec) return "could not move it aside (" + ec.message() + ")";
    return "moved it to " + aside.string();
  }
  return "could not move it aside (" + std::to_string(kMaxCopies) + " damaged copies are there already)";
}
}  // namespace

StoredSettings::StoredSettings(std::filesystem::path file) : file_(std::move(file)) { load(); }

StoredSettings& StoredSettings::shared() {
  static StoredSettings inMemory{std::filesystem::path{}};
  return installedStore ? *installedStore : inMemory;
}

void StoredSettings::setShared(StoredSettings* store) { installedStore = store; }

void StoredSettings::setInt(std::string_view key, int value) { set(key, value); }

void StoredSettings::setFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    log::error("stored settings: refused a non-finite float for \"" + std::string(key) +
               "\"; the stored value is unchanged");
    return;
  }
  set(key, value);
}

// The JSON writer throws on invalid UTF-8; refusing such text when it is stored keeps one bad
// value from making every later save fail.
void StoredSettings::setString(std::string_view key, std::string_view value) {
  if (!isValidUtf8(value)) {
    log::error("stored settings: refused the value for \"" + std::string(key) +
               "\": it is not valid UTF-8; the stored value is unchanged");
    return;
  }
  set(key, std::string(value));
}

template <typename T>
const T* StoredSettings::find(std::string_view key) const {
  auto it = values_.find(key);
  // get_if gives null when the key holds another type, so the getters treat a type mismatch like a
  // missing key. The pointer leads into the map and is good until that entry is changed or erased.
  return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int StoredSettings::getInt(std::string_view key, int defaultValue) const {
  const int* value = find<int>(key);
  return value ? *value : defaultValue;
}

float StoredSettings::getFloat(std::string_view key, float defaultValue) const {
  const float* value = find<float>(key);
  return value ? *value : defaultValue;
}

std::string StoredSettings::getString(std::string_view key, std::string_view defaultValue) const {
  const std::string* value = find<std::string>(key);
  return value ? *value : std::string(defaultValue);
}

// Ignores the type, so this can be true for a key whose getInt still returns the default.
bool StoredSettings::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void StoredSettings::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  changed_ = true;
}

void StoredSettings::deleteAll() {
  if (values_.empty()) return;
  values_.clear();
  changed_ = true;
}

bool StoredSettings::save() {
  if (file_.empty() || !changed_) return true;
  std::string error;
  if (!writeFileAtomically(file_, serializeSettings(values_), &error)) {
    log::error("stored settings: cannot save " + file_.string() + ": " + error);
    return false;
  }
  // Lowered after the write succeeded, so a failed save leaves the flag up and the next call tries
  // again.
  changed_ = false;
  return true;
}

void StoredSettings::set(std::string_view key, StoredValue value) {
  // Checked here once for the three setters, since an invalid key would make serializeSettings
  // throw just as an invalid value would.
  if (!isValidUtf8(key)) {
    log::error("stored settings: refused a key that is not valid UTF-8");
    return;
  }
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else if (it->second != value) {
    it->second = std::move(value);
  } else {
    // Same type and same value: leaving changed_ alone spares a file write. Variants compare the
    // alternative first, so int 1 and float 1 differ and the type is replaced.
    return;
  }
  changed_ = true;
}

void StoredSettings::load() {
  std::error_code ec;
  if (file_.empty() || !std::filesystem::exists(file_, ec)) return;
  std::string reason;
  std::optional<std::string> text = readFile(file_, &reason);
  std::optional<ValueMap> values = text ? parseSettings(*text, reason) : std::nullopt;
  if (!values) {
    // moveAside runs while this message is built, so dropping the log call would also leave the
    // damaged file in place for a later save to overwrite. values_ is still empty and changed_
    // still false here, so no new file appears until something is stored.
    log::error("stored settings: " + file_.string() + " is damaged (" + reason + "); " + moveAside(file_) +
               "; starting with no stored settings");
    return;
  }
  values_ = std::move(*values);
}

}  // namespace engine
