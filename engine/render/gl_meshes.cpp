/*
 * Uploads a built-in shape the first time it is asked for and hands out the stored copy
 * afterwards. A non-zero vertex array marks a slot as uploaded, both for the lookup and for the
 * cleanup.
 */
#include "engine/render/gl_meshes.h"

#include <cstddef>

namespace engine {

GlMeshes::~GlMeshes() {
  for (GlMesh& mesh : meshes_) {
    if (!mesh.vertexArray) continue;
    gl_.DeleteVertexArrays(1, &mesh.vertexArray);
    gl_.DeleteBuffers(1, &mesh.vertices);
    gl_.DeleteBuffers(1, &mesh.indices);
  }
}

const GlMesh& GlMeshes::get(Primitive shape) {
  // The shape's value is the array index. The array has a fixed size, so returned references stay
  // valid as long as this object.
  GlMesh& mesh = meshes_[static_cast<std::size_t>(shape)];
  if (!mesh.vertexArray) mesh = upload(primitiveMesh(shape));
  return mesh;
}

GlMesh GlMeshes::upload(const Mesh& mesh) {
  GlMesh uploaded;
  uploaded.indexCount = static_cast<GLsizei>(mesh.indices.size());
  gl_.GenVertexArrays(1, &uploaded.vertexArray);
  gl_.BindVertexArray(uploaded.vertexArray);
  gl_.GenBuffers(1, &uploaded.vertices);
  gl_.BindBuffer(GL_ARRAY_BUFFER, uploaded.vertices);
  gl_.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(),
                 GL_STATIC_DRAW);
  gl_.GenBuffers(1, &uploaded.indices);
  // This binding is stored in the bound vertex array, so it must come after BindVertexArray.
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, uploaded.indices);
  gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
  const auto attribute = [&](GLuint location, GLint size, std::size_t offset) {
    gl_.EnableVertexAttribArray(location);
    // Captures the buffer bound to GL_ARRAY_BUFFER; the last argument is a byte offset into it.
    gl_.VertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(offset));
  };
  attribute(0, 3, offsetof(MeshVertex, position));
  attribute(1, 3, offsetof(MeshVertex, normal));
  attribute(2, 2, offsetof(MeshVertex, uv));
  gl_.BindVertexArray(0);
  return uploaded;
}

}  // namespace engine
