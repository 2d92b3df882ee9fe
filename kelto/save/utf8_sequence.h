#pragma once
// Which UTF-8 sequences a save's JSON text accepts. The writer replaces the others, and the fast
// reader hands text with them to nlohmann, so both must draw the line where nlohmann does.
#include <cstddef>
#include <string_view>

namespace KeltoKit::GameSave::json {

struct Utf8Sequence {
  size_t length;  // valid: the whole sequence; invalid: the bytes to drop before reading on
  bool valid;
};

// The sequence that `text` starts with; text[0] is a lead byte (0x80 or above). When the
// sequence is broken, the bytes to drop are the lead byte and the continuation bytes that still
// fitted: the byte that broke it starts the next character. That is how nlohmann replaces broken
// text with U+FFFD, and which sequences are valid is what its reader accepts.
Utf8Sequence utf8Sequence(std::string_view text);

}  // namespace KeltoKit::GameSave::json
