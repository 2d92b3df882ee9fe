#include <algorithm>

#include "engine/physics/bullet_math.h"
#include "engine/physics/collider_shape.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_scene.h"

// One physics step on the Bullet side: edits and poses in, one Bullet step, poses out.
// Placing and removing records is in physics_scene.cpp.

namespace engine {

void PhysicsScene::step(float seconds) {
  // Moves asked for by MovePosition happen first, so that triggers on the moved nodes follow.
  for (std::uint32_t slot : bodies_) {
    PhysicsObject& record = objects_[slot];
    if (record.moveTarget) record.node->transform().setPosition(*std::exchange(record.moveTarget, std::nullopt));
  }
  for (std::uint32_t slot = 0; slot < objects_.size(); ++slot) {
    if (objects_[slot].generation == 0) continue;
    if (objects_[slot].isBody) {
      syncMembers(objects_[slot]);
    } else {
      syncColliderObject(slot);
    }
  }
  flush();
  syncLayers();
  if (bodiesUnsorted_) sortBodies();
  for (std::uint32_t slot : bodies_) pushBody(objects_[slot], seconds);
  // No sub-steps: exactly one Bullet step of exactly `seconds`.
  world_.stepSimulation(seconds, 0);
  for (std::uint32_t slot : bodies_) pullBody(objects_[slot]);
}

// ---- colliders -------------------------------------------------------------------------------

void PhysicsScene::syncColliderObject(std::uint32_t slot) {
  PhysicsObject& record = objects_[slot];
  Collider* collider = record.members.front().collider.get();
  if (!collider) return;
  if (collider->isTrigger != record.trigger) {
    detach(*collider);  // placed again at the flush that follows
    pendingColliders_.emplace_back(collider);
    return;
  }
  const ShapeState& built = record.members.front().state;
  glm::mat4 nodeMatrix = collider->transform().localToWorldMatrix();
  if (nodeMatrix != record.nodeMatrix || collider->center != built.center || collider->friction != built.friction ||
      !(collider->shape() == built.shape))
    placeColliderObject(record, nodeMatrix);
}

void PhysicsScene::placeColliderObject(PhysicsObject& record, const glm::mat4& nodeMatrix) {
  PhysicsMember& member = record.members.front();
  const Collider& collider = *member.collider;
  const Transform& transform = collider.transform();
  btCollisionObject& object = *record.object;
  object.setWorldTransform(toBullet(transform.rotation(), glm::vec3(nodeMatrix * glm::vec4(collider.center, 1))));
  record.nodeMatrix = nodeMatrix;

  ShapeState state;
  state.shape = collider.shape();
  state.center = collider.center;
  state.scale = transform.lossyScale();
  state.trigger = collider.isTrigger;
  state.friction = collider.friction;
  object.setFriction(state.friction);
  bool inWorld = object.getBroadphaseHandle() != nullptr;
  if (member.shape && state == member.state) {
    if (inWorld) world_.updateSingleAabb(&object);
    return;
  }
  std::unique_ptr<btCollisionShape> old = std::move(member.shape);
  member.state = state;
  member.shape = makeBulletShape(state.shape, state.scale);
  object.setCollisionShape(member.shape.get());
  // A fresh broadphase entry drops the pairs made for the old shape (and takes the new bounds).
  if (inWorld) world_.refreshBroadphaseProxy(&object);
}

void PhysicsScene::syncMembers(PhysicsObject& record) {
  for (PhysicsMember& member : record.members) {
    Collider* collider = member.collider.get();
    if (!collider) continue;
    if (collider->isTrigger) {
      detach(*collider);
      pendingColliders_.emplace_back(collider);
      continue;
    }
    if (!(memberState(*collider, *record.node) == member.state)) markDirty(static_cast<std::uint32_t>(record.bodySlot));
  }
}

// A node's layer can change at any time; Bullet only filters pairs when they form, so a change
// (or a change of the layer matrix) gives the object a fresh broadphase entry.
void PhysicsScene::syncLayers() {
  const bool matrixChanged = layerRevision_ != Physics::layerRevision_;
  layerRevision_ = Physics::layerRevision_;
  for (PhysicsObject& record : objects_) {
    if (record.generation == 0) continue;
    const int layer = record.node->layer;
    if (!matrixChanged && layer == record.layerSeen) continue;
    if (layer != record.layerSeen) {
      record.layerSeen = layer;
      record.layer = physicsLayerOf(*record.node);
    }
    world_.refreshBroadphaseProxy(record.object.get());
  }
}

// ---- bodies ----------------------------------------------------------------------------------

void PhysicsScene::applySettings(PhysicsObject& record, const Rigidbody& body) {
  btRigidBody& rigid = *record.rigid();
  if (body.isKinematic != record.kinematic || body.mass != record.massSeen) {
    // Bullet sorts bodies into static, kinematic and dynamic when they are added.
    world_.removeRigidBody(&rigid);
    bool released = record.kinematic && !body.isKinematic;
    applyBodyKind(record, body);
    if (released) {
      rigid.setLinearVelocity(btVector3(0, 0, 0));
      rigid.setAngularVelocity(btVector3(0, 0, 0));
    }
    world_.addRigidBody(&rigid);
  }
  const bool pulled = body.useGravity && !record.kinematic;
  rigid.setGravity(pulled ? toBullet(Physics::gravity) : btVector3(0, 0, 0));
  const RigidbodyConstraints& c = body.constraints;
  rigid.setLinearFactor(btVector3(c.freezePositionX ? 0 : 1, c.freezePositionY ? 0 : 1, c.freezePositionZ ? 0 : 1));
  rigid.setAngularFactor(btVector3(c.freezeRotationX ? 0 : 1, c.freezeRotationY ? 0 : 1, c.freezeRotationZ ? 0 : 1));
}

void PhysicsScene::pushBody(PhysicsObject& record, float seconds) {
  const Rigidbody& body = *record.rigidbody;
  applySettings(record, body);
  btRigidBody& rigid = *record.rigid();
  const Transform& transform = record.node->transform();
  glm::vec3 position = transform.position();
  glm::quat rotation = transform.rotation();
  if (record.kinematic) {
    // Bullet derives the body's velocity from this move, so it pushes what it meets.
    rigid.setWorldTransform(toBullet(rotation, position));
  } else if (position != record.nodePosition || rotation != record.nodeRotation) {
    // Moved by code since the last step: the body jumps there and keeps its velocity.
    btTransform pose = toBullet(rotation, position);
    rigid.setWorldTransform(pose);
    rigid.setInterpolationWorldTransform(pose);
  }
  record.nodePosition = position;
  record.nodeRotation = rotation;
  if (record.kinematic) return;
  btVector3 velocity = rigid.getLinearVelocity() * std::max(0.0f, 1 - body.drag * seconds) * rigid.getLinearFactor();
  btVector3 spin = rigid.getAngularVelocity() * std::max(0.0f, 1 - body.angularDrag * seconds) * rigid.getAngularFactor();
  rigid.setLinearVelocity(velocity);
  rigid.setAngularVelocity(spin);
  record.velocity = toGlm(velocity);
}

void PhysicsScene::pullBody(PhysicsObject& record) {
  btRigidBody& rigid = *record.rigid();
  if (record.kinematic) {
    record.velocity = toGlm(rigid.getLinearVelocity());
    return;
  }
  Transform& transform = record.node->transform();
  const btTransform& pose = rigid.getWorldTransform();
  transform.setPosition(toGlm(pose.getOrigin()));
  transform.setRotation(toGlm(pose.getRotation()));
  // Read back, so that rounding through a parent is not mistaken for a move by code.
  record.nodePosition = transform.position();
  record.nodeRotation = transform.rotation();
}

}  // namespace engine
