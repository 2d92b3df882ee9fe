#pragma once
// UTF-8 decoding, the one place that says which byte sequences are characters. Valid are the
// shortest forms of U+0000 to U+10FFFF outside the surrogates U+D800 to U+DFFF, the same line the
// JSON library draws, so that text this file accepts never makes a JSON writer throw.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;
inline constexpr std::string_view kReplacementCharacterUtf8 = "\xEF\xBF\xBD";

struct Utf8Sequence {
  char32_t code = kReplacementCharacter;  // the character; U+FFFD when not valid
  std::size_t length = 0;  // valid: bytes of the character; invalid: the bytes to drop, at least 1
  bool valid = false;
};

// The sequence `text` starts with; `text` must not be empty. A broken sequence drops its lead
// byte and the continuation bytes that still fitted; the byte that broke it starts the next
// sequence (the "maximal subpart" of the Unicode standard, as the JSON library replaces them).
Utf8Sequence decodeUtf8(std::string_view text);

bool isValidUtf8(std::string_view text);

// `text` with every broken sequence (as decodeUtf8 drops them) replaced by one U+FFFD.
std::string replaceInvalidUtf8(std::string_view text);

struct Utf8Char {
  char32_t code = 0;       // U+FFFD for a malformed byte
  std::size_t offset = 0;  // bytes from the start of the text
  std::size_t length = 0;  // bytes
};

// Every character of `text` in order, for line breaking and drawing; a malformed sequence counts
// as one U+FFFD per byte, so each byte of the text belongs to exactly one character.
std::vector<Utf8Char> splitUtf8(std::string_view text);

}  // namespace engine
