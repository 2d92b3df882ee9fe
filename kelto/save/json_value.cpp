#include "kelto/save/json_value.h"

#include <cmath>
#include <limits>
#include <optional>

namespace KeltoKit::GameSave::json {
namespace {

// The value if it is a whole number that fits 64 bits. Parsers report integers as unsigned
// unless they have a minus sign.
std::optional<int64_t> integerOf(const Value& value) {
  if (const auto* whole = std::get_if<uint64_t>(&value)) {
    if (*whole > uint64_t{std::numeric_limits<int64_t>::max()}) return std::nullopt;
    return static_cast<int64_t>(*whole);
  }
  if (const auto* negative = std::get_if<int64_t>(&value)) return *negative;
  return std::nullopt;
}

}  // namespace

bool isContainer(const Value& value) {
  return std::holds_alternative<ObjectStart>(value) || std::holds_alternative<ArrayStart>(value);
}

const char* store(const Value& value, std::string& out) {
  const auto* text = std::get_if<std::string_view>(&value);
  if (!text) return "is not a string";
  out.assign(*text);
  return nullptr;
}

const char* store(const Value& value, bool& out) {
  const auto* flag = std::get_if<bool>(&value);
  if (!flag) return "is not a bool";
  out = *flag;
  return nullptr;
}

const char* store(const Value& value, int32_t& out) {
  const std::optional<int64_t> number = integerOf(value);
  if (!number || *number < std::numeric_limits<int32_t>::min() ||
      *number > std::numeric_limits<int32_t>::max())
    return "is not a 32-bit integer";
  out = static_cast<int32_t>(*number);
  return nullptr;
}

const char* store(const Value& value, float& out) {
  double number = 0.0;
  if (const auto* floating = std::get_if<double>(&value))
    number = *floating;
  else if (const auto* whole = std::get_if<uint64_t>(&value))
    number = static_cast<double>(*whole);
  else if (const auto* negative = std::get_if<int64_t>(&value))
    number = static_cast<double>(*negative);
  else
    return "is not a number";
  // Halfway between the largest float and 2^128: anything from here on rounds to infinity.
  // The largest float itself is written as 3.4028235e38, a little above it, so the limit is
  // this midpoint rather than the largest float.
  constexpr double kFirstInfiniteDouble = 0x1.ffffffp+127;
  if (!(std::abs(number) < kFirstInfiniteDouble)) return "is out of the range of a 32-bit float";
  out = static_cast<float>(number);
  return nullptr;
}

}  // namespace KeltoKit::GameSave::json
