#pragma once
// Colliders: the shapes bodies collide with and ray casts hit. Sizes in metres, in the node's
// local space (its world scale applies).
//
// A collider belongs to the nearest enabled Rigidbody on its node or an ancestor; with none it
// is static. A solid collider becomes part of its body's shape. A trigger collides with nothing:
// it follows its node and reports OnTriggerEnter / OnTriggerExit for what overlaps it.
// Field edits and scale changes take effect at the next physics step.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/physics/physics_handle.h"
#include "engine/reflection.h"

namespace engine {

class Rigidbody;

enum class CapsuleDirection { X, Y, Z };

template <>
struct EnumNames<CapsuleDirection> {
  static constexpr std::array<std::string_view, 3> names{"X", "Y", "Z"};
};

// A collider's shape before the node's scale applies; compared at each step to notice edits.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  glm::vec3 size{1};  // box edge lengths
  float radius = 0;   // sphere and capsule
  float height = 0;   // capsule, end to end
  CapsuleDirection direction = CapsuleDirection::Y;
  friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  glm::vec3 center{0};  // the shape's centre in the node's local space, metres
  // Sliding friction coefficient; two touching colliders rub with the product of theirs. 0 lets
  // a body glide (a car on its wheels). A body with several solid colliders rubs with the lowest.
  float friction = 0.5f;

  // The body this collider is part of (or follows, for a trigger); nullptr when static.
  Rigidbody* attachedRigidbody() const;

  virtual ColliderShape shape() const = 0;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(Reflection<Collider>& r);

 private:
  friend class PhysicsScene;
  friend class ContactTracker;

  PhysicsHandle object_;     // the physics record it is placed in; empty while not placed
  std::uint32_t epoch_ = 0;  // new at each placement, so contacts of an earlier one are told apart
};

class BoxCollider final : public Collider {
 public:
  glm::vec3 size{1};  // edge lengths, metres

  ColliderShape shape() const override;
  static void Reflect(Reflection<BoxCollider>& r);
};

class SphereCollider final : public Collider {
 public:
  float radius = 0.5f;  // metres; the largest axis of the node's scale applies

  ColliderShape shape() const override;
  static void Reflect(Reflection<SphereCollider>& r);
};

class CapsuleCollider final : public Collider {
 public:
  float radius = 0.5f;  // metres
  float height = 2;     // metres, end to end including the caps (at least 2 × radius)
  CapsuleDirection direction = CapsuleDirection::Y;  // the local axis along the height

  ColliderShape shape() const override;
  static void Reflect(Reflection<CapsuleCollider>& r);
};

}  // namespace engine
