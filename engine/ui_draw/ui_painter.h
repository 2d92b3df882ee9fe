#pragma once
// Draws the UI over the 3D picture: installed as the renderer's UI hook, it draws every active
// canvas in drawing order (the order hit testing uses), each graphic in turn, tinted by its
// colour and faded by the product of its groups' alphas. Images show sprites or plain colours
// (simple, 9-sliced or filled), raw images show render targets, texts are drawn through
// SDL2_ttf. Headless runs have no painter: UI logic never depends on it.
#include <cstddef>
#include <memory>
#include <set>
#include <string>

#include "engine/render/renderer.h"
#include "engine/ui_draw/system_font.h"

namespace engine {

class Canvas;
class Graphic;
class Image;
class RawImage;
class TextPainter;
class TextCache;
struct RectFrame;

struct UiPainterSettings {
  FontLookup fontLookup = findSystemFont;  // finds the default font
  std::size_t textCacheSize = 256;         // texts kept drawn, one texture each
};

class UiPainter {
 public:
  explicit UiPainter(UiPainterSettings settings = {});
  ~UiPainter();
  UiPainter(const UiPainter&) = delete;
  UiPainter& operator=(const UiPainter&) = delete;

  void paint(World& world, UiDrawContext& ui);
  const TextCache& textCache() const;

 private:
  void paintGraphic(Graphic& graphic, const RectFrame& frame, float groupAlpha, const Canvas& canvas, World& world,
                    UiDrawContext& ui);
  void paintImage(const Image& image, const RectFrame& frame, const Canvas& canvas, Color color, UiDrawContext& ui);
  void paintRawImage(const RawImage& image, const RectFrame& frame, const Canvas& canvas, Color color, UiDrawContext& ui);

  std::unique_ptr<TextPainter> texts_;
  std::set<std::string, std::less<>> reportedTargets_;  // unknown render targets already logged
};

// Makes a painter the renderer's UI hook; the renderer keeps it as long as the hook.
void installUiPainter(Renderer& renderer, UiPainterSettings settings = {});

}  // namespace engine
