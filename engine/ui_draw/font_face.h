#pragma once
// A font the UI draws texts with, at any size in pixels: a TrueType font through SDL2_ttf, or the
// built-in bitmap font when no font file can be used. Glyphs come out white, their coverage in
// alpha, so that a text's colour tints them.
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// RGBA pixels, 4 bytes each, the top row first.
struct TextBitmap {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

class FontFace {
 public:
  virtual ~FontFace() = default;
  // Pixels from one line's top to the next one's.
  virtual int lineHeight(int pixelSize) = 0;
  // The width in pixels of `text` drawn on one line.
  virtual int measure(std::string_view text, int pixelSize) = 0;
  // `text` on one line, lineHeight(pixelSize) tall; empty for a text without width.
  virtual TextBitmap render(std::string_view text, int pixelSize) = 0;
};

}  // namespace engine
