#pragma once
// Reading a promotion record from text: the endpoint's answer and the stored copy.
#include <optional>
#include <string>
#include <string_view>

#include "kelto/spread/config/spread_config.h"

namespace KeltoKit::Spread {

inline constexpr std::size_t kMaxSpreadTextBytes = 2048;  // per name or address

// The record `text` holds, or nothing with `reason` saying why: not JSON, not a record (members
// the record does not have are skipped), or absurd: no icon, no store address at all, no name,
// a name or address longer than kMaxSpreadTextBytes or holding a control character.
std::optional<SpreadConfig> ReadSpreadConfig(std::string_view text, std::string& reason);

}  // namespace KeltoKit::Spread
