/*
 * Checks the meshes that primitiveMesh returns against a table of expected shapes. Each row of the
 * table gives the bounds and, for some shapes, exact vertex and index counts, and the tests loop
 * over it with the shape's name in their failure messages. They look at size, normals, picture
 * coordinates and triangles in turn. The last test needs the meshes to be kept between calls,
 * since it compares their addresses.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/render/primitive_mesh.h"

namespace engine {
namespace {

struct Shape {
  Primitive primitive;
  glm::vec3 lowest, highest;              // bounds of the vertex positions
  // An empty optional skips the count check, so the round shapes are held to their bounds but may
  // be divided more or less finely.
  std::optional<std::size_t> vertices, indices;
  bool solid;                             // closed around the origin: normals point away from it
};

// The cube has 6 faces of 4 corners, 24 vertices, since corners are not shared between faces with
// different normals; 6 faces x 2 triangles x 3 gives 36 indices. The plane's 121 vertices fit an
// 11 x 11 grid, whose 10 x 10 cells x 2 triangles x 3 give 600.
const Shape kShapes[] = {
    {Primitive::Cube, glm::vec3(-0.5f), glm::vec3(0.5f), 24, 36, true},
    {Primitive::Plane, {-5, 0, -5}, {5, 0, 5}, 121, 600, false},
    {Primitive::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, 4, 6, false},
    {Primitive::Sphere, glm::vec3(-0.5f), glm::vec3(0.5f), std::nullopt, std::nullopt, true},
    {Primitive::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, std::nullopt, std::nullopt, true},
    {Primitive::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, std::nullopt, std::nullopt, true},
};

// Uses the enum's value as an index, so the names must stand in the order of the enumerators.
std::string nameOf(Primitive primitive) {
  return std::string(EnumNames<Primitive>::names[static_cast<std::size_t>(primitive)]);
}

TEST(RenderMesh, CountsAndBoundsMatchTheUsualUnitShapes) {
  for (const Shape& shape : kShapes) {
    const Mesh& mesh = primitiveMesh(shape.primitive);
    const std::string name = nameOf(shape.primitive);
    if (shape.vertices) {
      EXPECT_EQ(mesh.vertices.size(), *shape.vertices) << name;
    }
    if (shape.indices) {
      EXPECT_EQ(mesh.indices.size(), *shape.indices) << name;
    }
    // An empty mesh would leave the start values of the bounds below untouched and give a
    // confusing failure.
    ASSERT_FALSE(mesh.vertices.empty()) << name;
    // Starts with the bounds inside out, so the first vertex replaces both.
    glm::vec3 lowest(1e9f), highest(-1e9f);
    for (const MeshVertex& vertex : mesh.vertices) {
      lowest = glm::min(lowest, vertex.position);
      highest = glm::max(highest, vertex.position);
    }
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(lowest[axis], shape.lowest[axis], 1e-5f) << name << " axis " << axis;
      EXPECT_NEAR(highest[axis], shape.highest[axis], 1e-5f) << name << " axis " << axis;
    }
  }
}

TEST(RenderMesh, VerticesHaveUnitNormalsAndPictureCoordinates) {
  for (const Shape& shape : kShapes) {
    const std::string name = nameOf(shape.primitive);
    for (const MeshVertex& vertex : primitiveMesh(shape.primitive).vertices) {
      ASSERT_NEAR(glm::length(vertex.normal), 1, 1e-5f) << name;
      ASSERT_TRUE(vertex.uv.x >= 0 && vertex.uv.x <= 1 && vertex.uv.y >= 0 && vertex.uv.y <= 1) << name;
      if (shape.solid) {
        // This holds only for shapes around the origin: the quad lies at z = 0 and faces -Z, so
        // its dot product is 0.
        ASSERT_GT(glm::dot(vertex.normal, vertex.position), 0) << name << ": normal points inwards";
      }
    }
  }
  EXPECT_EQ(primitiveMesh(Primitive::Quad).vertices[0].normal, glm::vec3(0, 0, -1)) << "the quad faces -Z";
  EXPECT_EQ(primitiveMesh(Primitive::Plane).vertices[0].normal, glm::vec3(0, 1, 0)) << "the plane faces up";
  // Bounds alone would also accept a cube, so each vertex must lie at the radius of 0.5.
  for (const MeshVertex& vertex : primitiveMesh(Primitive::Sphere).vertices)
    ASSERT_NEAR(glm::length(vertex.position), 0.5f, 1e-5f);
}

TEST(RenderMesh, TrianglesAreWholeAndRunClockwiseSeenFromTheirFront) {
  for (const Shape& shape : kShapes) {
    const Mesh& mesh = primitiveMesh(shape.primitive);
    const std::string name = nameOf(shape.primitive);
    // Checked before the loop, which reads three indices at a time and would run past the end on a
    // remainder.
    ASSERT_EQ(mesh.indices.size() % 3, 0u) << name;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
      // Stops the test before an index that is too large is used to read the vertices below.
      ASSERT_LT(std::max({mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]}), mesh.vertices.size()) << name;
      const MeshVertex& a = mesh.vertices[mesh.indices[i]];
      const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
      const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
      glm::vec3 cross = glm::cross(b.position - a.position, c.position - a.position);
      ASSERT_GT(glm::length(cross), 1e-7f) << name << ": triangle " << i / 3 << " has no area";
      // Left-handed view: the cross product of a front-facing triangle points inwards.
      ASSERT_LT(glm::dot(cross, a.normal + b.normal + c.normal), 0) << name << ": triangle " << i / 3;
    }
  }
}

TEST(RenderMesh, EachShapeIsMadeOnce) {
  // Compares addresses, not contents: a second call must give the very same mesh.
  for (const Shape& shape : kShapes) EXPECT_EQ(&primitiveMesh(shape.primitive), &primitiveMesh(shape.primitive));
  EXPECT_NE(&primitiveMesh(Primitive::Cube), &primitiveMesh(Primitive::Quad));
}

}  // namespace
}  // namespace engine
