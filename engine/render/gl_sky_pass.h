#pragma once
// Paints a camera's whole picture with the sky gradient, seen in the camera's direction.
#include <string>

#include "engine/render/gl_api.h"
#include "engine/render/gl_program.h"

namespace engine {

class Camera;
struct SkyMaterial;

class GlSkyPass {
 public:
  explicit GlSkyPass(const GlApi& gl) : gl_(gl), program_(gl) {}
  ~GlSkyPass();
  GlSkyPass(const GlSkyPass&) = delete;
  GlSkyPass& operator=(const GlSkyPass&) = delete;

  bool build(std::string& error);
  void draw(const Camera& camera, const SkyMaterial& sky);

 private:
  const GlApi& gl_;
  GlProgram program_;
  GLuint emptyVertexArray_ = 0;  // the core profile draws nothing without one bound
  GLint forward_ = -1, right_ = -1, up_ = -1, top_ = -1, horizon_ = -1, bottom_ = -1;
};

}  // namespace engine
