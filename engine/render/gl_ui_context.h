#pragma once
// The OpenGL side of the UI hook: draws quads over the screen picture, blended, in call order.
#include <functional>
#include <string>

#include "engine/render/gl_api.h"
#include "engine/render/gl_program.h"
#include "engine/render/renderer.h"

namespace engine {

class GlTextures;
class Resources;

class GlUiContext final : public UiDrawContext {
 public:
  using TargetLookup = std::function<UiTexture(std::string_view name)>;
  GlUiContext(const GlApi& gl, GlTextures& textures, TargetLookup targets);
  ~GlUiContext() override;
  GlUiContext(const GlUiContext&) = delete;
  GlUiContext& operator=(const GlUiContext&) = delete;

  bool build(std::string& error);
  // Sets the drawing state for a frame of the UI over a screen of `size` pixels; sprites are
  // files under `resources`.
  void begin(glm::ivec2 size, Resources& resources);

  glm::ivec2 screenSize() const override { return size_; }
  void drawQuad(const UiQuad& quad) override;
  UiTexture spriteTexture(const Sprite& sprite) override;
  UiTexture renderTargetTexture(std::string_view name) override { return targets_(name); }
  UiTexture updateTexture(std::string_view key, int width, int height, std::span<const std::uint8_t> rgba) override;

 private:
  const GlApi& gl_;
  GlTextures& textures_;
  TargetLookup targets_;
  GlProgram program_;
  GLuint vertexArray_ = 0, vertices_ = 0;
  GLint screenSize_ = -1, color_ = -1, texture_ = -1;
  glm::ivec2 size_{0};
  Resources* resources_ = nullptr;
};

}  // namespace engine
