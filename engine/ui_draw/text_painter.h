#pragma once
// Draws Text graphics: lays the text out in its rectangle at the canvas's pixel size, draws the
// lines white into a cached texture and places that block by the text's alignment, tinted.
#include <cstddef>

#include "engine/color.h"
#include "engine/render/renderer.h"
#include "engine/ui_draw/font_library.h"
#include "engine/ui_draw/text_cache.h"

namespace engine {

class Canvas;
class Resources;
class Text;
struct RectFrame;

class TextPainter {
 public:
  TextPainter(FontLookup fontLookup, std::size_t cacheSize);

  void paint(const Text& text, const RectFrame& frame, const Canvas& canvas, Color color, UiDrawContext& ui,
             const Resources& resources);
  const TextCache& cache() const { return cache_; }

 private:
  FontLibrary fonts_;
  TextCache cache_;
};

}  // namespace engine
