#pragma once
// Draws the frame's meshes for one camera: opaque ones first, then see-through ones from far to
// near with blending and without depth writes.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/gl_api.h"
#include "engine/render/gl_program.h"

namespace engine {

struct GlMesh;
struct GlTexture;

// One mesh renderer's draw, gathered once per frame and shared by every camera.
struct DrawItem {
  const GlMesh* mesh = nullptr;
  const GlTexture* texture = nullptr;  // never null: white for a plain colour
  glm::mat4 model{1};
  glm::mat3 normalMatrix{1};
  glm::vec4 color{1};
  bool unlit = false;
  bool mirrored = false;  // an odd number of negative scales turns its triangles around
  bool translucent = false;
};

struct Lighting {
  glm::vec3 toLight{0, 1, 0};  // unit vector towards the light
  glm::vec3 lightColor{0};     // colour times intensity; black without a light
  glm::vec3 ambient{0};
};

class GlMeshPass {
 public:
  explicit GlMeshPass(const GlApi& gl) : gl_(gl), program_(gl) {}
  bool build(std::string& error);
  void draw(const std::vector<DrawItem>& items, const glm::mat4& viewProjection, const glm::vec3& eye,
            const Lighting& lighting);

 private:
  void drawItem(const DrawItem& item, const glm::mat4& viewProjection);

  const GlApi& gl_;
  GlProgram program_;
  GLint modelViewProjection_ = -1, normalMatrix_ = -1, color_ = -1, unlit_ = -1;
  GLint toLight_ = -1, lightColor_ = -1, ambient_ = -1, texture_ = -1;
};

}  // namespace engine
