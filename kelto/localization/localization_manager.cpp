/*
 * Chooses a language, loads its table once at start and answers lookups from it. The loaded map
 * and the ready flag are set together as the last step of Start, so on any earlier failure lookups
 * go on returning the keys themselves. The language choice is worked out anew on each call, but
 * the table is not reloaded when it changes.
 */
#include "kelto/localization/localization_manager.h"

#include <optional>

#include "engine/device.h"
#include "engine/log.h"
#include "engine/reflection_json.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "kelto/localization/localization_data.h"

namespace KeltoKit::Localization {

void LocalizationManager::Reflect(engine::Reflection<LocalizationManager>& r) {
  r.field("defaultyLanguage", &LocalizationManager::defaultyLanguage)
      .field("localizationChineseSimplified", &LocalizationManager::localizationChineseSimplified)
      .field("localizationOthers", &LocalizationManager::localizationOthers)
      .field("fontChinese", &LocalizationManager::fontChinese)
      .field("fontOthers", &LocalizationManager::fontOthers);
}

bool LocalizationManager::isChinese() const {
  switch (defaultyLanguage) {
    case Language::ENGLISH: return false;
    case Language::CHINESE: return true;
    // NONE leaves the switch so that the device's language decides below.
    case Language::NONE: break;
  }
  return engine::device().language == engine::SystemLanguage::ChineseSimplified;
}

std::string LocalizationManager::GetLocalizedValue(std::string_view key) const {
  // The map's transparent comparison finds a string_view key without building a string.
  if (_isReady)
    if (auto it = localizedText.find(key); it != localizedText.end()) return it->second;
  return std::string(key);
}

void LocalizationManager::Start() {
  const std::string& table = isChinese() ? localizationChineseSimplified : localizationOthers;
  if (table.empty()) {
    engine::log::warning(describe() + ": no localization table is set for " +
                         (isChinese() ? "Chinese" : "the other language") + "; texts show their keys");
    return;
  }
  std::optional<engine::Json> json = world()->resources().loadJson(table);
  if (!json) return;  // the loader logged why
  LocalizationData data;
  std::string error;
  if (!parseLocalizationData(*json, data, error)) {
    engine::log::error(table + ": " + error);
    return;
  }
  std::map<std::string, std::string, std::less<>> text;
  for (LocalizationItem& item : data.items) {
    // Tested before emplace, which would silently keep the first text, and before the key is moved
    // from. One duplicate rejects the whole table.
    if (text.contains(item.key)) {
      engine::log::error(table + ": the key \"" + item.key + "\" appears twice; the table is not used");
      return;
    }
    text.emplace(std::move(item.key), std::move(item.value));
  }
  // The text goes in before the flag is raised, because waiting labels read the table as soon as
  // isReady() is true.
  localizedText = std::move(text);
  _isReady = true;
}

}  // namespace KeltoKit::Localization
