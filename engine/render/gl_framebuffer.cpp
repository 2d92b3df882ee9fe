/*
 * Creates and frees the texture, depth buffer and framebuffer as one set. A size change discards
 * the old set and its contents, and a failed creation leaves the object empty, so callers can test
 * for framebuffer 0.
 */
#include "engine/render/gl_framebuffer.h"

namespace engine {

void GlFramebuffer::release() {
  if (framebuffer_) gl_.DeleteFramebuffers(1, &framebuffer_);
  if (color_) gl_.DeleteTextures(1, &color_);
  if (depth_) gl_.DeleteRenderbuffers(1, &depth_);
  framebuffer_ = color_ = depth_ = 0;
  size_ = glm::ivec2(0);
}

bool GlFramebuffer::resize(glm::ivec2 size) {
  // The handle is tested too, so an emptied object is built even if the size matches; a failed
  // size is tried again on the next call.
  if (size == size_ && framebuffer_) return true;
  release();
  gl_.GenTextures(1, &color_);
  gl_.BindTexture(GL_TEXTURE_2D, color_);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter expects mipmaps, and a texture with only level 0 would then be
  // incomplete.
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl_.GenRenderbuffers(1, &depth_);
  gl_.BindRenderbuffer(GL_RENDERBUFFER, depth_);
  gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  gl_.GenFramebuffers(1, &framebuffer_);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  bool complete = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    release();
    return false;
  }
  size_ = size;
  return true;
}

}  // namespace engine
