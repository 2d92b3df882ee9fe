#include "kelto/save/json_writer.h"

#include <cmath>

#include "engine/utf8.h"

namespace KeltoKit::GameSave::json {
namespace {

void appendEscape(std::string& out, unsigned char byte) {
  switch (byte) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: {
      constexpr char kHex[] = "0123456789abcdef";
      const char escape[] = {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 0xF]};
      out.append(escape, sizeof escape);
    }
  }
}

// A number as decimal digits and an exponent: digits[0].digits[1...] times ten to `exponent`.
struct Decimal {
  bool negative = false;
  char digits[24] = {};
  int count = 0;
  int exponent = 0;
};

// The parts of scientific text such as "-1.37e+02".
Decimal decimalOf(std::string_view scientific) {
  Decimal decimal;
  size_t at = 0;
  if (scientific[at] == '-') {
    decimal.negative = true;
    ++at;
  }
  for (; scientific[at] != 'e'; ++at)
    if (scientific[at] != '.') decimal.digits[decimal.count++] = scientific[at];
  ++at;
  if (scientific[at] == '+') ++at;
  std::from_chars(scientific.data() + at, scientific.data() + scientific.size(), decimal.exponent);
  return decimal;
}

// The shortest digits that read back as `value` (std::to_chars' guarantee), in scientific form.
template <typename Number>
std::string_view scientificText(Number value, char (&buffer)[48]) {
  const char* end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
  return std::string_view(buffer, static_cast<size_t>(end - buffer));
}

// The shortest digits of `value` that come back as `value` the way the file is read: as a double
// narrowed to float. Of all floats only ±7.038531e-26 rounds differently that way; it gets the
// digits of its exact double instead.
Decimal floatDigits(float value) {
  char buffer[48];
  const std::string_view text = scientificText(value, buffer);
  double read = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), read);
  if (static_cast<float>(read) == value) return decimalOf(text);
  return decimalOf(scientificText(static_cast<double>(value), buffer));
}

}  // namespace

void appendString(std::string& out, std::string_view text) {
  out += '"';
  size_t copied = 0;  // text[0, copied) is in `out`; plain runs are copied in one piece
  auto copyUpTo = [&](size_t end) { out.append(text.substr(copied, end - copied)); };
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x80) {
      const engine::Utf8Sequence sequence = engine::decodeUtf8(text.substr(i));
      if (!sequence.valid) {
        copyUpTo(i);
        out += engine::kReplacementCharacterUtf8;
        copied = i + sequence.length;
      }
      i += sequence.length;
    } else if (byte < 0x20 || byte == '"' || byte == '\\') {
      copyUpTo(i);
      appendEscape(out, byte);
      copied = ++i;
    } else {
      ++i;
    }
  }
  copyUpTo(text.size());
  out += '"';
}

void appendFloat(std::string& out, float value) {
  const Decimal decimal = floatDigits(value);
  if (decimal.negative) out += '-';
  const std::string_view digits(decimal.digits, static_cast<size_t>(decimal.count));
  const int count = decimal.count;
  const int point = decimal.exponent + 1;  // where the decimal point goes among the digits
  if (count <= point && point <= 15) {
    out += digits;
    out.append(static_cast<size_t>(point - count), '0');
    out += ".0";
  } else if (0 < point && point <= 15) {
    out += digits.substr(0, static_cast<size_t>(point));
    out += '.';
    out += digits.substr(static_cast<size_t>(point));
  } else if (-4 < point && point <= 0) {
    out += "0.";
    out.append(static_cast<size_t>(-point), '0');
    out += digits;
  } else {
    out += digits[0];
    if (count > 1) {
      out += '.';
      out += digits.substr(1);
    }
    out += decimal.exponent < 0 ? "e-" : "e+";
    const int magnitude = std::abs(decimal.exponent);
    if (magnitude < 10) out += '0';  // at least two exponent digits, as printf's %g
    char text[8];
    out.append(text, std::to_chars(text, text + sizeof text, magnitude).ptr);
  }
}

}  // namespace KeltoKit::GameSave::json
