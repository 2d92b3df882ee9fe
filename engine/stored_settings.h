#pragma once
// Stored settings: the persistent key-value store for small values (launch counter, volumes,
// cached remote configurations, best scores), kept in one JSON file in the app's data folder.
//
// Each value keeps the type it was stored with: reading an int key with getFloat gives the
// default, and a setX of another type replaces both the value and its type. Changes live in
// memory until save() writes the whole store to its file.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// One stored value; its alternative is the type it was stored with.
using StoredValue = std::variant<int, float, std::string>;

class StoredSettings {
 public:
  // Loads `file` when it exists. A file that cannot be read or parsed is logged, moved aside to
  // the first free name of "<file>.bad", "<file>.bad-2", ... (so neither the next save nor a later
  // damaged file destroys it) and the store starts empty.
  // An empty path makes a store that lives in memory only.
  explicit StoredSettings(std::filesystem::path file);

  // The process-wide store. When none is installed it is a store with no file: values live in
  // memory for the process's lifetime and save() writes nothing.
  static StoredSettings& shared();
  // Installs the process-wide store; the caller keeps it alive while installed. nullptr goes
  // back to the in-memory store.
  static void setShared(StoredSettings* store);

  void setInt(std::string_view key, int value);
  // A NaN or infinite value is refused (logged, the key unchanged): JSON has no way to write it.
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);

  // Each getter gives `defaultValue` when the key is absent or holds another type.
  int getInt(std::string_view key, int defaultValue = 0) const;
  float getFloat(std::string_view key, float defaultValue = 0) const;
  std::string getString(std::string_view key, std::string_view defaultValue = {}) const;

  bool hasKey(std::string_view key) const;
  void deleteKey(std::string_view key);
  void deleteAll();

  // Writes the store to its file atomically; does nothing when nothing changed since the last
  // save (or the load). Returns false and logs one error line when the file cannot be written;
  // the changes are then kept for the next attempt. A store with no file always succeeds.
  bool save();

  // Empty for an in-memory store.
  const std::filesystem::path& file() const { return file_; }

 private:
  void set(std::string_view key, StoredValue value);
  template <typename T>
  const T* find(std::string_view key) const;
  void load();

  std::filesystem::path file_;
  std::map<std::string, StoredValue, std::less<>> values_;
  bool changed_ = false;
};

}  // namespace engine
