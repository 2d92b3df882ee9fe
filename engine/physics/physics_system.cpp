/*
 * Hands the bodies and colliders already enabled in the world to a PhysicsScene, then at each
 * fixed step runs the scene before the ContactTracker looks at it. Bodies enabled later find the
 * scene through current().
 */
#include "engine/physics/physics_system.h"

#include <cassert>

#include "engine/physics/collider.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigidbody.h"

namespace engine {

PhysicsSystem* PhysicsSystem::current_ = nullptr;

PhysicsSystem::PhysicsSystem(World& world)
    : world_(world), scene_(std::make_unique<PhysicsScene>()), contacts_(std::make_unique<ContactTracker>()) {
  assert(!current_ && "one physics system at a time");
  current_ = this;
  world_.addSystem(this);
  for (Rigidbody* body : world_.findObjectsOfType<Rigidbody>())
    if (body->isActiveAndEnabled()) scene_->added(*body);
  for (Collider* collider : world_.findObjectsOfType<Collider>())
    if (collider->isActiveAndEnabled()) scene_->added(*collider);
}

PhysicsSystem::~PhysicsSystem() {
  // Leaves the world's list before the scene and tracker are destroyed, since fixedStep() uses
  // both.
  world_.removeSystem(this);
  current_ = nullptr;
}

PhysicsSystem* PhysicsSystem::current() { return current_; }

void PhysicsSystem::fixedStep(float seconds) {
  scene_->step(seconds);
  contacts_->update(*scene_);
}

}  // namespace engine
