#include "engine/ui_draw/utf8.h"

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The length of the sequence a lead byte starts; 0 for a byte that cannot lead.
std::size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The character at `offset`, or nothing (length 0) when the sequence there is malformed.
Utf8Char decodeAt(std::string_view text, std::size_t offset) {
  const auto lead = static_cast<unsigned char>(text[offset]);
  const std::size_t length = sequenceLength(lead);
  if (length == 0 || offset + length > text.size()) return {};
  if (length == 1) return {lead, offset, 1};
  char32_t code = lead & (0xFF >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[offset + i]);
    if ((next & 0xC0) != 0x80) return {};
    code = (code << 6) | (next & 0x3F);
  }
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {code, offset, length};
}

}  // namespace

std::vector<Utf8Char> splitUtf8(std::string_view text) {
  std::vector<Utf8Char> chars;
  for (std::size_t offset = 0; offset < text.size();) {
    Utf8Char next = decodeAt(text, offset);
    if (next.length == 0) next = {kReplacement, offset, 1};
    chars.push_back(next);
    offset += next.length;
  }
  return chars;
}

}  // namespace engine
