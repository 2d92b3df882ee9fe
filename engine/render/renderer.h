#pragma once
// The renderer interface. Each frame the RenderSystem asks it to draw the world: every enabled
// camera in depth order (render-target cameras first), then the UI on top through the UI hook.
// Two implementations: NullRenderer (headless; draws nothing) and GlRenderer (OpenGL 3.3).
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/color.h"
#include "engine/sprite.h"

namespace engine {

class World;

// A texture the UI may draw with. The renderer owns it; id 0 is none (plain colour).
struct UiTexture {
  unsigned id = 0;
  int width = 0, height = 0;  // pixels
};

// A textured, tinted four-cornered shape in screen pixels (origin bottom-left, y up).
struct UiQuad {
  // Bottom-left, bottom-right, top-right, top-left.
  std::array<glm::vec2, 4> corners{};
  Color color;
  UiTexture texture;
  glm::vec4 uvRect{0, 0, 1, 1};  // x, y, width, height of the texture part shown, 0..1
  // Texture coordinates of each corner, in place of uvRect, for shapes that are no rectangle of
  // the texture (the wedges of a radial fill). Drawn as the fan 0-1-2, 0-2-3.
  std::optional<std::array<glm::vec2, 4>> cornerUvs;
  // x, y, width, height: the texture part the quad may sample, 0..1. Filtering reads no texel
  // outside it, so that the parts of a 9-sliced picture do not bleed into one another.
  glm::vec4 uvBounds{0, 0, 1, 1};
};

// What the UI drawing gets from the renderer once per frame, after the cameras drew. Quads are
// blended over the picture in call order (an implementation may batch them, keeping that order).
class UiDrawContext {
 public:
  virtual ~UiDrawContext() = default;
  virtual glm::ivec2 screenSize() const = 0;  // pixels
  virtual void drawQuad(const UiQuad& quad) = 0;
  // A sprite's picture, decoded once (a magenta placeholder, with one error line, when it
  // cannot be read).
  virtual UiTexture spriteTexture(const Sprite& sprite) = 0;
  // The picture of a render target; id 0 for an unknown name.
  virtual UiTexture renderTargetTexture(std::string_view name) = 0;
  // Creates or replaces the texture kept under `key` (text the UI rendered, for example), from
  // RGBA pixels with the top row first.
  virtual UiTexture updateTexture(std::string_view key, int width, int height, std::span<const std::uint8_t> rgba) = 0;
};

using UiHook = std::function<void(World&, UiDrawContext&)>;

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void render(World& world) = 0;
  // Writes the last drawn frame to a PNG file; false, with an error line, when that fails.
  virtual bool capture(const std::filesystem::path& path) = 0;
  void setUiHook(UiHook hook) { uiHook_ = std::move(hook); }

 protected:
  const UiHook& uiHook() const { return uiHook_; }

 private:
  UiHook uiHook_;
};

class NullRenderer final : public Renderer {
 public:
  void render(World&) override {}
  bool capture(const std::filesystem::path& path) override;
};

}  // namespace engine
