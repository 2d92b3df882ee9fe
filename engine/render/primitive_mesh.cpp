#include "engine/render/primitive_mesh.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr int kSegments = 24;  // around the round shapes
constexpr float kPi = std::numbers::pi_v<float>;

std::uint32_t nextIndex(const Mesh& mesh) { return static_cast<std::uint32_t>(mesh.vertices.size()); }

void addTriangle(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// A flat grid facing `normal`, `up` being the picture's up as seen from the front. Its right is
// normal x up, which is the viewer's right in the engine's left-handed view.
void addGrid(Mesh& mesh, glm::vec3 center, glm::vec3 normal, glm::vec3 up, float width, float height, int cells) {
  const glm::vec3 right = glm::cross(normal, up);
  const std::uint32_t first = nextIndex(mesh);
  for (int row = 0; row <= cells; ++row) {
    for (int column = 0; column <= cells; ++column) {
      glm::vec2 uv(float(column) / float(cells), float(row) / float(cells));
      glm::vec3 position = center + right * (uv.x - 0.5f) * width + up * (uv.y - 0.5f) * height;
      mesh.vertices.push_back({position, normal, uv});
    }
  }
  const auto at = [&](int row, int column) { return first + std::uint32_t(row * (cells + 1) + column); };
  for (int row = 0; row < cells; ++row) {
    for (int column = 0; column < cells; ++column) {
      addTriangle(mesh, at(row, column), at(row, column + 1), at(row + 1, column + 1));
      addTriangle(mesh, at(row, column), at(row + 1, column + 1), at(row + 1, column));
    }
  }
}

// One circle of a shape of revolution around Y, listed from the top down.
struct Ring {
  float radius = 0;
  float y = 0;
  glm::vec2 normal{1, 0};  // (outward, up) in the profile plane
  float v = 0;             // texture row
};

glm::vec3 around(float radius, float y, float angle) { return {radius * std::cos(angle), y, radius * std::sin(angle)}; }

void addRevolution(Mesh& mesh, const std::vector<Ring>& rings) {
  const std::uint32_t first = nextIndex(mesh);
  for (const Ring& ring : rings) {
    for (int segment = 0; segment <= kSegments; ++segment) {
      float u = float(segment) / float(kSegments);
      float angle = 2 * kPi * u;
      glm::vec3 normal = glm::normalize(around(ring.normal.x, ring.normal.y, angle));
      mesh.vertices.push_back({around(ring.radius, ring.y, angle), normal, {u, ring.v}});
    }
  }
  const auto at = [&](std::size_t ring, int segment) { return first + std::uint32_t(ring * (kSegments + 1) + static_cast<std::size_t>(segment)); };
  for (std::size_t ring = 0; ring + 1 < rings.size(); ++ring) {
    for (int segment = 0; segment < kSegments; ++segment) {
      // Lower-left, lower-right, upper-right, upper-left as seen from outside; a pole's
      // triangle of zero area is left out.
      std::uint32_t ll = at(ring + 1, segment), lr = at(ring + 1, segment + 1);
      std::uint32_t ur = at(ring, segment + 1), ul = at(ring, segment);
      if (rings[ring + 1].radius > 0) addTriangle(mesh, ll, lr, ur);
      if (rings[ring].radius > 0) addTriangle(mesh, ll, ur, ul);
    }
  }
}

// A flat disc at height y facing up (+Y) or down.
void addCap(Mesh& mesh, float radius, float y, bool facingUp) {
  const glm::vec3 normal(0, facingUp ? 1.0f : -1.0f, 0);
  const std::uint32_t center = nextIndex(mesh);
  mesh.vertices.push_back({{0, y, 0}, normal, {0.5f, 0.5f}});
  for (int segment = 0; segment <= kSegments; ++segment) {
    float angle = 2 * kPi * float(segment) / float(kSegments);
    glm::vec2 uv(0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle));
    mesh.vertices.push_back({around(radius, y, angle), normal, uv});
  }
  for (std::uint32_t segment = 0; segment < kSegments; ++segment) {
    std::uint32_t a = center + 1 + segment, b = a + 1;
    if (facingUp) addTriangle(mesh, center, a, b);
    else addTriangle(mesh, center, b, a);
  }
}

// Rings of a half or whole sphere of radius 0.5 centred at height centerY, from polar angle
// `from` to `to` (0 = top), texture rows mapped from the height over [-1, 1] of `span`.
void addSphereRings(std::vector<Ring>& rings, float centerY, float from, float to, int steps, float span) {
  for (int step = 0; step <= steps; ++step) {
    float polar = from + (to - from) * float(step) / float(steps);
    float radius = 0.5f * std::sin(polar);
    if (std::abs(radius) < 1e-6f) radius = 0;
    float y = centerY + 0.5f * std::cos(polar);
    rings.push_back({radius, y, {std::sin(polar), std::cos(polar)}, 0.5f + y / (2 * span)});
  }
}

Mesh makeCube() {
  Mesh mesh;
  const glm::vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  const glm::vec3 faces[6][2] = {{x, y}, {-x, y}, {z, y}, {-z, y}, {y, z}, {-y, -z}};  // normal, up
  for (const auto& face : faces) addGrid(mesh, face[0] * 0.5f, face[0], face[1], 1, 1, 1);
  return mesh;
}

Mesh makePlane() {
  Mesh mesh;
  addGrid(mesh, glm::vec3(0), {0, 1, 0}, {0, 0, 1}, 10, 10, 10);
  return mesh;
}

Mesh makeQuad() {
  Mesh mesh;
  addGrid(mesh, glm::vec3(0), {0, 0, -1}, {0, 1, 0}, 1, 1, 1);
  return mesh;
}

Mesh makeSphere() {
  std::vector<Ring> rings;
  addSphereRings(rings, 0, 0, kPi, 16, 0.5f);
  Mesh mesh;
  addRevolution(mesh, rings);
  return mesh;
}

Mesh makeCylinder() {
  Mesh mesh;
  addRevolution(mesh, {{0.5f, 1, {1, 0}, 1}, {0.5f, -1, {1, 0}, 0}});
  addCap(mesh, 0.5f, 1, true);
  addCap(mesh, 0.5f, -1, false);
  return mesh;
}

Mesh makeCapsule() {
  std::vector<Ring> rings;
  addSphereRings(rings, 0.5f, 0, kPi / 2, 8, 1);
  addSphereRings(rings, -0.5f, kPi / 2, kPi, 8, 1);
  Mesh mesh;
  addRevolution(mesh, rings);
  return mesh;
}

}  // namespace

const Mesh& primitiveMesh(Primitive shape) {
  static const std::array<Mesh, EnumNames<Primitive>::names.size()> meshes = {
      makeCube(), makePlane(), makeCylinder(), makeSphere(), makeQuad(), makeCapsule()};
  return meshes[static_cast<std::size_t>(shape)];
}

}  // namespace engine
