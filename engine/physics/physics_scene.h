#pragma once
// Internal to engine/physics: the Bullet world and the table of records it holds for the
// engine's colliders and rigid bodies.
//
// An enabled Rigidbody is one btRigidBody whose compound shape holds the body's solid colliders
// (child i is members[i]). Every other collider (static, or a trigger, which may follow a body)
// is a btCollisionObject of its own with one member. Components reach their record by
// PhysicsHandle, records reach components by Ref, and Bullet objects carry their record's slot
// as user index.
//
// Enabled components are placed lazily, at the next step or query, so that a node posed right
// after it was created starts where it was put. Removal is at once, so nothing disabled or dead
// stays in the simulation. Hazard: placing and removing create and destroy Bullet objects, which
// must never happen while Bullet walks its own lists; nothing calls them from inside Bullet.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/node.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

// What a member's Bullet shape was made from; a change rebuilds it.
struct ShapeState {
  ColliderShape shape;
  glm::vec3 center{0};
  glm::vec3 scale{1};           // the node's world scale
  bool trigger = false;
  float friction = 0.5f;
  glm::vec3 offsetPosition{0};  // body members: the shape's pose in the body's frame
  glm::quat offsetRotation{1, 0, 0, 0};
  friend bool operator==(const ShapeState&, const ShapeState&) = default;
};

struct PhysicsMember {
  Ref<Collider> collider;  // empty once the collider has left, until the compound is rebuilt
  std::unique_ptr<btCollisionShape> shape;
  ShapeState state;
};

struct PhysicsObject {
  std::uint32_t generation = 0;  // 0: a free slot
  bool isBody = false;
  bool trigger = false;    // collider objects only
  bool kinematic = false;  // bodies only, as last applied
  int bodySlot = -1;       // the body this is or follows; -1 when static
  int layer = 0;           // the layer it collides on
  int layerSeen = 0;       // its node's layer as last seen (layer differs when that is not 0..31)
  Ref<Node> node;          // the node whose pose places the object
  Ref<Rigidbody> rigidbody;  // the body this is or follows
  std::vector<PhysicsMember> members;
  std::unique_ptr<btCompoundShape> compound;  // bodies only
  std::unique_ptr<btCollisionObject> object;  // a btRigidBody for bodies
  bool compoundDirty = false;

  glm::mat4 nodeMatrix{0};  // collider objects: the node's world matrix last applied
  glm::vec3 nodePosition{0};  // bodies: the node's world pose as last synced with the body
  glm::quat nodeRotation{1, 0, 0, 0};
  glm::vec3 velocity{0};  // bodies: m/s as the last step began (kinematic: during it)
  std::optional<glm::vec3> moveTarget;
  float massSeen = 0;  // bodies: the Rigidbody's mass field as last applied
  glm::vec3 unitInertia{0};  // of the compound shape for a mass of 1 kg

  btRigidBody* rigid() const { return static_cast<btRigidBody*>(object.get()); }
};

// The node's layer, or 0 (with an error line) when it lies outside 0..31.
int physicsLayerOf(const Node& node);
// What `collider`'s shape is made from, posed in the frame of the body on `bodyNode`.
ShapeState memberState(const Collider& collider, const Node& bodyNode);

class PhysicsScene {
 public:
  PhysicsScene();
  ~PhysicsScene();
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  // ---- membership, from the components' OnEnable / OnDisable
  void added(Collider& collider);
  void removed(Collider& collider);
  void added(Rigidbody& body);
  void removed(Rigidbody& body);
  // Places everything enabled since the last flush and rebuilds changed compound shapes.
  void flush();

  // Syncs edits and poses, advances Bullet by exactly `seconds`, moves dynamic bodies' nodes.
  void step(float seconds);

  // The record of a simulated body (placing pending ones first); nullptr when it has none.
  PhysicsObject* record(const Rigidbody& body);

  // ---- for contacts and queries
  btDiscreteDynamicsWorld& world() { return world_; }
  const PhysicsObject& recordOf(const btCollisionObject& object) const;
  const PhysicsObject& bodyRecord(int slot) const { return objects_[static_cast<std::size_t>(slot)]; }
  // The collider of `object` that Bullet names by child index (-1 or ignored for one shape).
  Collider* memberAt(const btCollisionObject& object, int childIndex) const;
  bool shouldPair(const btCollisionObject& a, const btCollisionObject& b) const;
  // A body's velocity as the last step began (kinematic: during it); zero for none.
  glm::vec3 velocityOf(const Rigidbody* body) const;

 private:
  struct PairFilter final : btOverlapFilterCallback {
    explicit PairFilter(const PhysicsScene& owner) : scene(owner) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    const PhysicsScene& scene;
  };

  // ---- records (physics_scene.cpp)
  std::uint32_t allocate();
  PhysicsObject* find(PhysicsHandle handle);
  const PhysicsObject* find(PhysicsHandle handle) const;
  PhysicsHandle handleOf(std::uint32_t slot) const { return {slot, objects_[slot].generation}; }
  void release(std::uint32_t slot);
  void createBody(Rigidbody& body);
  void claimColliders(Rigidbody& body);
  void place(Collider& collider);
  void createColliderObject(Collider& collider, Rigidbody* followed);
  void detach(Collider& collider);
  void markDirty(std::uint32_t slot);
  void rebuildCompound(PhysicsObject& record);
  void applyBodyKind(PhysicsObject& record, const Rigidbody& body);
  void updateMassProps(PhysicsObject& record);
  void sortBodies();

  // ---- stepping (physics_step.cpp)
  void syncLayers();
  void syncColliderObject(std::uint32_t slot);
  void syncMembers(PhysicsObject& record);
  void placeColliderObject(PhysicsObject& record, const glm::mat4& nodeMatrix);
  void pushBody(PhysicsObject& record, float seconds);
  void applySettings(PhysicsObject& record, const Rigidbody& body);
  void pullBody(PhysicsObject& record);

  PairFilter filter_{*this};
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};

  std::deque<PhysicsObject> objects_;  // a deque: records stay put while others are added
  std::vector<std::uint32_t> freeSlots_;
  std::vector<std::uint32_t> bodies_;  // slots of body records, parents before children
  bool bodiesUnsorted_ = false;
  std::vector<Ref<Rigidbody>> pendingBodies_;
  std::vector<Ref<Collider>> pendingColliders_;
  std::vector<PhysicsHandle> dirtyCompounds_;
  std::uint32_t layerRevision_ = 0;
};

}  // namespace engine
