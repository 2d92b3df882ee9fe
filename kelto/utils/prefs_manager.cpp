/*
 * Passes reads and writes straight to the shared settings store and keeps no values of its own, so
 * other users of that store work on the same data.
 */
#include "kelto/utils/prefs_manager.h"

#include "engine/stored_settings.h"

namespace KeltoKit::Utils {

// Each call saves separately, so three setters in a row mean three saves. The value is set first
// because the save has to include it.
void PrefsManager::SetInt(std::string_view key, int value) {
  engine::StoredSettings& store = engine::StoredSettings::shared();
  store.setInt(key, value);
  store.save();
}

void PrefsManager::SetString(std::string_view key, std::string_view value) {
  engine::StoredSettings& store = engine::StoredSettings::shared();
  store.setString(key, value);
  store.save();
}

void PrefsManager::SetFloat(std::string_view key, float value) {
  engine::StoredSettings& store = engine::StoredSettings::shared();
  store.setFloat(key, value);
  store.save();
}

int PrefsManager::GetInt(std::string_view key, int defaultValue) const {
  return engine::StoredSettings::shared().getInt(key, defaultValue);
}

std::string PrefsManager::GetString(std::string_view key, std::string_view defaultValue) const {
  return engine::StoredSettings::shared().getString(key, defaultValue);
}

float PrefsManager::GetFloat(std::string_view key, float defaultValue) const {
  return engine::StoredSettings::shared().getFloat(key, defaultValue);
}

}  // namespace KeltoKit::Utils
