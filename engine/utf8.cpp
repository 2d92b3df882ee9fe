/*
 * Decodes UTF-8 one sequence at a time; checking, repairing and splitting text all rest on that
 * one decoder. Their loops pass it the remaining bytes, never an empty view, and advance by at
 * least one byte, so they end on any input.
 */
#include "engine/utf8.h"

namespace engine {

Utf8Sequence decodeUtf8(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t length = 0;
  unsigned char low = 0x80;  // the range of the second byte; the later ones are 0x80-0xBF
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // shorter forms would be overlong
    if (lead == 0xED) high = 0x9F;  // D800-DFFF are surrogates, not characters
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
  } else {
    return {kReplacementCharacter, 1, false};  // a continuation byte, or a lead no character has
  }
  // Keeps the lead's payload bits: for length 3 the mask is 0x0F, so E2 82 AC starts at 2 and ends
  // as 0x20AC.
  char32_t code = lead & (0xFF >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) {
    if (i == text.size()) return {kReplacementCharacter, i, false};
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < low || byte > high) return {kReplacementCharacter, i, false};
    code = (code << 6) | (byte & 0x3F);
    // Only the second byte's range is narrowed; without this reset E0 A0 80 would fail at its
    // third byte.
    low = 0x80;
    high = 0xBF;
  }
  return {code, length, true};
}

bool isValidUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Sequence sequence = decodeUtf8(text.substr(at));
    if (!sequence.valid) return false;
    at += sequence.length;
  }
  return true;
}

std::string replaceInvalidUtf8(std::string_view text) {
  std::string out;
  // Only a starting size: one bad byte grows to three.
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Sequence sequence = decodeUtf8(text.substr(at));
    if (sequence.valid) out.append(text.substr(at, sequence.length));
    else out.append(kReplacementCharacterUtf8);
    at += sequence.length;
  }
  return out;
}

std::vector<Utf8Char> splitUtf8(std::string_view text) {
  std::vector<Utf8Char> chars;
  for (std::size_t offset = 0; offset < text.size();) {
    const Utf8Sequence sequence = decodeUtf8(text.substr(offset));
    // Stepping one byte decodes the leftover continuation bytes again, so a trailing E2 82 gives
    // two entries here but one replacement in replaceInvalidUtf8.
    const std::size_t length = sequence.valid ? sequence.length : 1;
    chars.push_back({sequence.code, offset, length});
    offset += length;
  }
  return chars;
}

}  // namespace engine
