#pragma once
// GPU copies of the built-in meshes, uploaded on first use. Vertex attributes: 0 position,
// 1 normal, 2 texture coordinate.
#include <array>

#include "engine/render/gl_api.h"
#include "engine/render/primitive_mesh.h"

namespace engine {

struct GlMesh {
  GLuint vertexArray = 0, vertices = 0, indices = 0;
  GLsizei indexCount = 0;
};

class GlMeshes {
 public:
  explicit GlMeshes(const GlApi& gl) : gl_(gl) {}
  ~GlMeshes();
  GlMeshes(const GlMeshes&) = delete;
  GlMeshes& operator=(const GlMeshes&) = delete;

  const GlMesh& get(Primitive shape);

 private:
  GlMesh upload(const Mesh& mesh);

  const GlApi& gl_;
  std::array<GlMesh, EnumNames<Primitive>::names.size()> meshes_{};
};

}  // namespace engine
