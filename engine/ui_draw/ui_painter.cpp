/*
 * Walks the canvases in drawing order and turns each visible graphic into textured quads.
 * paintGraphic works out the final colour and picks the route by type: images and raw images
 * become pieces that drawPieces transforms to the screen, while texts go to the TextPainter. The
 * painter lives as long as the hook, which keeps the text cache and the record of reported targets
 * across frames.
 */
#include "engine/ui_draw/ui_painter.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "engine/ui_draw/image_shape.h"
#include "engine/ui_draw/text_painter.h"
#include "engine/world.h"

namespace engine {
namespace {

// Corners go from the node's frame to the canvas and then to the screen; the w of 1 makes the
// node's translation count. All pieces of a graphic share one colour and texture.
void drawPieces(const UiPieces& pieces, const RectFrame& frame, const Canvas& canvas, Color color,
                UiTexture texture, UiDrawContext& ui) {
  for (const UiPiece& piece : pieces) {
    UiQuad quad;
    for (std::size_t i = 0; i < 4; ++i)
      quad.corners[i] = canvas.canvasToScreen(glm::vec2(frame.toCanvas * glm::vec4(piece.corners[i], 0, 1)));
    quad.color = color;
    quad.texture = texture;
    quad.cornerUvs = piece.uvs;
    quad.uvBounds = {piece.uvBounds.x, piece.uvBounds.y, piece.uvBounds.width, piece.uvBounds.height};
    ui.drawQuad(quad);
  }
}

}  // namespace

UiPainter::UiPainter(UiPainterSettings settings)
    : texts_(std::make_unique<TextPainter>(std::move(settings.fontLookup), settings.textCacheSize)) {}

// Defined here because the header only declares TextPainter, and unique_ptr needs the complete
// type to delete it.
UiPainter::~UiPainter() = default;

const TextCache& UiPainter::textCache() const { return texts_->cache(); }

void UiPainter::paint(World& world, UiDrawContext& ui) {
  for (const Canvas* canvas : canvasesInDrawingOrder(world))
    forEachGraphic(*canvas, [&](Graphic& graphic, const RectFrame& frame, const GroupState& groups) {
      paintGraphic(graphic, frame, groups.alpha, *canvas, world, ui);
    });
}

void UiPainter::paintGraphic(Graphic& graphic, const RectFrame& frame, float groupAlpha, const Canvas& canvas,
                             World& world, UiDrawContext& ui) {
  Color color = graphic.color;
  // A colour alpha of 0.8 under a group alpha of 0.5 draws at 0.4.
  color.a *= std::clamp(groupAlpha, 0.0f, 1.0f);
  // Written as a negation so that a NaN alpha is skipped as well.
  if (!(color.a > 0)) return;
  // A graphic of any other type draws nothing.
  if (const auto* image = dynamic_cast<const Image*>(&graphic))
    paintImage(*image, frame, canvas, color, ui);
  else if (const auto* raw = dynamic_cast<const RawImage*>(&graphic))
    paintRawImage(*raw, frame, canvas, color, ui);
  else if (const auto* text = dynamic_cast<const Text*>(&graphic))
    texts_->paint(*text, frame, canvas, color, ui, world.resources());
}

void UiPainter::paintImage(const Image& image, const RectFrame& frame, const Canvas& canvas, Color color,
                           UiDrawContext& ui) {
  // Without a sprite the default texture stands in, and the border is zero.
  const UiTexture texture = image.sprite ? ui.spriteTexture(*image.sprite) : UiTexture{};
  ImageShape shape{.rect = frame.rect,
                   .pictureSize = {texture.width, texture.height},
                   .border = image.sprite ? image.sprite->border : glm::vec4(0),
                   .type = image.type,
                   .fillMethod = image.fillMethod,
                   .fillOrigin = image.fillOrigin,
                   .fillClockwise = image.fillClockwise,
                   .fillAmount = image.fillAmount(),
                   .preserveAspect = image.preserveAspect};
  drawPieces(shapeImage(shape), frame, canvas, color, texture, ui);
}

void UiPainter::paintRawImage(const RawImage& image, const RectFrame& frame, const Canvas& canvas, Color color,
                              UiDrawContext& ui) {
  UiTexture texture;
  if (!image.texture.empty()) {
    // Looked up on every paint, so a target defined later appears without further steps.
    texture = ui.renderTargetTexture(image.texture);
    // The insertion succeeds once per name, so a missing target is logged once rather than every
    // frame. It is tried only when the lookup fails.
    if (!texture.id && reportedTargets_.insert(image.texture).second)
      log::error(image.describe() + ": render target \"" + image.texture + "\" is not defined; its colour is drawn instead");
  }
  // The image's uvRect gives both the corner coordinates and the bounds that sampling stays
  // inside.
  drawPieces({rectanglePiece(frame.rect, image.uvRect)}, frame, canvas, color, texture, ui);
}

void installUiPainter(Renderer& renderer, UiPainterSettings settings) {
  // UiPainter cannot be copied, so the hook holds it by shared pointer; copies of the hook use the
  // same painter and cache.
  auto painter = std::make_shared<UiPainter>(std::move(settings));
  renderer.setUiHook([painter](World& world, UiDrawContext& ui) { painter->paint(world, ui); });
}

}  // namespace engine
