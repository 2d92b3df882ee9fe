#pragma once
// Parsing JSON text that comes from outside the program (asset files, the stored settings):
// every way the text can fail to become a value is a reason to report, never an exception.
#include <exception>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Nesting levels (arrays and objects) a JSON text may have. Readers of node trees recurse once a
// level, so deeper text is refused before it is parsed; our deepest asset has 15.
inline constexpr int kMaxJsonDepth = 256;

// Parses `text` into `value`. On failure returns false with a one-line reason in `error` (not
// JSON, a number beyond the range of a double, nesting deeper than kMaxJsonDepth), and `value`
// is unchanged.
bool parseJson(std::string_view text, nlohmann::json& value, std::string& error);

// The message of an exception from the JSON library without its "[json.exception.<kind>.<id>] "
// prefix.
std::string jsonErrorReason(const std::exception& e);

}  // namespace engine
