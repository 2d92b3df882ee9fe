/*
 * Renders a world into a windowless OpenGL context and returns the pixels to the tests: create()
 * opens the context, starts the renderer on it and installs the UI painter, in that order, and
 * draw() then renders and reads back one picture.
 */
#include "tests/engine/ui_paint_test_support.h"

#include "engine/platform/offscreen_gl_context.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/png_image.h"

namespace engine::testing {

// The point must lie inside the picture. Rows are stored from the top, so y is flipped: in a 4 x 3
// picture (1, 0) is pixel 2 * 4 + 1 = 9, at byte 36. Alpha is left out.
glm::ivec3 ScreenPixels::at(int x, int y) const {
  const std::size_t i = (std::size_t(height - 1 - y) * std::size_t(width) + std::size_t(x)) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

struct OffscreenUi::Gl {
  std::unique_ptr<OffscreenGlContext> context;
  std::unique_ptr<GlRenderer> renderer;  // destroyed first, while its context exists
};

std::unique_ptr<OffscreenUi> OffscreenUi::create(std::string& error, UiPainterSettings settings) {
  auto gl = std::make_unique<Gl>();
  gl->context = OffscreenGlContext::create(error);
  if (!gl->context) return nullptr;
  gl->renderer = GlRenderer::create({.lookup = &OffscreenGlContext::procAddress, .offscreen = true});
  if (!gl->renderer) {
    error = "the OpenGL renderer does not start";
    return nullptr;
  }
  installUiPainter(*gl->renderer, std::move(settings));
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<OffscreenUi>(new OffscreenUi(std::move(gl)));
}

OffscreenUi::OffscreenUi(std::unique_ptr<Gl> gl) : gl_(std::move(gl)) {}

// Defined here because destroying the unique_ptr needs the complete Gl type, which the header only
// declares.
OffscreenUi::~OffscreenUi() = default;

ScreenPixels OffscreenUi::draw(World& world) {
  gl_->renderer->render(world);
  Bitmap screen = gl_->renderer->readScreen();
  return {screen.width, screen.height, std::move(screen.rgba)};
}

bool writePicture(const std::filesystem::path& file, int width, int height, std::span<const std::uint8_t> rgba) {
  return writePng(file, width, height, rgba);
}

}  // namespace engine::testing
