#pragma once
// The built-in meshes, generated once per shape on first use. Sizes follow the usual engine
// conventions (world units):
//   Cube      1 x 1 x 1, centred on the origin
//   Plane     10 x 10 on XZ, facing +Y, 10 x 10 squares
//   Quad      1 x 1 on XY, facing -Z (towards a camera that looks along +Z)
//   Sphere    diameter 1
//   Cylinder  diameter 1, height 2 (y from -1 to 1), flat caps
//   Capsule   diameter 1, height 2 including its two half-spheres
// The engine's world is seen left-handed (x right, y up, z forward), so a triangle faces its
// viewer when its corners run clockwise as seen from the front: the cross product
// (b - a) x (c - a) of a front-facing triangle points against its outward normal.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/reflection.h"

namespace engine {

enum class Primitive { Cube, Plane, Cylinder, Sphere, Quad, Capsule };

template <>
struct EnumNames<Primitive> {
  static constexpr std::array names{std::string_view("Cube"), std::string_view("Plane"), std::string_view("Cylinder"),
                                    std::string_view("Sphere"), std::string_view("Quad"), std::string_view("Capsule")};
};

struct MeshVertex {
  glm::vec3 position{0};
  glm::vec3 normal{0, 1, 0};  // unit length, outward
  glm::vec2 uv{0};            // 0..1; (0, 0) is the picture's bottom-left corner
};

struct Mesh {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle
};

// The shared mesh of a shape; lives for the whole process.
const Mesh& primitiveMesh(Primitive shape);

}  // namespace engine
