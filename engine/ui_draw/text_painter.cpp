/*
 * Turns a text into one screen quad showing a cached picture of its lines. The font size and box
 * are converted to screen pixels to form the cache key; only a miss lays the text out and composes
 * its lines into one bitmap. The resulting block is converted back to canvas units, aligned in the
 * rectangle and transformed to the screen. Colour and vertical alignment are applied to the quad,
 * so texts differing only in these share a picture.
 */
#include "engine/ui_draw/text_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_frame.h"
#include "engine/ui/text.h"
#include "engine/ui_draw/text_layout.h"

namespace engine {
namespace {

// The lines one under the other, each placed across the block by `lineAlignment` (0..1).
TextBitmap drawBlock(FontFace& face, const TextLayout& layout, float lineAlignment) {
  std::vector<TextBitmap> lines;
  TextBitmap block{layout.width(), layout.height(), {}};
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    lines.push_back(face.render(layout.lines[i], layout.pixelSize));
    // A rendered line can be taller than the line spacing, so the block grows to hold the whole of
    // it.
    block.height = std::max(block.height, layout.lineHeight * static_cast<int>(i) + lines.back().height);
  }
  if (block.width <= 0 || block.height <= 0) return {};
  // Starts fully transparent, which the alpha comparison below relies on.
  block.rgba.assign(std::size_t(block.width) * std::size_t(block.height) * 4, 0);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const TextBitmap& line = lines[i];
    // A 60 pixel line in a 100 pixel block starts at 0, 20 or 40 for alignments 0, 0.5 and 1.
    const int left = static_cast<int>(std::lround(float(block.width - line.width) * lineAlignment));
    const int top = layout.lineHeight * static_cast<int>(i);
    for (int y = 0; y < line.height; ++y)
      for (int x = 0; x < line.width; ++x) {
        const int bx = left + x, by = top + y;
        // A line's bitmap may be wider than its measured width, which can even make `left`
        // negative; the excess is clipped.
        if (bx < 0 || bx >= block.width || by >= block.height) continue;
        auto* to = &block.rgba[(std::size_t(by) * std::size_t(block.width) + std::size_t(bx)) * 4];
        const auto* from = &line.rgba[(std::size_t(y) * std::size_t(line.width) + std::size_t(x)) * 4];
        if (from[3] > to[3]) std::copy_n(from, 4, to);  // lines may overlap by a pixel or two
      }
  }
  return block;
}

glm::vec2 toScreen(const RectFrame& frame, const Canvas& canvas, glm::vec2 local) {
  return canvas.canvasToScreen(glm::vec2(frame.toCanvas * glm::vec4(local, 0, 1)));
}

}  // namespace

TextPainter::TextPainter(FontLookup fontLookup, std::size_t cacheSize)
    : fonts_(std::move(fontLookup)), cache_(cacheSize) {}

void TextPainter::paint(const Text& text, const RectFrame& frame, const Canvas& canvas, Color color, UiDrawContext& ui,
                        const Resources& resources) {
  if (text.text.empty()) return;
  // Laid out in screen pixels, so glyphs are drawn at the size they are seen (before node scale).
  const float pixelsPerUnit = canvas.scaleFactor();
  const glm::vec2 anchor = alignmentFromUpperLeft(text.alignment);
  FontFace& face = fonts_.face(text.font, resources);
  // The key only views the text and is used within this call. A size of 14 at scale 1.5 becomes 21
  // pixels. The height stays 0 without best fit, so resizing the box vertically does not cause a
  // redraw.
  TextKey key{&face,
              text.text,
              std::max(1, static_cast<int>(std::lround(float(text.fontSize) * pixelsPerUnit))),
              static_cast<int>(std::lround(frame.rect.width * pixelsPerUnit)),
              text.bestFit ? static_cast<int>(std::lround(frame.rect.height * pixelsPerUnit)) : 0,
              text.bestFit,
              static_cast<int>(text.alignment) % 3};
  const TextBlock& block = cache_.get(key, ui, [&] {
    TextLayout layout = layoutText(face, key.text, key.pixelSize, {key.boxWidth, key.boxHeight}, key.bestFit);
    return drawBlock(face, layout, anchor.x);
  });
  // Blocks with nothing visible are cached too, so blank text is not laid out again while its
  // entry is kept.
  if (!block.texture.id) return;

  const glm::vec2 size = glm::vec2(block.size) / pixelsPerUnit;  // canvas units
  const Rect& rect = frame.rect;
  // Canvas y points up while the anchor counts from the top. For a block 20 high in a rectangle
  // 100 high, the bottom edge lies 80, 40 or 0 above the rectangle's for anchors 0, 0.5 and 1.
  const glm::vec2 lo(rect.x + (rect.width - size.x) * anchor.x, rect.y + rect.height - (rect.height - size.y) * anchor.y - size.y);
  const glm::vec2 hi = lo + size;
  UiQuad quad;
  quad.corners = {toScreen(frame, canvas, lo), toScreen(frame, canvas, {hi.x, lo.y}), toScreen(frame, canvas, hi),
                  toScreen(frame, canvas, {lo.x, hi.y})};
  quad.color = color;
  quad.texture = block.texture;
  // Whole pixels keep the glyphs as sharp as they were drawn.
  const glm::vec2 snap = glm::round(quad.corners[0]) - quad.corners[0];
  for (glm::vec2& corner : quad.corners) corner += snap;
  ui.drawQuad(quad);
}

}  // namespace engine
