/*
 * Sets up the shared shader state once per camera, then draws opaque items as they come and
 * translucent ones afterwards in sorted order. Per-item values are set in drawItem, so whatever is
 * set before the loop must hold for the whole list.
 */
#include "engine/render/gl_mesh_pass.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl_meshes.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/gl_textures.h"

namespace engine {

bool GlMeshPass::build(std::string& error) {
  // Uniform locations exist only in a linked program, so they are looked up after the build.
  if (!program_.build(shaders::kMeshVertex, shaders::kMeshFragment, error)) return false;
  modelViewProjection_ = program_.uniform("uModelViewProjection");
  normalMatrix_ = program_.uniform("uNormalMatrix");
  color_ = program_.uniform("uColor");
  unlit_ = program_.uniform("uUnlit");
  toLight_ = program_.uniform("uToLight");
  lightColor_ = program_.uniform("uLightColor");
  ambient_ = program_.uniform("uAmbient");
  texture_ = program_.uniform("uTexture");
  return true;
}

void GlMeshPass::draw(const std::vector<DrawItem>& items, const glm::mat4& viewProjection, const glm::vec3& eye,
                      const Lighting& lighting) {
  gl_.UseProgram(program_.id());
  gl_.Uniform3fv(toLight_, 1, glm::value_ptr(lighting.toLight));
  gl_.Uniform3fv(lightColor_, 1, glm::value_ptr(lighting.lightColor));
  gl_.Uniform3fv(ambient_, 1, glm::value_ptr(lighting.ambient));
  // The sampler reads texture unit 0, the unit made active next and used by drawItem's
  // BindTexture.
  gl_.Uniform1i(texture_, 0);
  gl_.ActiveTexture(GL_TEXTURE0);
  gl_.Enable(GL_DEPTH_TEST);
  gl_.DepthFunc(GL_LEQUAL);
  gl_.Enable(GL_CULL_FACE);
  gl_.CullFace(GL_BACK);
  gl_.Disable(GL_BLEND);
  gl_.DepthMask(GL_TRUE);

  // Points into the caller's list, which stays unchanged during the call.
  std::vector<const DrawItem*> translucent;
  for (const DrawItem& item : items) {
    if (item.translucent) translucent.push_back(&item);
    else drawItem(item, viewProjection);
  }
  if (translucent.empty()) return;
  // Column 3 of the model matrix is its translation, so the distance is to the item's origin, not
  // to its nearest surface.
  auto distance = [&](const DrawItem* item) { return glm::distance(glm::vec3(item->model[3]), eye); };
  // Farther items come first: distances 2, 5, 5 become 5, 5, 2, and the two equal ones keep their
  // list order from frame to frame.
  std::stable_sort(translucent.begin(), translucent.end(),
                   [&](const DrawItem* a, const DrawItem* b) { return distance(a) > distance(b); });
  gl_.Enable(GL_BLEND);
  gl_.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Translucent items are still hidden by opaque ones but do not hide each other.
  gl_.DepthMask(GL_FALSE);
  for (const DrawItem* item : translucent) drawItem(*item, viewProjection);
  gl_.DepthMask(GL_TRUE);
  gl_.Disable(GL_BLEND);
}

void GlMeshPass::drawItem(const DrawItem& item, const glm::mat4& viewProjection) {
  glm::mat4 modelViewProjection = viewProjection * item.model;
  gl_.UniformMatrix4fv(modelViewProjection_, 1, GL_FALSE, glm::value_ptr(modelViewProjection));
  gl_.UniformMatrix3fv(normalMatrix_, 1, GL_FALSE, glm::value_ptr(item.normalMatrix));
  gl_.Uniform4fv(color_, 1, glm::value_ptr(item.color));
  gl_.Uniform1i(unlit_, item.unlit ? 1 : 0);
  gl_.BindTexture(GL_TEXTURE_2D, item.texture->id);
  // Front faces run counter-clockwise on screen once the view has turned the engine's
  // left-handed world into OpenGL's right-handed eye space; a mirrored model reverses that.
  gl_.FrontFace(item.mirrored ? GL_CW : GL_CCW);
  // The vertex array brings its own index buffer, so the null pointer below means offset 0 in that
  // buffer.
  gl_.BindVertexArray(item.mesh->vertexArray);
  gl_.DrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
}

}  // namespace engine
