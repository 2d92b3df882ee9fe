#include "engine/format.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <optional>

#include "engine/log.h"

namespace engine {
namespace {
// .NET's limits on an item's index and width.
constexpr int kMaxIndexOrWidth = 1'000'000;
constexpr int kMaxPrecision = 99;
// .NET prints a double's shortest text in scientific notation when the decimal point would
// lie more than this many digits in, or after more than 3 zeros ("1E+17", "1E-05").
constexpr int kDoublePrecision = 17;

enum class Style { Plain, Decimal, Fixed, Number };

struct Spec {
  Style style = Style::Plain;
  int precision = -1;  // -1: the style's default (Decimal: no padding, Fixed and Number: 2)
};

struct Item {
  std::size_t index = 0;
  int width = 0;
  bool padRight = false;  // a negative alignment
  Spec spec;
};

// Reads 1+ decimal digits at `pos` into `value` (below kMaxIndexOrWidth).
bool readNumber(std::string_view text, std::size_t& pos, int& value) {
  std::size_t start = pos;
  value = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    value = value * 10 + (text[pos] - '0');
    if (value >= kMaxIndexOrWidth) return false;
    ++pos;
  }
  return pos > start;
}

void skipSpaces(std::string_view text, std::size_t& pos) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
}

std::optional<Spec> parseSpec(std::string_view text) {
  Spec spec;
  if (text.empty()) return spec;
  switch (text[0]) {
    case 'd': case 'D': spec.style = Style::Decimal; break;
    case 'f': case 'F': spec.style = Style::Fixed; break;
    case 'n': case 'N': spec.style = Style::Number; break;
    default: return std::nullopt;
  }
  std::string_view digits = text.substr(1);
  if (digits.empty()) return spec;
  int precision = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), precision);
  if (error != std::errc() || end != digits.data() + digits.size() || precision < 0 ||
      precision > kMaxPrecision)
    return std::nullopt;
  spec.precision = precision;
  return spec;
}

// Parses the item whose '{' is at pos - 1 and leaves `pos` after its '}'.
// Returns the reason when it is malformed, empty otherwise.
std::string parseItem(std::string_view pattern, std::size_t& pos, Item& item) {
  int index = 0;
  if (!readNumber(pattern, pos, index)) return "expected an argument index after '{'";
  item.index = static_cast<std::size_t>(index);
  skipSpaces(pattern, pos);
  if (pos < pattern.size() && pattern[pos] == ',') {
    ++pos;
    skipSpaces(pattern, pos);
    if (pos < pattern.size() && pattern[pos] == '-') {
      item.padRight = true;
      ++pos;
    }
    if (!readNumber(pattern, pos, item.width)) return "expected an alignment width after ','";
    skipSpaces(pattern, pos);
  }
  if (pos < pattern.size() && pattern[pos] == ':') {
    std::size_t start = ++pos;
    while (pos < pattern.size() && pattern[pos] != '}' && pattern[pos] != '{') ++pos;
    if (pos < pattern.size() && pattern[pos] == '{') return "'{' inside a format specifier";
    std::string_view specText = pattern.substr(start, pos - start);
    std::optional<Spec> spec = parseSpec(specText);
    if (!spec) return "unknown format specifier \"" + std::string(specText) + "\"";
    item.spec = *spec;
  }
  if (pos >= pattern.size()) return "unclosed '{'";
  if (pattern[pos] != '}')
    return "unexpected '" + std::string(1, pattern[pos]) + "' in a format item";
  ++pos;
  return {};
}

// Inserts ',' between groups of three digits of the integer part of a decimal text.
void groupThousands(std::string& text) {
  std::size_t begin = (!text.empty() && text[0] == '-') ? 1 : 0;
  std::size_t end = text.find('.');
  if (end == std::string::npos) end = text.size();
  for (std::size_t at = end; at > begin + 3; at -= 3) text.insert(at - 3, 1, ',');
}

// Adds one unit in the last place to the magnitude of a decimal text ("-9.9" -> "-10.0").
void incrementLastDigit(std::string& text) {
  for (std::size_t i = text.size(); i-- > 0;) {
    char& c = text[i];
    if (c == '.') continue;
    if (c == '-') {
      text.insert(i + 1, 1, '1');
      return;
    }
    if (c != '9') {
      ++c;
      return;
    }
    c = '0';
  }
  text.insert(0, 1, '1');
}

std::string toText(long long value) {
  std::array<char, 24> buffer;
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

// Number of decimals of the exact value of a finite double (its binary fraction digits).
int exactDecimals(double value) {
  if (value == 0) return 0;
  int exponent = 0;
  double mantissa = std::frexp(std::fabs(value), &exponent);
  auto bits = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
  int lowestBit = exponent - 53 + std::countr_zero(bits);
  return lowestBit >= 0 ? 0 : -lowestBit;
}

// Fixed point with `decimals` decimals, the exact value rounded half away from zero.
// std::to_chars rounds the exact value correctly but breaks ties to even, and a tie can only
// happen when the exact value has exactly one decimal more than asked for (ending in 5).
std::string toFixed(double value, int decimals) {
  bool tie = exactDecimals(value) == decimals + 1;
  std::array<char, 512> buffer;  // 309 integer digits, the sign, the point and 100 decimals
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                              std::chars_format::fixed, tie ? decimals + 1 : decimals);
  std::string text(buffer.data(), result.ptr);
  if (tie) {
    text.pop_back();
    if (text.back() == '.') text.pop_back();
    incrementLastDigit(text);
  }
  return text;
}

// The shortest text that reads back as `value`, laid out as .NET Core 3.0+ prints a double.
std::string toShortest(double value) {
  std::array<char, 32> buffer;
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                              std::chars_format::scientific);
  std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
  bool negative = text.front() == '-';
  if (negative) text.remove_prefix(1);
  std::size_t e = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e))
    if (c != '.') digits += c;
  int exponent = 0;
  std::string_view exponentText = text.substr(e + 1);
  if (exponentText.front() == '+') exponentText.remove_prefix(1);
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

  std::string out = negative ? "-" : "";
  if (value == 0) return out + "0";
  int scale = exponent + 1;  // digits before the decimal point
  if (scale > kDoublePrecision || scale < -3) {
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += exponent < 0 ? "E-" : "E+";
    int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) out += '0';
    return out + std::to_string(magnitude);
  }
  if (scale <= 0) return out + "0." + std::string(static_cast<std::size_t>(-scale), '0') + digits;
  auto integerDigits = static_cast<std::size_t>(scale);
  if (digits.size() <= integerDigits)
    return out + digits + std::string(integerDigits - digits.size(), '0');
  return out + digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
}

std::string formatInteger(long long value, const Spec& spec) {
  switch (spec.style) {
    case Style::Plain:
    case Style::Decimal: {
      std::string text = toText(value);
      std::size_t digitsStart = value < 0 ? 1 : 0;
      std::size_t digitCount = text.size() - digitsStart;
      if (spec.precision > 0 && digitCount < static_cast<std::size_t>(spec.precision))
        text.insert(digitsStart, static_cast<std::size_t>(spec.precision) - digitCount, '0');
      return text;
    }
    case Style::Fixed:
    case Style::Number: {
      std::string text = toText(value);
      if (spec.style == Style::Number) groupThousands(text);
      int decimals = spec.precision < 0 ? 2 : spec.precision;
      if (decimals > 0) text += "." + std::string(static_cast<std::size_t>(decimals), '0');
      return text;
    }
  }
  return {};
}

std::string formatFloating(double value, const Spec& spec, std::string_view pattern,
                           std::size_t index) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  switch (spec.style) {
    case Style::Plain:
      return toShortest(value);
    case Style::Decimal: {
      double truncated = std::trunc(value);
      log::error("format \"" + std::string(pattern) + "\": argument " + std::to_string(index) +
                 " is the floating value " + toShortest(value) +
                 ", but 'D' needs an integer; printed truncated toward zero");
      // 2^63 bounds long long; beyond it the value stays as it is.
      if (truncated >= -9223372036854775808.0 && truncated < 9223372036854775808.0)
        return formatInteger(static_cast<long long>(truncated), spec);
      return toShortest(truncated);
    }
    case Style::Fixed:
    case Style::Number: {
      std::string text = toFixed(value, spec.precision < 0 ? 2 : spec.precision);
      if (spec.style == Style::Number) groupThousands(text);
      return text;
    }
  }
  return {};
}

std::size_t codePointCount(std::string_view text) {
  std::size_t count = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

}  // namespace

double floatAsShortestDouble(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  std::array<char, 32> buffer;
  auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  double result = 0;
  std::from_chars(buffer.data(), written.ptr, result);
  return result;
}

std::string formatComposite(std::string_view pattern, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(pattern.size() + 16);
  std::size_t pos = 0;
  auto malformed = [&](std::string_view reason, std::size_t at) {
    log::error("format \"" + std::string(pattern) + "\": " + std::string(reason) +
               " at character " + std::to_string(at + 1) + "; the pattern is shown unchanged");
    return std::string(pattern);
  };
  while (pos < pattern.size()) {
    char c = pattern[pos];
    if (c == '}') {
      if (pos + 1 < pattern.size() && pattern[pos + 1] == '}') {
        out += '}';
        pos += 2;
        continue;
      }
      return malformed("a lone '}' (write \"}}\" for a brace)", pos);
    }
    if (c != '{') {
      out += c;
      ++pos;
      continue;
    }
    if (pos + 1 < pattern.size() && pattern[pos + 1] == '{') {
      out += '{';
      pos += 2;
      continue;
    }
    std::size_t itemStart = pos++;
    Item item;
    if (std::string reason = parseItem(pattern, pos, item); !reason.empty())
      return malformed(reason, itemStart);
    if (item.index >= args.size())
      return malformed("argument " + std::to_string(item.index) + " does not exist (" +
                           std::to_string(args.size()) + " given)",
                       itemStart);

    const FormatArg& arg = args[item.index];
    std::string text;
    if (const auto* integer = std::get_if<long long>(&arg))
      text = formatInteger(*integer, item.spec);
    else if (const auto* floating = std::get_if<double>(&arg))
      text = formatFloating(*floating, item.spec, pattern, item.index);
    else
      text = std::get<std::string>(arg);  // like .NET, strings ignore the specifier

    std::size_t length = codePointCount(text);
    std::size_t width = static_cast<std::size_t>(item.width);
    if (length < width && !item.padRight) out.append(width - length, ' ');
    out += text;
    if (length < width && item.padRight) out.append(width - length, ' ');
  }
  return out;
}

}  // namespace engine
