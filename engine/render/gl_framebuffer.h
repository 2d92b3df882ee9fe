#pragma once
// An offscreen picture: a colour texture plus a depth buffer, bound together as a framebuffer.
// Used for named render targets and for the screen when there is no window.
#include <glm/glm.hpp>

#include "engine/render/gl_api.h"

namespace engine {

class GlFramebuffer {
 public:
  explicit GlFramebuffer(const GlApi& gl) : gl_(gl) {}
  ~GlFramebuffer() { release(); }
  GlFramebuffer(const GlFramebuffer&) = delete;
  GlFramebuffer& operator=(const GlFramebuffer&) = delete;

  // (Re)creates the buffers when the size changed; false when the driver refuses the buffers.
  bool resize(glm::ivec2 size);
  glm::ivec2 size() const { return size_; }
  GLuint framebuffer() const { return framebuffer_; }
  GLuint colorTexture() const { return color_; }

 private:
  void release();

  const GlApi& gl_;
  glm::ivec2 size_{0};
  GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
};

}  // namespace engine
