/*
 * Forwards a body component's calls to the Bullet body that the current PhysicsSystem's scene
 * keeps for it. Velocity and force calls look that body up afresh each time and act on it
 * directly, while MovePosition only stores a target for the next step. Fields such as mass, drag
 * and constraints are not sent from here: the scene reads them at each step.
 */
#include "engine/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/log.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/physics_system.h"

namespace engine {

namespace {

PhysicsObject* recordOf(const Rigidbody& body) {
  PhysicsSystem* system = PhysicsSystem::current();
  return system ? system->scene().record(body) : nullptr;
}

bool finiteVector(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void RigidbodyConstraints::Reflect(Reflection<RigidbodyConstraints>& r) {
  r.field("freezePositionX", &RigidbodyConstraints::freezePositionX)
      .field("freezePositionY", &RigidbodyConstraints::freezePositionY)
      .field("freezePositionZ", &RigidbodyConstraints::freezePositionZ)
      .field("freezeRotationX", &RigidbodyConstraints::freezeRotationX)
      .field("freezeRotationY", &RigidbodyConstraints::freezeRotationY)
      .field("freezeRotationZ", &RigidbodyConstraints::freezeRotationZ);
}

void Rigidbody::Reflect(Reflection<Rigidbody>& r) {
  r.field("mass", &Rigidbody::mass)
      .field("drag", &Rigidbody::drag)
      .field("angularDrag", &Rigidbody::angularDrag)
      .field("useGravity", &Rigidbody::useGravity)
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("constraints", &Rigidbody::constraints);
}

void Rigidbody::OnEnable() {
  // With no system running nothing is recorded; a PhysicsSystem created later collects the enabled
  // bodies itself.
  if (PhysicsSystem* system = PhysicsSystem::current()) system->scene().added(*this);
}

void Rigidbody::OnDisable() {
  if (PhysicsSystem* system = PhysicsSystem::current()) system->scene().removed(*this);
}

// One NaN or infinity in a body spreads through the solver to everything it touches.
bool Rigidbody::usable(const glm::vec3& value, const char* operation) const {
  if (finiteVector(value)) return true;
  log::error(describe() + "." + operation + ": refused a NaN or infinite value; the body is unchanged");
  return false;
}

btRigidBody* Rigidbody::simulated(const char* operation) const {
  PhysicsObject* record = recordOf(*this);
  if (!record && operation)
    log::error(describe() + "." + operation + ": the body is not simulated (disabled, or no PhysicsSystem runs); ignored");
  return record ? record->rigid() : nullptr;
}

glm::vec3 Rigidbody::velocity() const {
  // The null operation keeps reads silent: a disabled body reports zero without an error line.
  btRigidBody* body = simulated(nullptr);
  return body ? toGlm(body->getLinearVelocity()) : glm::vec3(0);
}

void Rigidbody::setVelocity(const glm::vec3& value) {
  if (!usable(value, "setVelocity")) return;
  // The factor is 0 on a frozen axis and 1 elsewhere: with X frozen, (3, 2, 0) becomes (0, 2, 0).
  // A constraint edited since the last step counts from the next one.
  if (btRigidBody* body = simulated("setVelocity")) body->setLinearVelocity(toBullet(value) * body->getLinearFactor());
}

glm::vec3 Rigidbody::angularVelocity() const {
  btRigidBody* body = simulated(nullptr);
  return body ? toGlm(body->getAngularVelocity()) : glm::vec3(0);
}

void Rigidbody::setAngularVelocity(const glm::vec3& value) {
  if (!usable(value, "setAngularVelocity")) return;
  if (btRigidBody* body = simulated("setAngularVelocity"))
    body->setAngularVelocity(toBullet(value) * body->getAngularFactor());
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (!usable(force, "AddForce")) return;
  btRigidBody* body = simulated("AddForce");
  // Bullet gives bodies that forces cannot move an inverse mass of 0, which would also break the
  // divisions below. The field isKinematic is tested too, as it may have changed since the last
  // step passed it on.
  if (!body || isKinematic || body->getInvMass() == 0) return;
  // Bullet scales each of these by the linear factor, so frozen axes stay still.
  const btVector3 value = toBullet(force);
  switch (mode) {
    case ForceMode::Force: body->applyCentralForce(value); break;
    // Dividing by the inverse mass multiplies by the mass, which Bullet then cancels: at mass 2,
    // an acceleration of 3 is applied as a force of 6.
    case ForceMode::Acceleration: body->applyCentralForce(value / body->getInvMass()); break;
    case ForceMode::Impulse: body->applyCentralImpulse(value); break;
    case ForceMode::VelocityChange: body->applyCentralImpulse(value / body->getInvMass()); break;
  }
}

void Rigidbody::MovePosition(const glm::vec3& position) {
  if (!usable(position, "MovePosition")) return;
  PhysicsObject* record = recordOf(*this);
  if (!record) {
    log::error(describe() + ".MovePosition: the body is not simulated (disabled, or no PhysicsSystem runs); ignored");
    return;
  }
  // A second call before the step replaces the first target.
  record->moveTarget = position;
}

}  // namespace engine
