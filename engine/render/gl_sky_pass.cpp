/*
 * Draws the sky gradient with one triangle whose vertices carry no attributes, leaving their
 * positions to the shader. build() must succeed first, with a GL context current: it links the
 * program and looks up the uniform locations that draw() fills from the camera's pose and the
 * sky's three colours.
 */
#include "engine/render/gl_sky_pass.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/camera.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/render_settings.h"

namespace engine {
namespace {


}  // namespace

GlSkyPass::~GlSkyPass() {
  if (emptyVertexArray_) gl_.DeleteVertexArrays(1, &emptyVertexArray_);
}

bool GlSkyPass::build(std::string& error) {
  if (!program_.build(shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
  gl_.GenVertexArrays(1, &emptyVertexArray_);
  forward_ = program_.uniform("uForward");
  right_ = program_.uniform("uRight");
  up_ = program_.uniform("uUp");
  top_ = program_.uniform("uTop");
  horizon_ = program_.uniform("uHorizon");
  bottom_ = program_.uniform("uBottom");
  return true;
}

void GlSkyPass::draw(const Camera& camera, const SkyMaterial& sky) {
  glm::vec2 halfExtent = camera.halfExtentAtUnitDistance();
  const Transform& pose = camera.transform();
  // Scaling by the half extents makes forward + right point through the middle of the picture's
  // right edge; a half extent of 1 puts that 45 degrees off forward.
  glm::vec3 forward = pose.forward(), right = pose.right() * halfExtent.x, up = pose.up() * halfExtent.y;
  glm::vec4 top = toVec4(sky.topColor), horizon = toVec4(sky.horizonColor), bottom = toVec4(sky.bottomColor);

  gl_.UseProgram(program_.id());
  gl_.Uniform3fv(forward_, 1, glm::value_ptr(forward));
  gl_.Uniform3fv(right_, 1, glm::value_ptr(right));
  gl_.Uniform3fv(up_, 1, glm::value_ptr(up));
  gl_.Uniform4fv(top_, 1, glm::value_ptr(top));
  gl_.Uniform4fv(horizon_, 1, glm::value_ptr(horizon));
  gl_.Uniform4fv(bottom_, 1, glm::value_ptr(bottom));
  gl_.Disable(GL_DEPTH_TEST);
  gl_.Disable(GL_BLEND);
  gl_.Disable(GL_CULL_FACE);
  gl_.DepthMask(GL_FALSE);
  gl_.BindVertexArray(emptyVertexArray_);
  gl_.DrawArrays(GL_TRIANGLES, 0, 3);
  // Put back because a depth mask left off would also stop later depth clears.
  gl_.DepthMask(GL_TRUE);
}

}  // namespace engine
