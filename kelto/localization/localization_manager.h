#pragma once
// The localization manager: decides between Simplified Chinese and the other language (English),
// loads that language's key-to-text table when it starts, and answers lookups and the font.
#include <array>
#include <map>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/reflection.h"

namespace KeltoKit::Localization {

class LocalizationManager : public engine::Component {
 public:
  enum class Language { NONE, ENGLISH, CHINESE };  // NONE: follow the device

  Language defaultyLanguage = Language::NONE;
  std::string localizationChineseSimplified;  // table asset path; empty: not set
  std::string localizationOthers;             // table asset path; empty: not set
  std::string fontChinese;                    // font asset path
  std::string fontOthers;                     // font asset path

  // The table is loaded.
  bool isReady() const { return _isReady; }
  // ENGLISH: false; CHINESE: true; NONE: the device's language is Simplified Chinese
  // (Traditional Chinese does not count).
  bool isChinese() const;
  const std::string& font() const { return isChinese() ? fontChinese : fontOthers; }
  // The table's text for `key`, or `key` itself when the table is not loaded or lacks it.
  std::string GetLocalizedValue(std::string_view key) const;

  // The manager that localized texts and objects follow: the one the app manager found below
  // its node when it started; nullptr before that, or once that manager is destroyed.
  static LocalizationManager* current() { return s_current.get(); }
  static void setCurrent(LocalizationManager* manager) { s_current = manager; }

  // Loads the table of the language (see isChinese).
  void Start() override;

  static void Reflect(engine::Reflection<LocalizationManager>& r);

 private:
  bool _isReady = false;
  std::map<std::string, std::string, std::less<>> localizedText;

  static inline engine::Ref<LocalizationManager> s_current;
};

}  // namespace KeltoKit::Localization

template <>
struct engine::EnumNames<KeltoKit::Localization::LocalizationManager::Language> {
  static constexpr std::array<std::string_view, 3> names{"NONE", "ENGLISH", "CHINESE"};
};
