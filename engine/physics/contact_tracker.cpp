/*
 * Turns the contacts Bullet holds after a step into enter and exit calls on components. gather
 * lists the touching pairs sorted by key, compare walks that list beside the one of the previous
 * update, and pairs found in only one of them become calls. The calls are all prepared before the
 * first is delivered, because a hook may disable, move or free what later calls refer to.
 * Colliders are therefore held by weak reference with their epoch and checked again right before
 * each hook.
 */
#include "engine/physics/contact_tracker.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/guarded_call.h"
#include "engine/log.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_scene.h"

namespace engine {

namespace {

// Surfaces closer than this count as touching (metres), so that a body resting on another does
// not flicker between touching and not as the solver settles it.
constexpr float kContactOffset = 0.01f;

struct Side {
  Collider* collider = nullptr;
  Rigidbody* body = nullptr;
  glm::vec3 velocity{0};
  bool trigger = false;
};

// Finds the collider behind one side of a manifold; `childIndex` picks the part when several
// colliders share one Bullet object. Without a body slot the velocity stays 0.
Side sideOf(const PhysicsScene& scene, const btCollisionObject& object, int childIndex) {
  const PhysicsObject& record = scene.recordOf(object);
  Side side;
  side.collider = scene.memberAt(object, childIndex);
  side.body = record.rigidbody.get();
  if (record.bodySlot >= 0) side.velocity = scene.bodyRecord(record.bodySlot).velocity;
  side.trigger = record.trigger;
  return side;
}

// Overlapping surfaces have a negative distance and so touch; a gap of 0.005 m touches, one of
// 0.02 m does not.
bool touches(const btManifoldPoint& point) { return point.getDistance() <= kContactOffset; }

int firstTouching(const btPersistentManifold& manifold) {
  for (int i = 0; i < manifold.getNumContacts(); ++i)
    if (touches(manifold.getContactPoint(i))) return i;
  return -1;
}

}  // namespace

void ContactTracker::update(PhysicsScene& scene) {
  gather(scene);
  compare(scene);
  // Exits go first, so a component hears of contacts that ended before those that began in the
  // same update.
  for (const Call& call : exits_) deliver(call);
  for (const Call& call : enters_) deliver(call);
}

void ContactTracker::gather(PhysicsScene& scene) {
  current_.clear();
  btDispatcher& dispatcher = *scene.world().getDispatcher();
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
    int touching = firstTouching(manifold);
    // Bullet keeps manifolds for shapes that are merely near each other, so having one does not
    // mean touching.
    if (touching < 0) continue;
    const btManifoldPoint& point = manifold.getContactPoint(touching);
    Side first = sideOf(scene, *manifold.getBody0(), point.m_index0);
    Side second = sideOf(scene, *manifold.getBody1(), point.m_index1);
    if (!first.collider || !second.collider) continue;  // a part that left its body this step
    // Bullet may list the two bodies in either order. Putting the lower epoch first gives the same
    // pair the same key at every step.
    const bool firstIsA = first.collider->epoch_ < second.collider->epoch_;
    const Side& a = firstIsA ? first : second;
    const Side& b = firstIsA ? second : first;
    Pair pair;
    pair.epochA = a.collider->epoch_;
    pair.epochB = b.collider->epoch_;
    // Epochs 2 and 5 give 2 in the high half and 5 in the low half, whichever side came first. A
    // collider placed anew has a new epoch and so forms a new pair.
    pair.key = (std::uint64_t{pair.epochA} << 32) | pair.epochB;
    pair.a = a.collider;
    pair.b = b.collider;
    pair.bodyA = a.body;
    pair.bodyB = b.body;
    pair.velocityA = a.velocity;
    pair.velocityB = b.velocity;
    pair.trigger = a.trigger || b.trigger;
    pair.manifold = &manifold;
    pair.aIsBody0 = firstIsA;
    current_.push_back(pair);
  }
  // compare needs ascending keys, and sorting also brings several manifolds of one pair next to
  // each other.
  std::sort(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
}

// A merge of two sorted lists. With previous keys 10, 20 and current keys 20, 20, 30, key 10
// exits, 20 goes on without a call and 30 enters.
void ContactTracker::compare(const PhysicsScene& scene) {
  exits_.clear();
  enters_.clear();
  points_.clear();
  auto endOfKey = [this](std::size_t i) {
    std::size_t end = i + 1;
    while (end < current_.size() && current_[end].key == current_[i].key) ++end;
    return end;
  };
  std::size_t p = 0;
  std::size_t c = 0;
  while (p < previous_.size() || c < current_.size()) {
    if (c == current_.size() || (p < previous_.size() && previous_[p].key < current_[c].key)) {
      Pair ended = previous_[p++];
      // The stored velocities date from the last update in which the pair touched, so they are
      // read again for the exit.
      ended.velocityA = scene.velocityOf(ended.bodyA.get());
      ended.velocityB = scene.velocityOf(ended.bodyB.get());
      addCalls(ended, false, 0, 0, exits_);
    } else if (p == previous_.size() || current_[c].key < previous_[p].key) {
      // All manifolds of the pair go into one enter call, which carries the contact points of
      // each.
      std::size_t end = endOfKey(c);
      addCalls(current_[c], true, c, end, enters_);
      c = end;
    } else {
      ++p;
      c = endOfKey(c);
    }
  }
  // One entry per pair is kept for the next update; the walk above takes a single previous entry
  // at a time.
  current_.erase(std::unique(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                 current_.end());
  // Bullet may free or reuse a manifold in a later step. The contact points were already copied
  // out by addCalls.
  for (Pair& pair : current_) pair.manifold = nullptr;
  std::swap(previous_, current_);
}

// Makes two mirrored calls, one for each collider. Both refer to the same range of points_, stored
// with normals towards `a`; normalSign turns them round for `b`. Trigger calls carry no collision
// data, and an exit passes an empty range.
void ContactTracker::addCalls(const Pair& pair, bool enter, std::size_t first, std::size_t end, std::vector<Call>& out) {
  Call toA;
  toA.self = pair.a;
  toA.other = pair.b;
  toA.selfEpoch = pair.epochA;
  toA.otherEpoch = pair.epochB;
  toA.selfBody = pair.bodyA;
  Call toB;
  toB.self = pair.b;
  toB.other = pair.a;
  toB.selfEpoch = pair.epochB;
  toB.otherEpoch = pair.epochA;
  toB.selfBody = pair.bodyB;
  if (pair.trigger) {
    toA.hook = toB.hook = enter ? Hook::TriggerEnter : Hook::TriggerExit;
  } else {
    toA.hook = toB.hook = enter ? Hook::CollisionEnter : Hook::CollisionExit;
    toA.collision.collider = pair.b;
    toA.collision.rigidbody = pair.bodyB;
    toA.collision.relativeVelocity = pair.velocityB - pair.velocityA;
    toB.collision.collider = pair.a;
    toB.collision.rigidbody = pair.bodyA;
    toB.collision.relativeVelocity = pair.velocityA - pair.velocityB;
    toA.firstPoint = toB.firstPoint = static_cast<std::uint32_t>(points_.size());
    toB.normalSign = -1;
    for (std::size_t i = first; i < end; ++i) {
      const btPersistentManifold& manifold = *current_[i].manifold;
      // Bullet's normal points from body 1 towards body 0.
      const float towardsA = current_[i].aIsBody0 ? 1.0f : -1.0f;
      for (int k = 0; k < manifold.getNumContacts(); ++k) {
        const btManifoldPoint& point = manifold.getContactPoint(k);
        if (!touches(point)) continue;
        glm::vec3 middle = 0.5f * (toGlm(point.getPositionWorldOnA()) + toGlm(point.getPositionWorldOnB()));
        // If `a` is body 1 and Bullet's normal is (0, 1, 0), this stores (0, -1, 0), and the call
        // to `b` flips it back to (0, 1, 0).
        glm::vec3 normal = towardsA * toGlm(point.m_normalWorldOnB);
        points_.push_back({middle, normal, point.getDistance()});
      }
    }
    toA.pointCount = toB.pointCount = static_cast<std::uint32_t>(points_.size()) - toA.firstPoint;
  }
  out.push_back(std::move(toA));
  out.push_back(std::move(toB));
}

// Both colliders must be alive, enabled and in the same placement as when the pair was recorded.
// Otherwise the call is dropped, exits included.
bool ContactTracker::stillValid(const Call& call) {
  auto live = [](const Ref<Collider>& ref, std::uint32_t epoch) {
    const Collider* collider = ref.get();
    return collider && collider->isActiveAndEnabled() && collider->epoch_ == epoch;
  };
  return live(call.self, call.selfEpoch) && live(call.other, call.otherEpoch);
}

void ContactTracker::deliver(const Call& call) {
  if (!stillValid(call)) return;
  Ref<Node> own(&call.self->node());
  const Rigidbody* body = call.selfBody.get();
  // Set only when the body sits on another node than the collider, so that no node gets the same
  // call twice.
  Node* bodyNode = body && &body->node() != own.get() ? &body->node() : nullptr;
  // Taken before the first delivery, whose hooks may free the body's node. From then on bodyNode
  // is only tested, never followed.
  Ref<Node> second(bodyNode);
  // Copy-assigning reuses the contacts' storage of the last delivery.
  delivered_ = call.collision;
  for (std::uint32_t i = 0; i < call.pointCount; ++i) {
    // A copy, because the other collider's call reads the same stored points with the opposite
    // sign.
    ContactPoint contact = points_[call.firstPoint + i];
    contact.normal *= call.normalSign;
    delivered_.contacts.push_back(contact);
  }
  deliverTo(own, call, delivered_);
  if (bodyNode) deliverTo(second, call, delivered_);
}

void ContactTracker::deliverTo(const Ref<Node>& nodeRef, const Call& call, const Collision& collision) {
  // By index and through the weak reference: a call may add components, or load a scene at
  // once and so free this node.
  for (std::size_t i = 0;; ++i) {
    Node* node = nodeRef.get();
    // Checked before every component, since the hook just run may have freed the node or disabled
    // either collider; the remaining components then get nothing.
    if (!node || i >= node->componentCount() || !stillValid(call)) return;
    Component& target = *node->component(i);
    if (!target.isActiveAndEnabled()) continue;
    switch (call.hook) {
      case Hook::CollisionEnter:
        callGuarded(target, "OnCollisionEnter", [&] { target.OnCollisionEnter(collision); });
        break;
      case Hook::CollisionExit:
        callGuarded(target, "OnCollisionExit", [&] { target.OnCollisionExit(collision); });
        break;
      case Hook::TriggerEnter:
        callGuarded(target, "OnTriggerEnter", [&] { target.OnTriggerEnter(*call.other); });
        break;
      case Hook::TriggerExit:
        callGuarded(target, "OnTriggerExit", [&] { target.OnTriggerExit(*call.other); });
        break;
    }
  }
}

}  // namespace engine
