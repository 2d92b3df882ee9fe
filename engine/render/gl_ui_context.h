#pragma once
// The OpenGL side of the UI hook: draws quads over the screen picture, blended, in call order.
// Quads are batched: consecutive quads of one texture go to the GPU as one draw call.
#include <functional>
#include <string>
#include <vector>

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
  // Draws what is still batched; the frame's UI is complete after it.
  void end();

  glm::ivec2 screenSize() const override { return size_; }
  void drawQuad(const UiQuad& quad) override;
  UiTexture spriteTexture(const Sprite& sprite) override;
  UiTexture renderTargetTexture(std::string_view name) override { return targets_(name); }
  UiTexture updateTexture(std::string_view key, int width, int height, std::span<const std::uint8_t> rgba) override;

  struct Vertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 uvBounds;  // lowest and highest texture coordinates sampled
    glm::vec4 color;
  };

 private:
  void flush();

  const GlApi& gl_;
  GlTextures& textures_;
  TargetLookup targets_;
  GlProgram program_;
  GLuint vertexArray_ = 0, vertices_ = 0;
  GLint screenSize_ = -1, texture_ = -1;
  glm::ivec2 size_{0};
  Resources* resources_ = nullptr;
  std::vector<Vertex> batch_;  // two triangles a quad, all of batchTexture_
  GLuint batchTexture_ = 0;
};

}  // namespace engine
