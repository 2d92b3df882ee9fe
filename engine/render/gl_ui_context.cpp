/*
 * Collects UI quads as plain vertices and sends them to OpenGL whenever the texture changes, a
 * keyed texture is about to be updated, or the frame ends. build() must succeed once before the
 * first frame; each frame then runs begin(), any number of draws and end(). Between begin() and
 * end() the code relies on the program, blending and buffer bindings that begin() set, so other
 * drawing in between would disturb it.
 */
#include "engine/render/gl_ui_context.h"

#include <cstddef>

#include "engine/render/gl_shaders.h"
#include "engine/render/gl_textures.h"
#include "engine/resources.h"

namespace engine {
namespace {

using Vertex = GlUiContext::Vertex;

UiTexture toUi(const GlTexture& texture) { return {texture.id, texture.width, texture.height}; }

// The part `bounds` (x, y, width, height) of a texture of `size` texels, shrunk by half a texel
// on each side so that linear filtering reads nothing outside it; a part thinner than a texel
// shrinks to its middle line.
glm::vec4 sampledRange(const glm::vec4& bounds, glm::ivec2 size) {
  // A texture 4 texels wide has a half texel of 0.125, so bounds 0..1 become 0.125..0.875. A size
  // of 0, as in a quad without a texture, counts as 1 and gives 0.5..0.5.
  const glm::vec2 halfTexel = 0.5f / glm::vec2(glm::max(size, glm::ivec2(1)));
  glm::vec2 lo = glm::vec2(bounds.x, bounds.y) + halfTexel;
  glm::vec2 hi = glm::vec2(bounds.x + bounds.z, bounds.y + bounds.w) - halfTexel;
  const glm::vec2 middle = (glm::vec2(bounds.x, bounds.y) + glm::vec2(bounds.x + bounds.z, bounds.y + bounds.w)) / 2.0f;
  // For a part from 0 to 0.1 of those 4 texels, lo is 0.125 and hi is -0.025; lo becomes the
  // middle, 0.05, and the next line lifts hi to the same value.
  lo = glm::mix(lo, middle, glm::greaterThan(lo, hi));
  hi = glm::max(lo, hi);
  return {lo, hi};
}

void setAttribute(const GlApi& gl, GLuint index, GLint components, std::size_t offset) {
  gl.EnableVertexAttribArray(index);
  // With a buffer bound, OpenGL takes the pointer argument as a byte offset into that buffer.
  gl.VertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offset));
}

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
  texture_ = program_.uniform("uTexture");
  gl_.GenVertexArrays(1, &vertexArray_);
  gl_.BindVertexArray(vertexArray_);
  gl_.GenBuffers(1, &vertices_);
  // Must come before the attributes: each one records the buffer bound at that moment. flush()
  // refills this same buffer, so the recorded layout stays valid.
  gl_.BindBuffer(GL_ARRAY_BUFFER, vertices_);
  setAttribute(gl_, 0, 2, offsetof(Vertex, position));
  setAttribute(gl_, 1, 2, offsetof(Vertex, uv));
  setAttribute(gl_, 2, 4, offsetof(Vertex, uvBounds));
  setAttribute(gl_, 3, 4, offsetof(Vertex, color));
  gl_.BindVertexArray(0);
  return true;
}

void GlUiContext::begin(glm::ivec2 size, Resources& resources) {
  size_ = size;
  resources_ = &resources;
  batch_.clear();
  gl_.UseProgram(program_.id());
  gl_.Uniform2f(screenSize_, float(size.x), float(size.y));
  gl_.Uniform1i(texture_, 0);
  gl_.ActiveTexture(GL_TEXTURE0);
  gl_.Disable(GL_DEPTH_TEST);
  gl_.Disable(GL_CULL_FACE);
  gl_.Enable(GL_BLEND);
  gl_.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl_.BindVertexArray(vertexArray_);
  // The vertex array does not restore this binding, and the BufferData call in flush() depends on
  // it.
  gl_.BindBuffer(GL_ARRAY_BUFFER, vertices_);
}

void GlUiContext::end() { flush(); }

void GlUiContext::drawQuad(const UiQuad& quad) {
  const GLuint texture = quad.texture.id ? quad.texture.id : textures_.white().id;
  // The older quads are drawn with their own texture before batchTexture_ changes, which also
  // keeps the call order on screen.
  if (texture != batchTexture_) flush();
  batchTexture_ = texture;
  const glm::vec4& r = quad.uvRect;
  const std::array<glm::vec2, 4> uvs =
      quad.cornerUvs.value_or(std::array<glm::vec2, 4>{{{r.x, r.y}, {r.x + r.z, r.y}, {r.x + r.z, r.y + r.w}, {r.x, r.y + r.w}}});
  const glm::vec4 bounds = sampledRange(quad.uvBounds, {quad.texture.width, quad.texture.height});
  const glm::vec4 color(quad.color.r, quad.color.g, quad.color.b, quad.color.a);
  // Corners run round the quad, so triangles 0-1-2 and 0-2-3 share the diagonal from 0 to 2.
  for (std::size_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) batch_.push_back({quad.corners[corner], uvs[corner], bounds, color});
}

void GlUiContext::flush() {
  if (batch_.empty()) return;
  // Bound anew at each flush, since texture uploads between draws change the binding.
  gl_.BindTexture(GL_TEXTURE_2D, batchTexture_);
  gl_.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch_.size() * sizeof(Vertex)), batch_.data(), GL_STREAM_DRAW);
  gl_.DrawArrays(GL_TRIANGLES, 0, GLsizei(batch_.size()));
  batch_.clear();
}

UiTexture GlUiContext::spriteTexture(const Sprite& sprite) {
  if (sprite.pixels) return toUi(textures_.pixels(sprite.pixels));
  // resources_ is null until begin() has run, so sprites loaded by path need a frame to have
  // begun.
  return toUi(textures_.picture(resources_->fullPath(sprite.path)));
}

UiTexture GlUiContext::updateTexture(std::string_view key, int width, int height, std::span<const std::uint8_t> rgba) {
  flush();  // batched quads may show the texture's old picture
  return toUi(textures_.update(key, width, height, rgba));
}

}  // namespace engine
