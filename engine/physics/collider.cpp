/*
 * Connects colliders to the physics scene: enabling one adds it, disabling one removes it, and
 * shape() gives a plain description of its current fields. That description is a value built anew
 * at each call, so two of them can be compared to notice an edit.
 */
#include "engine/physics/collider.h"

#include "engine/physics/physics_scene.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void Collider::Reflect(Reflection<Collider>& r) {
  r.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center).field("friction", &Collider::friction);
}

Rigidbody* Collider::attachedRigidbody() const {
  // A disabled body is passed over and the search goes on upwards, so a collider can belong to a
  // body further up the tree.
  for (const Node* n = &node(); n; n = n->parent())
    if (Rigidbody* body = n->getComponent<Rigidbody>(); body && body->isActiveAndEnabled()) return body;
  return nullptr;
}

void Collider::OnEnable() {
  // Without a current physics system there is no scene to join, and nothing happens.
  if (PhysicsSystem* system = PhysicsSystem::current()) system->scene().added(*this);
}

void Collider::OnDisable() {
  if (PhysicsSystem* system = PhysicsSystem::current()) system->scene().removed(*this);
}

void BoxCollider::Reflect(Reflection<BoxCollider>& r) { r.inherit<Collider>().field("size", &BoxCollider::size); }

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.size = size;
  return s;
}

void SphereCollider::Reflect(Reflection<SphereCollider>& r) {
  r.inherit<Collider>().field("radius", &SphereCollider::radius);
}

// Size and height keep their defaults here, so two spheres differ only by radius when their
// descriptions are compared.
ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.radius = radius;
  return s;
}

void CapsuleCollider::Reflect(Reflection<CapsuleCollider>& r) {
  r.inherit<Collider>()
      .field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("direction", &CapsuleCollider::direction);
}

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.radius = radius;
  s.height = height;
  s.direction = direction;
  return s;
}

}  // namespace engine
