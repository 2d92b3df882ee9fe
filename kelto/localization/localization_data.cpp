/*
 * Turns parsed JSON into localization items, checking the shape of the whole table before the
 * caller's data is touched.
 */
#include "kelto/localization/localization_data.h"

#include "engine/reflection_json.h"

namespace KeltoKit::Localization {

namespace {
bool isText(const engine::Json& item, const char* key) { return item.contains(key) && item[key].is_string(); }
}  // namespace

bool parseLocalizationData(const engine::Json& json, LocalizationData& data, std::string& error) {
  if (!json.is_object() || !json.contains("items") || !json["items"].is_array()) {
    error = "expected an object with an array \"items\"";
    return false;
  }
  // Items collect in a local table, so a bad item halfway through leaves `data` as it was.
  LocalizationData read;
  for (std::size_t i = 0; i < json["items"].size(); ++i) {
    const engine::Json& item = json["items"][i];
    if (!item.is_object() || !isText(item, "key") || !isText(item, "value")) {
      // The index counts from 0: a fault in the second item is reported as items[1].
      error = "items[" + std::to_string(i) + "] needs a text \"key\" and a text \"value\"";
      return false;
    }
    read.items.push_back({item["key"].get<std::string>(), item["value"].get<std::string>()});
  }
  data = std::move(read);
  return true;
}

}  // namespace KeltoKit::Localization
