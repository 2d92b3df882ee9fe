#pragma once
// Shared pieces of the physics tests: a world stepped one physics step (0.02 s) per frame with a
// PhysicsSystem, builders for colliders and bodies, and a component that records contact calls.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/register_physics.h"
#include "engine/physics/rigidbody.h"
#include "tests/engine/engine_test_support.h"

namespace engine::testing {

// Records each contact call on its node as "<Hook> <other node>", and the collisions it was told.
class ContactRecorder : public Component {
 public:
  std::vector<std::string> calls;
  std::vector<Collision> entered;
  std::function<void(std::string_view hook)> react;

  void OnCollisionEnter(const Collision& collision) override {
    entered.push_back(collision);
    note("OnCollisionEnter", collision.collider->node());
  }
  void OnCollisionExit(const Collision& collision) override { note("OnCollisionExit", collision.collider->node()); }
  void OnTriggerEnter(Collider& other) override { note("OnTriggerEnter", other.node()); }
  void OnTriggerExit(Collider& other) override { note("OnTriggerExit", other.node()); }

 private:
  void note(std::string_view hook, const Node& other) {
    calls.push_back(std::string(hook) + " " + other.name());
    if (react) react(hook);
  }
};

class PhysicsTest : public EngineTest {
 protected:
  static constexpr float kStep = 0.02f;

  PhysicsTest() {
    registerPhysicsComponents();
    world.time().fixedDeltaTime = kStep;
  }
  ~PhysicsTest() override {
    Physics::gravity = {0, -9.81f, 0};
    for (int a = 0; a < kLayerCount; ++a)
      for (int b = a; b < kLayerCount; ++b) Physics::setLayerCollision(a, b, true);
  }

  void steps(int count) { step(count, kStep); }

  template <class C = BoxCollider>
  C* collider(const std::string& name, glm::vec3 position, Node* parent = nullptr) {
    Node* node = world.createNode(name, parent);
    node->transform().localPosition = position;
    return node->addComponent<C>();
  }

  // A static box of `size` (edge lengths) centred at `position`.
  BoxCollider* staticBox(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1)) {
    BoxCollider* box = collider(name, position);
    box->size = size;
    return box;
  }

  // A 20 × 1 × 20 ground whose top is at y = 0.5.
  BoxCollider* ground() { return staticBox("Ground", {0, 0, 0}, {20, 1, 20}); }

  // A dynamic (or kinematic) body of mass 1 kg with a collider of type C.
  template <class C = SphereCollider>
  Rigidbody* body(const std::string& name, glm::vec3 position, bool kinematic = false) {
    C* shape = collider<C>(name, position);
    auto* rigid = shape->node().template addComponent<Rigidbody>();
    rigid->isKinematic = kinematic;
    return rigid;
  }

  static ContactRecorder* recorder(Component* on) { return on->node().addComponent<ContactRecorder>(); }

  PhysicsSystem physics{world};
};

}  // namespace engine::testing
