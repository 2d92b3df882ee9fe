/*
 * Turns untrusted text into a promotion record or a reason for refusing it. ReadSpreadConfig
 * parses the JSON, drops the members the record does not know, fills the record and hands it to
 * absurdity, whose empty answer means that the record is accepted.
 */
#include "kelto/spread/spread_record.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/json_text.h"
#include "engine/reflection_json.h"

namespace KeltoKit::Spread {
namespace {

// The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative, count as
// below 0x20 and get every Chinese name refused.
bool hasControlCharacter(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// Empty when the record can be shown and followed, else what is wrong with it.
std::string absurdity(const SpreadConfig& record) {
  const std::array<std::pair<const char*, const std::string*>, 8> texts{{
      {"zhName", &record.zhName},
      {"enName", &record.enName},
      {"appId", &record.appId},
      {"iconUrl", &record.iconUrl},
      {"converZhUrl", &record.converZhUrl},
      {"converEnUrl", &record.converEnUrl},
      {"marketUrl", &record.marketUrl},
      {"marketWebUrl", &record.marketWebUrl},
  }};
  for (const auto& [name, text] : texts) {
    // The limit counts bytes, not characters: 2048 pass and 2049 do not, and a Chinese character
    // usually takes three in UTF-8.
    if (text->size() > kMaxSpreadTextBytes)
      return std::string(name) + " has " + std::to_string(text->size()) + " bytes, more than " +
             std::to_string(kMaxSpreadTextBytes);
    if (hasControlCharacter(*text)) return std::string(name) + " holds a control character";
  }
  // The icon is required, but one name and one store address are enough. Covers and appId may be
  // empty.
  if (record.iconUrl.empty()) return "it has no iconUrl";
  if (record.marketUrl.empty() && record.marketWebUrl.empty()) return "it has neither marketUrl nor marketWebUrl";
  if (record.zhName.empty() && record.enName.empty()) return "it has neither zhName nor enName";
  return {};
}

}  // namespace

std::optional<SpreadConfig> ReadSpreadConfig(std::string_view text, std::string& reason) {
  engine::Json json;
  if (!engine::parseJson(text, json, reason)) return std::nullopt;
  if (json.is_object()) {
    const auto& fields = engine::recordFields<SpreadConfig>();
    for (auto it = json.begin(); it != json.end();) {
      bool known = std::any_of(fields.begin(), fields.end(), [&](const auto& field) { return field->name() == it.key(); });
      // Erasing gives the iterator after the removed member, so the loop header must not advance
      // it as well.
      it = known ? std::next(it) : json.erase(it);
    }
  }
  SpreadConfig record;
  if (!engine::recordFromJson(record, json, &reason)) return std::nullopt;
  // Overwrites whatever `reason` held, so it is empty after a success.
  reason = absurdity(record);
  if (!reason.empty()) return std::nullopt;
  return record;
}

}  // namespace KeltoKit::Spread
