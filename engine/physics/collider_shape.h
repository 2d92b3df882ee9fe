#pragma once
// Internal to engine/physics: Bullet shapes made from a collider's shape and its node's scale.
#include <memory>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

#include "engine/physics/collider.h"

namespace engine {

// `scale` is the node's world scale; its absolute values apply.
std::unique_ptr<btCollisionShape> makeBulletShape(const ColliderShape& shape, const glm::vec3& scale);

}  // namespace engine
