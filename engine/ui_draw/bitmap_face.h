#pragma once
// The built-in font, for when no font file can be used: 5 x 7 pixel ASCII glyphs in 6 x 8
// cells, scaled by whole numbers to about the asked size. Other characters show as '?'.
#include <array>
#include <cstdint>

#include "engine/ui_draw/font_face.h"

namespace engine {

// Glyphs of U+0020..U+007E; each row's low 5 bits are its pixels, the leftmost in bit 4.
extern const std::array<std::array<std::uint8_t, 7>, 95> kBitmapGlyphs;

class BitmapFace final : public FontFace {
 public:
  int lineHeight(int pixelSize) override;
  int measure(std::string_view text, int pixelSize) override;
  TextBitmap render(std::string_view text, int pixelSize) override;
};

}  // namespace engine
