#include "engine/physics/collider_shape.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_math.h"

namespace engine {

namespace {

// Bullet keeps a margin inside box and capsule surfaces; it must stay well below the shape's
// smallest extent, or thin shapes collide as if thicker than they are.
constexpr float kDefaultMargin = 0.04f;
constexpr float kSmallestExtent = 1e-4f;  // metres; degenerate sizes are raised to this

float largest(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

std::unique_ptr<btCollisionShape> makeBox(const glm::vec3& size, const glm::vec3& scale) {
  glm::vec3 half = glm::max(glm::abs(size * scale) * 0.5f, glm::vec3(kSmallestExtent));
  auto box = std::make_unique<btBoxShape>(toBullet(half));
  box->setMargin(std::min(kDefaultMargin, 0.25f * std::min({half.x, half.y, half.z})));
  return box;
}

std::unique_ptr<btCollisionShape> makeCapsule(const ColliderShape& shape, const glm::vec3& scale) {
  glm::vec3 s = glm::abs(scale);
  float axisScale = 0;
  float radiusScale = 0;
  switch (shape.direction) {
    case CapsuleDirection::X: axisScale = s.x; radiusScale = largest(s.y, s.z); break;
    case CapsuleDirection::Y: axisScale = s.y; radiusScale = largest(s.x, s.z); break;
    case CapsuleDirection::Z: axisScale = s.z; radiusScale = largest(s.x, s.y); break;
  }
  float radius = std::max(std::abs(shape.radius) * radiusScale, kSmallestExtent);
  // Bullet measures the straight part between the caps.
  float straight = std::max(std::abs(shape.height) * axisScale - 2 * radius, 0.0f);
  switch (shape.direction) {
    case CapsuleDirection::X: return std::make_unique<btCapsuleShapeX>(radius, straight);
    case CapsuleDirection::Y: return std::make_unique<btCapsuleShape>(radius, straight);
    case CapsuleDirection::Z: return std::make_unique<btCapsuleShapeZ>(radius, straight);
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<btCollisionShape> makeBulletShape(const ColliderShape& shape, const glm::vec3& scale) {
  switch (shape.kind) {
    case ColliderShape::Kind::Box: return makeBox(shape.size, scale);
    case ColliderShape::Kind::Sphere: {
      float s = std::max(largest(scale.x, scale.y), std::abs(scale.z));
      return std::make_unique<btSphereShape>(std::max(std::abs(shape.radius) * s, kSmallestExtent));
    }
    case ColliderShape::Kind::Capsule: return makeCapsule(shape, scale);
  }
  return nullptr;
}

}  // namespace engine
