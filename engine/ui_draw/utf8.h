#pragma once
// UTF-8 text split into characters, for line breaking and the built-in bitmap font.
#include <cstddef>
#include <string_view>
#include <vector>

namespace engine {

struct Utf8Char {
  char32_t code = 0;        // U+FFFD for a malformed byte sequence
  std::size_t offset = 0;   // bytes from the start of the text
  std::size_t length = 0;   // bytes
};

// Every character of `text` in order; a malformed sequence counts as one U+FFFD per bad byte.
std::vector<Utf8Char> splitUtf8(std::string_view text);

}  // namespace engine
