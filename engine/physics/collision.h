#pragma once
// What the contact hooks (Component::OnCollisionEnter / OnCollisionExit) are told.
#include <vector>

#include <glm/glm.hpp>

#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

struct ContactPoint {
  glm::vec3 point{0};   // world, metres: midway between the two surfaces
  glm::vec3 normal{0};  // world unit vector from the other collider towards this one
  float separation = 0;  // metres between the surfaces; negative while they overlap
};

struct Collision {
  Ref<Collider> collider;    // the other collider
  Ref<Rigidbody> rigidbody;  // the other's body; empty when it is static
  std::vector<ContactPoint> contacts;  // empty on exit
  // The other's velocity minus this one's at the start of the step, m/s: a ball falling onto
  // the ground at 5 m/s sees (0, 5, 0).
  glm::vec3 relativeVelocity{0};
};

}  // namespace engine
