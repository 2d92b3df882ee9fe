#include "engine/render/gl_ui_context.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl_shaders.h"
#include "engine/render/gl_textures.h"
#include "engine/resources.h"

namespace engine {
namespace {

struct UiVertex {
  glm::vec2 position;
  glm::vec2 uv;
};

UiTexture toUi(const GlTexture& texture) { return {texture.id, texture.width, texture.height}; }

}  // namespace

GlUiContext::GlUiContext(const GlApi& gl, GlTextures& textures, TargetLookup targets)
    : gl_(gl), textures_(textures), targets_(std::move(targets)), program_(gl) {}

GlUiContext::~GlUiContext() {
  if (vertices_) gl_.DeleteBuffers(1, &vertices_);
  if (vertexArray_) gl_.DeleteVertexArrays(1, &vertexArray_);
}

bool GlUiContext::build(std::string& error) {
  if (!program_.build(shaders::kUiVertex, shaders::kUiFragment, error)) return false;
  screenSize_ = program_.uniform("uScreenSize");
  color_ = program_.uniform("uColor");
  texture_ = program_.uniform("uTexture");
  gl_.GenVertexArrays(1, &vertexArray_);
  gl_.BindVertexArray(vertexArray_);
  gl_.GenBuffers(1, &vertices_);
  gl_.BindBuffer(GL_ARRAY_BUFFER, vertices_);
  gl_.BufferData(GL_ARRAY_BUFFER, 4 * sizeof(UiVertex), nullptr, GL_DYNAMIC_DRAW);
  gl_.EnableVertexAttribArray(0);
  gl_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<const void*>(offsetof(UiVertex, position)));
  gl_.EnableVertexAttribArray(1);
  gl_.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
  gl_.BindVertexArray(0);
  return true;
}

void GlUiContext::begin(glm::ivec2 size, Resources& resources) {
  size_ = size;
  resources_ = &resources;
  gl_.UseProgram(program_.id());
  gl_.Uniform2f(screenSize_, float(size.x), float(size.y));
  gl_.Uniform1i(texture_, 0);
  gl_.ActiveTexture(GL_TEXTURE0);
  gl_.Disable(GL_DEPTH_TEST);
  gl_.Disable(GL_CULL_FACE);
  gl_.Enable(GL_BLEND);
  gl_.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl_.BindVertexArray(vertexArray_);
  gl_.BindBuffer(GL_ARRAY_BUFFER, vertices_);
}

void GlUiContext::drawQuad(const UiQuad& quad) {
  const glm::vec4& uv = quad.uvRect;
  const UiVertex corners[4] = {{quad.corners[0], {uv.x, uv.y}},
                               {quad.corners[1], {uv.x + uv.z, uv.y}},
                               {quad.corners[2], {uv.x + uv.z, uv.y + uv.w}},
                               {quad.corners[3], {uv.x, uv.y + uv.w}}};
  gl_.BufferSubData(GL_ARRAY_BUFFER, 0, sizeof(corners), corners);
  const glm::vec4 color(quad.color.r, quad.color.g, quad.color.b, quad.color.a);
  gl_.Uniform4fv(color_, 1, glm::value_ptr(color));
  gl_.BindTexture(GL_TEXTURE_2D, quad.texture.id ? quad.texture.id : textures_.white().id);
  gl_.DrawArrays(GL_TRIANGLE_FAN, 0, 4);
}

UiTexture GlUiContext::spriteTexture(const Sprite& sprite) {
  return toUi(textures_.picture(resources_->fullPath(sprite.path)));
}

UiTexture GlUiContext::updateTexture(std::string_view key, int width, int height, std::span<const std::uint8_t> rgba) {
  return toUi(textures_.update(key, width, height, rgba));
}

}  // namespace engine
