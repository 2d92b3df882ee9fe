#include "engine/json_text.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Where in `text` the first bracket opening a level beyond kMaxJsonDepth is, or npos. Brackets
// inside strings do not count; the text need not be valid JSON, the parser judges that.
std::size_t tooDeepAt(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string_view::npos;
}

// "line L, column C" of the byte at `offset`, both counted from 1.
std::string positionOf(std::string_view text, std::size_t offset) {
  std::string_view before = text.substr(0, offset);
  std::size_t lineStart = before.rfind('\n');
  std::size_t column = lineStart == std::string_view::npos ? offset + 1 : offset - lineStart;
  auto line = std::count(before.begin(), before.end(), '\n') + 1;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

std::string jsonErrorReason(const std::exception& e) {
  std::string reason = e.what();
  if (std::size_t end = reason.find("] "); reason.starts_with('[') && end != std::string::npos)
    reason.erase(0, end + 2);
  return reason;
}

bool parseJson(std::string_view text, nlohmann::json& value, std::string& error) {
  if (std::size_t at = tooDeepAt(text); at != std::string_view::npos) {
    error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels at " + positionOf(text, at);
    return false;
  }
  try {
    value = nlohmann::json::parse(text);
    return true;
  } catch (const nlohmann::json::parse_error& e) {
    error = "not JSON: " + jsonErrorReason(e);
  } catch (const nlohmann::json::exception& e) {
    // A number beyond the range of a double is valid JSON that no double can hold.
    error = "cannot be read: " + jsonErrorReason(e);
  }
  return false;
}

}  // namespace engine
