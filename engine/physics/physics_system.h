#pragma once
// The physics system: simulates a world's colliders and rigid bodies with Bullet at every
// physics step and calls the contact hooks. Create it after the world and destroy it before;
// one exists at a time. It picks up the colliders and bodies already enabled in the world.
// Without it colliders and bodies are inert and queries hit nothing.
#include <memory>

#include "engine/world.h"

namespace engine {

class ContactTracker;
class PhysicsScene;

class PhysicsSystem final : public WorldSystem {
 public:
  explicit PhysicsSystem(World& world);
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  static PhysicsSystem* current();

  // One step of exactly `seconds` (after the FixedUpdate calls):
  //   1. colliders enabled since the last step are placed, edits to collider fields applied;
  //   2. kinematic bodies and static colliders take their nodes' poses, dynamic bodies whose
  //      node was moved by code jump there, drag slows every dynamic body;
  //   3. Bullet advances once by `seconds`;
  //   4. dynamic bodies move their nodes (parents before children);
  //   5. OnCollisionExit / OnTriggerExit, then OnCollisionEnter / OnTriggerEnter, for the pairs
  //      of colliders that stopped or started touching: on the enabled components of both
  //      nodes, and of the node of a collider's body when that is another node. A pair whose
  //      collider was disabled or destroyed ends without a call; an exception in a hook is
  //      logged with the component and the other calls go on.
  void fixedStep(float seconds) override;

  // Internal to engine/physics.
  PhysicsScene& scene() { return *scene_; }

 private:
  static PhysicsSystem* current_;

  World& world_;
  std::unique_ptr<PhysicsScene> scene_;
  std::unique_ptr<ContactTracker> contacts_;
};

}  // namespace engine
