#include "engine/physics/physics_scene.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/log.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider_shape.h"
#include "engine/physics/physics.h"

// Placing and removing records. Stepping is in physics_step.cpp.

namespace engine {

namespace {

// Process-wide counters, so that a handle or an epoch from an earlier system never matches.
std::uint32_t nextGeneration() {
  static std::uint32_t last = 0;
  return ++last;
}

std::uint32_t nextEpoch() {
  static std::uint32_t last = 0;
  return ++last;
}

int depthOf(const Node& node) {
  int depth = 0;
  for (const Node* n = node.parent(); n; n = n->parent()) ++depth;
  return depth;
}

}  // namespace

int physicsLayerOf(const Node& node) {
  if (node.layer >= 0 && node.layer < kLayerCount) return node.layer;
  log::error("node \"" + node.path() + "\" has layer " + std::to_string(node.layer) +
             "; layers are 0 to 31, so its colliders act on layer 0");
  return 0;
}

// The pose of `collider`'s shape in the frame of the body on `bodyNode` (an ancestor or the same
// node), from local transforms only, so that it does not drift as the body moves.
ShapeState memberState(const Collider& collider, const Node& bodyNode) {
  glm::mat4 relative(1);
  glm::quat rotation(1, 0, 0, 0);
  for (const Node* n = &collider.node(); n && n != &bodyNode; n = n->parent()) {
    relative = n->transform().localMatrix() * relative;
    rotation = n->transform().localRotation * rotation;
  }
  ShapeState state;
  state.shape = collider.shape();
  state.center = collider.center;
  state.scale = collider.transform().lossyScale();
  state.trigger = collider.isTrigger;
  state.friction = collider.friction;
  // A body is not scaled in Bullet: its node's scale moves the shapes' offsets instead.
  state.offsetPosition = bodyNode.transform().lossyScale() * glm::vec3(relative * glm::vec4(collider.center, 1));
  state.offsetRotation = rotation;
  return state;
}

bool PhysicsScene::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  return scene.shouldPair(*static_cast<const btCollisionObject*>(a->m_clientObject),
                          *static_cast<const btCollisionObject*>(b->m_clientObject));
}

PhysicsScene::PhysicsScene() {
  // Static colliders sleep; the engine updates their bounds itself when their node moves.
  world_.setForceUpdateAllAabbs(false);
  world_.getPairCache()->setOverlapFilterCallback(&filter_);
  layerRevision_ = Physics::layerRevision_;
}

PhysicsScene::~PhysicsScene() {
  // Bullet objects must leave the world before they are freed.
  for (PhysicsObject& record : objects_)
    if (record.object) world_.removeCollisionObject(record.object.get());
}

// ---- the table -------------------------------------------------------------------------------

std::uint32_t PhysicsScene::allocate() {
  std::uint32_t slot = 0;
  if (freeSlots_.empty()) {
    slot = static_cast<std::uint32_t>(objects_.size());
    objects_.emplace_back();
  } else {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  }
  objects_[slot] = PhysicsObject{};
  objects_[slot].generation = nextGeneration();
  return slot;
}

const PhysicsObject* PhysicsScene::find(PhysicsHandle handle) const {
  if (handle.generation == 0 || handle.slot >= objects_.size()) return nullptr;
  const PhysicsObject& record = objects_[handle.slot];
  return record.generation == handle.generation ? &record : nullptr;
}

PhysicsObject* PhysicsScene::find(PhysicsHandle handle) {
  return const_cast<PhysicsObject*>(std::as_const(*this).find(handle));
}

void PhysicsScene::release(std::uint32_t slot) {
  PhysicsObject& record = objects_[slot];
  if (record.object) world_.removeCollisionObject(record.object.get());
  if (record.isBody) std::erase(bodies_, slot);
  // The Bullet object refers to the shapes, so it goes first.
  record.object.reset();
  record.compound.reset();
  record = PhysicsObject{};
  freeSlots_.push_back(slot);
}

const PhysicsObject& PhysicsScene::recordOf(const btCollisionObject& object) const {
  return objects_[static_cast<std::size_t>(object.getUserIndex())];
}

Collider* PhysicsScene::memberAt(const btCollisionObject& object, int childIndex) const {
  const PhysicsObject& record = recordOf(object);
  if (!record.isBody) return record.members.front().collider.get();
  if (childIndex < 0 || childIndex >= static_cast<int>(record.members.size())) return nullptr;
  return record.members[static_cast<std::size_t>(childIndex)].collider.get();
}

glm::vec3 PhysicsScene::velocityOf(const Rigidbody* body) const {
  const PhysicsObject* record = body ? find(body->body_) : nullptr;
  return record ? record->velocity : glm::vec3(0);
}

bool PhysicsScene::shouldPair(const btCollisionObject& a, const btCollisionObject& b) const {
  const PhysicsObject& first = recordOf(a);
  const PhysicsObject& second = recordOf(b);
  if (!Physics::layersCollide(first.layer, second.layer)) return false;
  if (first.bodySlot >= 0 && first.bodySlot == second.bodySlot) return false;  // parts of one body
  bool dynamic = (first.isBody && !first.kinematic) || (second.isBody && !second.kinematic);
  // Static and kinematic things only meet through triggers, and a static trigger only notices
  // what moves.
  bool trigger = (first.trigger || second.trigger) && (first.bodySlot >= 0 || second.bodySlot >= 0);
  return dynamic || trigger;
}

// ---- membership ------------------------------------------------------------------------------

void PhysicsScene::added(Collider& collider) { pendingColliders_.emplace_back(&collider); }

void PhysicsScene::removed(Collider& collider) { detach(collider); }

void PhysicsScene::added(Rigidbody& body) { pendingBodies_.emplace_back(&body); }

void PhysicsScene::removed(Rigidbody& body) {
  PhysicsHandle handle = body.body_;
  body.body_ = {};
  if (!find(handle)) return;
  // Its colliders, and the triggers that followed it, go to an outer body or become static.
  std::vector<Collider*> below;
  body.node().getComponentsInChildren<Collider>(below);
  for (Collider* collider : below) {
    PhysicsObject* at = find(collider->object_);
    if (!at || at->bodySlot != static_cast<int>(handle.slot)) continue;
    detach(*collider);
    pendingColliders_.emplace_back(collider);
  }
  release(handle.slot);
}

PhysicsObject* PhysicsScene::record(const Rigidbody& body) {
  flush();
  return find(body.body_);
}

void PhysicsScene::flush() {
  while (!pendingBodies_.empty() || !pendingColliders_.empty()) {
    // Bodies first, so that the colliders below them find them.
    for (const Ref<Rigidbody>& ref : std::exchange(pendingBodies_, {}))
      if (Rigidbody* body = ref.get(); body && body->isActiveAndEnabled() && !find(body->body_)) createBody(*body);
    for (const Ref<Collider>& ref : std::exchange(pendingColliders_, {}))
      if (Collider* collider = ref.get(); collider && collider->isActiveAndEnabled() && !find(collider->object_))
        place(*collider);
  }
  for (PhysicsHandle handle : std::exchange(dirtyCompounds_, {}))
    if (PhysicsObject* record = find(handle)) rebuildCompound(*record);
}

void PhysicsScene::createBody(Rigidbody& body) {
  std::uint32_t slot = allocate();
  PhysicsObject& record = objects_[slot];
  record.isBody = true;
  record.bodySlot = static_cast<int>(slot);
  record.layerSeen = body.node().layer;
  record.layer = physicsLayerOf(body.node());
  record.node = &body.node();
  record.rigidbody = &body;
  record.compound = std::make_unique<btCompoundShape>();
  record.nodePosition = body.transform().position();
  record.nodeRotation = body.transform().rotation();

  auto rigid = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, record.compound.get()));
  rigid->setUserIndex(static_cast<int>(slot));
  // Sleeping bodies would float once what held them is gone; a casual scene has few bodies.
  rigid->forceActivationState(DISABLE_DEACTIVATION);
  rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rigid->setDamping(0, 0);  // the engine applies drag with its own meaning
  btTransform pose = toBullet(record.nodeRotation, record.nodePosition);
  rigid->setWorldTransform(pose);
  rigid->setInterpolationWorldTransform(pose);
  record.object = std::move(rigid);
  applyBodyKind(record, body);
  world_.addRigidBody(record.rigid());

  body.body_ = handleOf(slot);
  bodies_.push_back(slot);
  bodiesUnsorted_ = true;
  claimColliders(body);
}

void PhysicsScene::applyBodyKind(PhysicsObject& record, const Rigidbody& body) {
  record.kinematic = body.isKinematic;
  record.massSeen = body.mass;
  if (!(body.mass > 0))
    log::error(body.describe() + ": mass must be above 0 kg (it is " + std::to_string(body.mass) + "); 1 kg is used");
  btRigidBody& rigid = *record.rigid();
  int flags = rigid.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  rigid.setCollisionFlags(record.kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags);
  updateMassProps(record);
}

void PhysicsScene::updateMassProps(PhysicsObject& record) {
  float mass = record.massSeen > 0 ? record.massSeen : 1;
  if (record.kinematic) mass = 0;  // Bullet moves kinematic bodies as if infinitely heavy
  btRigidBody& rigid = *record.rigid();
  // setMassProps marks a massless body static; a kinematic body must not be.
  int flags = rigid.getCollisionFlags();
  rigid.setMassProps(mass, toBullet(record.unitInertia * mass));
  rigid.setCollisionFlags(flags);
  rigid.updateInertiaTensor();
}

// Colliders already placed that now belong to `body` (they were static, or in an outer body).
void PhysicsScene::claimColliders(Rigidbody& body) {
  std::vector<Collider*> below;
  body.node().getComponentsInChildren<Collider>(below);
  for (Collider* collider : below) {
    if (!find(collider->object_) || collider->attachedRigidbody() != &body) continue;
    detach(*collider);
    pendingColliders_.emplace_back(collider);
  }
}

void PhysicsScene::place(Collider& collider) {
  Rigidbody* owner = collider.attachedRigidbody();
  PhysicsObject* body = owner ? find(owner->body_) : nullptr;
  collider.epoch_ = nextEpoch();
  if (!body || collider.isTrigger) {
    createColliderObject(collider, body ? owner : nullptr);
    return;
  }
  body->members.push_back({&collider, nullptr, {}});
  collider.object_ = owner->body_;
  markDirty(owner->body_.slot);
}

void PhysicsScene::createColliderObject(Collider& collider, Rigidbody* followed) {
  std::uint32_t slot = allocate();
  PhysicsObject& record = objects_[slot];
  record.trigger = collider.isTrigger;
  record.layerSeen = collider.node().layer;
  record.layer = physicsLayerOf(collider.node());
  record.node = &collider.node();
  if (followed) {
    record.rigidbody = followed;
    record.bodySlot = static_cast<int>(followed->body_.slot);
  }
  record.members.push_back({&collider, nullptr, {}});

  auto object = std::make_unique<btCollisionObject>();
  object->setUserIndex(static_cast<int>(slot));
  int flags = followed ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (collider.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object->setCollisionFlags(flags);
  // Triggers stay awake to notice resting bodies; static solids sleep as Bullet's own do.
  object->forceActivationState(collider.isTrigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  record.object = std::move(object);
  placeColliderObject(record, collider.transform().localToWorldMatrix());
  world_.addCollisionObject(record.object.get());
  collider.object_ = handleOf(slot);
}

void PhysicsScene::detach(Collider& collider) {
  PhysicsHandle handle = collider.object_;
  collider.object_ = {};
  PhysicsObject* record = find(handle);
  if (!record) return;
  if (!record->isBody) {
    release(handle.slot);
    return;
  }
  for (PhysicsMember& member : record->members)
    if (member.collider.get() == &collider) member.collider.reset();
  markDirty(handle.slot);
}

void PhysicsScene::markDirty(std::uint32_t slot) {
  PhysicsObject& record = objects_[slot];
  if (record.compoundDirty) return;
  record.compoundDirty = true;
  dirtyCompounds_.push_back(handleOf(slot));
}

void PhysicsScene::rebuildCompound(PhysicsObject& record) {
  record.compoundDirty = false;
  std::erase_if(record.members, [](const PhysicsMember& member) { return !member.collider; });
  btCompoundShape& compound = *record.compound;
  while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
  // The old shapes live until the broadphase entry below has dropped the pairs made for them.
  std::vector<std::unique_ptr<btCollisionShape>> old;
  const Node& bodyNode = *record.node;
  for (PhysicsMember& member : record.members) {
    old.push_back(std::move(member.shape));
    member.state = memberState(*member.collider, bodyNode);
    member.shape = makeBulletShape(member.state.shape, member.state.scale);
    compound.addChildShape(toBullet(member.state.offsetRotation, member.state.offsetPosition), member.shape.get());
  }
  // Bullet rubs one friction per object, so a body takes the lowest of its colliders'.
  float friction = record.members.empty() ? 0.5f : record.members.front().state.friction;
  for (const PhysicsMember& member : record.members) friction = std::min(friction, member.state.friction);
  record.object->setFriction(friction);
  btVector3 inertia(0, 0, 0);
  if (compound.getNumChildShapes() > 0) compound.calculateLocalInertia(1, inertia);
  record.unitInertia = toGlm(inertia);
  updateMassProps(record);
  world_.refreshBroadphaseProxy(record.object.get());
}

void PhysicsScene::sortBodies() {
  std::vector<std::pair<int, std::uint32_t>> byDepth;
  for (std::uint32_t slot : bodies_) byDepth.emplace_back(depthOf(*objects_[slot].node), slot);
  std::stable_sort(byDepth.begin(), byDepth.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < byDepth.size(); ++i) bodies_[i] = byDepth[i].second;
  bodiesUnsorted_ = false;
}

}  // namespace engine
