#pragma once
// A thin single-instance wrapper over the platform's persistent key-value store
// (engine::StoredSettings::shared()).
#include <string>
#include <string_view>

#include "kelto/utils/singleton.h"

namespace KeltoKit::Utils {

class PrefsManager : public Singleton<PrefsManager> {
 public:
  // Each setter writes the value and flushes the store to its file at once; a failed flush is
  // logged by the store, which keeps the value for its next save.
  void SetInt(std::string_view key, int value);
  void SetString(std::string_view key, std::string_view value);
  void SetFloat(std::string_view key, float value);

  // `defaultValue` when the key is absent or holds a value of another type.
  int GetInt(std::string_view key, int defaultValue) const;
  std::string GetString(std::string_view key, std::string_view defaultValue) const;
  float GetFloat(std::string_view key, float defaultValue) const;
};

}  // namespace KeltoKit::Utils
