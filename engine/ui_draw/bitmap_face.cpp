/*
 * Draws text from a fixed glyph table, one cell per decoded character. Measuring and rendering
 * share the same decoding and magnification, so a measured width equals the rendered bitmap's
 * width.
 */
#include "engine/ui_draw/bitmap_face.h"

#include <algorithm>

#include "engine/utf8.h"

namespace engine {
namespace {

constexpr int kCellWidth = 6, kCellHeight = 8, kGlyphWidth = 5, kGlyphHeight = 7;  // unscaled pixels

// Whole-number magnification closest to the asked size, at least 1.
int magnification(int pixelSize) { return std::max(1, (pixelSize + kCellHeight / 2) / kCellHeight); }

const std::array<std::uint8_t, 7>& glyphOf(char32_t code) {
  // Keeps the table index within 0 to 94; 'A' gives 65 - 32 = 33.
  if (code < U' ' || code > U'~') code = U'?';
  return kBitmapGlyphs[code - U' '];
}

}  // namespace

// Size 14 gives (14 + 4) / 8 = 2, so lines are 16 pixels tall.
int BitmapFace::lineHeight(int pixelSize) { return kCellHeight * magnification(pixelSize); }

int BitmapFace::measure(std::string_view text, int pixelSize) {
  return static_cast<int>(splitUtf8(text).size()) * kCellWidth * magnification(pixelSize);
}

TextBitmap BitmapFace::render(std::string_view text, int pixelSize) {
  const std::vector<Utf8Char> chars = splitUtf8(text);
  const int scale = magnification(pixelSize);
  TextBitmap bitmap{static_cast<int>(chars.size()) * kCellWidth * scale, kCellHeight * scale, {}};
  // Drops the height too, so an empty text yields a wholly empty bitmap.
  if (bitmap.width == 0) return {};
  bitmap.rgba.assign(std::size_t(bitmap.width) * std::size_t(bitmap.height) * 4, 0);
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const auto& glyph = glyphOf(chars[i].code);
    for (int y = 0; y < kGlyphHeight * scale; ++y)
      for (int x = 0; x < kGlyphWidth * scale; ++x) {
        // Dividing by scale maps a magnified pixel back to its glyph pixel; column 0 tests bit 4
        // and column 4 tests bit 0. Each cell's spare column and row stay transparent as spacing.
        if (!((glyph[std::size_t(y / scale)] >> (kGlyphWidth - 1 - x / scale)) & 1)) continue;
        const std::size_t pixel = std::size_t(y) * std::size_t(bitmap.width) + i * kCellWidth * std::size_t(scale) + std::size_t(x);
        std::fill_n(bitmap.rgba.begin() + std::ptrdiff_t(pixel * 4), 4, std::uint8_t{255});
      }
  }
  return bitmap;
}

}  // namespace engine
