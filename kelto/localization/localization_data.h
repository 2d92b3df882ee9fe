#pragma once
// The localization table file: {"items": [{"key": "...", "value": "..."}, ...]}. Other keys, in
// the file or in an item, are ignored.
#include <string>
#include <vector>

#include "engine/reflection.h"

namespace KeltoKit::Localization {

struct LocalizationItem {
  std::string key;
  std::string value;
};

struct LocalizationData {
  std::vector<LocalizationItem> items;
};

// Reads the table's items in file order. On failure `data` is unchanged and `error` says where
// and why.
bool parseLocalizationData(const engine::Json& json, LocalizationData& data, std::string& error);

}  // namespace KeltoKit::Localization
