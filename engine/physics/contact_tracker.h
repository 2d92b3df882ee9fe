#pragma once
// Internal to engine/physics: which pairs of colliders touch after each step, and the enter and
// exit calls for the pairs that started or stopped touching.
//
// A pair is known by the placements (epochs) of its two colliders, so a collider disabled and
// enabled again starts new pairs. A pair whose collider is gone, disabled or placed again ends
// without an exit call; every call checks both colliders again right before it is made, since
// an earlier call may have disabled or destroyed them.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object.h"
#include "engine/physics/collision.h"

class btPersistentManifold;

namespace engine {

class Collider;
class Node;
class PhysicsScene;
class Rigidbody;

class ContactTracker {
 public:
  void update(PhysicsScene& scene);

 private:
  struct Pair {
    std::uint64_t key = 0;  // the two epochs, lower first
    Ref<Collider> a, b;     // a has the lower epoch
    std::uint32_t epochA = 0, epochB = 0;
    Ref<Rigidbody> bodyA, bodyB;
    glm::vec3 velocityA{0}, velocityB{0};
    bool trigger = false;
    const btPersistentManifold* manifold = nullptr;  // valid only while the pairs are gathered
    bool aIsBody0 = false;
  };

  enum class Hook { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };

  struct Call {
    Hook hook = Hook::CollisionEnter;
    Ref<Collider> self, other;
    std::uint32_t selfEpoch = 0, otherEpoch = 0;
    Ref<Rigidbody> selfBody;
    Collision collision;  // collision hooks only; its contacts are filled in at delivery
    std::uint32_t firstPoint = 0, pointCount = 0;  // the contacts, in points_
    float normalSign = 1;  // points_ hold the normals as the first collider of the pair sees them
  };

  void gather(PhysicsScene& scene);
  void compare(const PhysicsScene& scene);
  // Calls for both sides of the pair current_[first], with the contact points of the manifolds
  // of current_[first, end) when it is an enter.
  void addCalls(const Pair& pair, bool enter, std::size_t first, std::size_t end, std::vector<Call>& out);
  void deliver(const Call& call);
  void deliverTo(const Ref<Node>& node, const Call& call, const Collision& collision);
  static bool stillValid(const Call& call);

  std::vector<Pair> previous_;  // sorted by key, one per key
  std::vector<Pair> current_;   // sorted by key; a key may repeat (one entry per manifold)
  std::vector<Call> exits_;
  std::vector<Call> enters_;
  // Kept from step to step so that steady contact traffic allocates nothing.
  std::vector<ContactPoint> points_;
  Collision delivered_;
};

}  // namespace engine
