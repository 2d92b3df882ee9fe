// Rigid bodies: gravity and landing, drag, friction, constraints, forces, kinematic motion, moves by code,
// bodies made of colliders on child nodes, and bad settings.
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "tests/engine/physics_test_support.h"

namespace engine::testing {
namespace {

TEST_F(PhysicsTest, FreeFallAdvancesExactlyOneBulletStepPerPhysicsStep) {
  Rigidbody* ball = body("Ball", {0, 50, 0});
  steps(25);
  // Semi-implicit Euler: after n steps v = -g n dt and y = y0 - g dt² n (n + 1) / 2.
  EXPECT_NEAR(ball->velocity().y, -9.81f * 25 * kStep, 1e-4f);
  // The drop is 9.81 × 0.0004 × 325 = 1.2753 m. Splitting each step in two would give 1.2508 m at
  // the same final velocity, so this check, and not the one on velocity, catches a wrong number of
  // steps.
  EXPECT_NEAR(ball->transform().position().y, 50 - 9.81f * kStep * kStep * 25 * 26 / 2, 1e-3f);
}

TEST_F(PhysicsTest, EachShapeFallsOntoAStaticBoxAndRestsOnIt) {
  struct Case {
    const char* name;
    std::function<Rigidbody*()> make;
    float restingHeight;  // of the body's node, over the ground's top at 0.5
  };
  ground();
  // The half heights are 0.5 for the sphere and the box and 1 for the capsule, each added to the
  // ground's 0.5. Placing them 6 m apart keeps them from touching.
  const Case cases[] = {
      {"sphere", [&] { return body<SphereCollider>("Sphere", {-6, 4, 0}); }, 1.0f},
      {"box", [&] { return body<BoxCollider>("Box", {0, 4, 0}); }, 1.0f},
      {"capsule", [&] { return body<CapsuleCollider>("Capsule", {6, 4, 0}); }, 1.5f},
  };
  std::vector<Rigidbody*> bodies;
  for (const Case& c : cases) bodies.push_back(c.make());
  // 3 s in all. The longest fall, about 3 m, takes under 0.8 s, which leaves the rest for
  // settling.
  steps(150);
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    EXPECT_NEAR(bodies[i]->transform().position().y, cases[i].restingHeight, 0.02f) << cases[i].name;
    EXPECT_NEAR(glm::length(bodies[i]->velocity()), 0, 0.05f) << cases[i].name;
  }
}

TEST_F(PhysicsTest, DragShrinksVelocityByDragTimesStepEachStep) {
  struct Case {
    float drag;
    float angularDrag;
  };
  float z = 0;
  // Drag 0.5 keeps 0.99 of the speed per step. Drag 60 × 0.02 s is 1.2, more than the whole speed,
  // so the factor is held at 0 and the body stops instead of turning round.
  for (Case c : {Case{0, 0}, Case{0.5f, 2}, Case{5, 10}, Case{60, 80}}) {
    // Earlier balls stay in the world, so each one gets its own place along z.
    Rigidbody* ball = body("Ball", {0, 0, z += 10});
    ball->useGravity = false;
    ball->drag = c.drag;
    ball->angularDrag = c.angularDrag;
    ball->setVelocity({3, 0, -1});
    ball->setAngularVelocity({0, 2, 0});
    const int n = 10;
    steps(n);
    const float linear = static_cast<float>(std::pow(std::max(0.0f, 1 - c.drag * kStep), n));
    const float angular = static_cast<float>(std::pow(std::max(0.0f, 1 - c.angularDrag * kStep), n));
    EXPECT_NEAR(ball->velocity().x, 3 * linear, 1e-5f) << "drag " << c.drag;
    EXPECT_NEAR(ball->velocity().z, -1 * linear, 1e-5f) << "drag " << c.drag;
    EXPECT_NEAR(ball->angularVelocity().y, 2 * angular, 1e-5f) << "angular drag " << c.angularDrag;
  }
}

TEST_F(PhysicsTest, ABoxSlidingOnTheGroundSlowsByTheProductOfBothFrictions) {
  struct Case {
    float boxFriction;
    float groundFriction;
  };
  for (Case c : {Case{0.5f, 0.5f}, Case{0, 0.5f}, Case{1, 0.2f}, Case{0.4f, 0}}) {
    // The ground's top is at y = 0 and the box's centre starts at 0.5, so the two touch from the
    // beginning.
    BoxCollider* ground = staticBox("Ground", {0, -0.5f, 0}, {20, 1, 200});
    ground->friction = c.groundFriction;
    Rigidbody* box = body<BoxCollider>("Box", {0, 0.5f, -80});
    box->node().getComponent<BoxCollider>()->friction = c.boxFriction;
    // Friction acts at the bottom face and would tip the box; with rotation frozen it can do
    // nothing but slow the slide.
    box->constraints.freezeRotationX = box->constraints.freezeRotationY = box->constraints.freezeRotationZ = true;
    steps(5);  // settles on the ground
    box->setVelocity({0, 0, 10});
    const int n = 10;
    steps(n);
    // Sliding under gravity alone: the speed drops by mu × g × step at every step.
    const float lost = c.boxFriction * c.groundFriction * 9.81f * kStep * n;
    // With 0.5 on 0.5 the product is 0.25, and ten steps take 0.25 × 9.81 × 0.2 = 0.49 m/s,
    // leaving about 9.51.
    EXPECT_NEAR(box->velocity().z, 10 - lost, 0.02f) << c.boxFriction << " on " << c.groundFriction;
    // The next round builds its pair in the same place, so this one has to go first.
    world.destroy(&ground->node());
    world.destroy(&box->node());
    steps(1);
  }
}

TEST_F(PhysicsTest, ABodyOfSeveralCollidersRubsWithTheLowestFrictionAndTakesEdits) {
  staticBox("Ground", {0, -0.5f, 0}, {20, 1, 200});
  Rigidbody* sled = body<BoxCollider>("Sled", {0, 0.5f, -80});
  sled->constraints.freezeRotationX = sled->constraints.freezeRotationY = sled->constraints.freezeRotationZ = true;
  BoxCollider* runner = collider("Runner", {0, 0, 1}, &sled->node());
  runner->friction = 0;
  // The child's 0 is lower than this 0.8 and counts for the whole body, so the product with the
  // ground's friction is 0.
  sled->node().getComponent<BoxCollider>()->friction = 0.8f;
  steps(5);
  sled->setVelocity({0, 0, 10});
  steps(10);
  EXPECT_NEAR(sled->velocity().z, 10, 1e-3f) << "the frictionless runner sets the body's friction";

  // Changed after the body has been simulated, so the new value must reach a body that already
  // exists.
  runner->friction = 1;  // now the lowest is 0.8, rubbing at 0.8 × 0.5 on the ground
  steps(10);
  // 0.4 × 9.81 × 0.2 s takes 0.78 m/s from the 10 kept so far.
  EXPECT_NEAR(sled->velocity().z, 10 - 0.4f * 9.81f * kStep * 10, 0.02f);
}

TEST_F(PhysicsTest, ConstraintsFreezeTheirAxes) {
  struct Case {
    const char* name;
    RigidbodyConstraints constraints;
    glm::bvec3 positionFrozen;
    glm::bvec3 rotationFrozen;
  };
  const Case cases[] = {
      {"none", {}, {false, false, false}, {false, false, false}},
      {"position x", {.freezePositionX = true}, {true, false, false}, {false, false, false}},
      {"position y (against gravity)", {.freezePositionY = true}, {false, true, false}, {false, false, false}},
      {"rotation x and z", {.freezeRotationX = true, .freezeRotationZ = true}, {false, false, false}, {true, false, true}},
  };
  float z = 0;
  for (const Case& c : cases) {
    const glm::vec3 start{0, 10, z += 10};
    Rigidbody* ball = body("Ball", start);
    ball->constraints = c.constraints;
    // Speed and spin are non-zero on each axis, so an axis that stays put must have been frozen.
    ball->setVelocity({2, 3, 1});
    ball->setAngularVelocity({1, 2, 3});
    steps(20);
    const glm::vec3 position = ball->transform().position();
    const glm::vec3 spin = ball->angularVelocity();
    for (int axis = 0; axis < 3; ++axis) {
      // An exact comparison that works both ways: a frozen axis may not drift at all and a free
      // one must have moved. Under gravity the free y still ends about 0.38 m above its start, so
      // it is not mistaken for frozen.
      EXPECT_EQ(position[axis] == start[axis], c.positionFrozen[axis]) << c.name << ", axis " << axis;
      EXPECT_EQ(spin[axis] == 0, c.rotationFrozen[axis]) << c.name << ", axis " << axis;
    }
  }
}

TEST_F(PhysicsTest, AddForceModesChangeVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    float velocityAfterOneStep;  // for (4, 0, 0) on 2 kg over 0.02 s
  };
  float z = 0;
  // Force is 4 / 2 kg × 0.02 s = 0.04 and Acceleration leaves out the mass: 4 × 0.02 = 0.08.
  // Impulse leaves out the time: 4 / 2 = 2. VelocityChange leaves out both.
  for (Case c : {Case{ForceMode::Force, 0.04f}, Case{ForceMode::Acceleration, 0.08f}, Case{ForceMode::Impulse, 2},
                 Case{ForceMode::VelocityChange, 4}}) {
    Rigidbody* ball = body("Ball", {0, 0, z += 10});
    ball->useGravity = false;
    ball->mass = 2;
    ball->AddForce({4, 0, 0}, c.mode);
    steps(1);
    EXPECT_NEAR(ball->velocity().x, c.velocityAfterOneStep, 1e-5f) << static_cast<int>(c.mode);
    steps(1);  // a force lasts one step only
    EXPECT_NEAR(ball->velocity().x, c.velocityAfterOneStep, 1e-5f) << static_cast<int>(c.mode);
  }
}

TEST_F(PhysicsTest, NaNAndInfinityAreRefusedAndTheBodyMovesOnAsItsTwin) {
  struct Case {
    const char* operation;
    std::function<void(Rigidbody&, float bad)> call;  // passes `bad` in one component
  };
  const float inf = std::numeric_limits<float>::infinity();
  const float bads[] = {std::numeric_limits<float>::quiet_NaN(), inf, -inf};
  // The bad value sits in a different component from case to case, so checking x alone would not
  // pass.
  const Case cases[] = {
      {"setVelocity", [](Rigidbody& b, float bad) { b.setVelocity({bad, 0, 0}); }},
      {"setAngularVelocity", [](Rigidbody& b, float bad) { b.setAngularVelocity({0, bad, 0}); }},
      {"AddForce", [](Rigidbody& b, float bad) { b.AddForce({0, 0, bad}, ForceMode::Impulse); }},
      {"MovePosition", [](Rigidbody& b, float bad) { b.MovePosition({bad, 1, 0}); }},
  };
  float z = 0;
  for (const Case& c : cases) {
    for (float bad : bads) {
      SCOPED_TRACE(std::string(c.operation) + " with " + std::to_string(bad));
      z += 10;
      // Both get the same settings and motion, but just Ball gets the bad call. A refused call
      // must leave no trace, so the two have to stay alike.
      Rigidbody* pair[] = {body("Ball", {0, 0, z}), body("Twin", {5, 0, z})};
      for (Rigidbody* b : pair) {
        b->useGravity = false;
        // Without angular drag the spin stays as set.
        b->angularDrag = 0;
        b->setVelocity({1, 2, 3});
        b->setAngularVelocity({0, 1, 0});
      }
      Rigidbody& ball = *pair[0];
      Rigidbody& twin = *pair[1];
      LogCapture capture;
      c.call(ball, bad);
      // The first count allows no error besides the expected refusal.
      EXPECT_EQ(capture.count(LogLevel::Error), 1);
      EXPECT_EQ(capture.count(LogLevel::Error, std::string("Ball.Rigidbody.") + c.operation + ": refused"), 1);
      steps(2);
      EXPECT_EQ(ball.velocity(), twin.velocity());
      EXPECT_EQ(ball.angularVelocity(), twin.angularVelocity());
      glm::vec3 moved = ball.transform().position() - glm::vec3(0, 0, z);
      glm::vec3 twinMoved = twin.transform().position() - glm::vec3(5, 0, z);
      // Velocities are compared exactly, but positions need a tolerance: the two start 5 m apart
      // in x, so their sums round differently.
      EXPECT_NEAR(glm::distance(moved, twinMoved), 0, 1e-5f);
      // Guards against both standing still: two steps at (1, 2, 3) m/s must move the twin by
      // (0.04, 0.08, 0.12).
      EXPECT_NEAR(glm::distance(twinMoved, glm::vec3(1, 2, 3) * 2.0f * kStep), 0, 1e-5f);
    }
  }
}

TEST_F(PhysicsTest, KinematicBodyMovedByItsTransformPushesADynamicOne) {
  Physics::gravity = {0, 0, 0};
  Rigidbody* pusher = body<BoxCollider>("Pusher", {0, 0, 0}, true);
  Rigidbody* crate = body<BoxCollider>("Crate", {2, 0, 0});
  ContactRecorder* onPusher = recorder(pusher);
  ContactRecorder* onCrate = recorder(crate);
  for (int i = 1; i <= 30; ++i) {
    pusher->transform().localPosition.x = 0.1f * static_cast<float>(i);  // 5 m/s
    steps(1);
  }
  EXPECT_FLOAT_EQ(pusher->transform().position().x, 3.0f);  // nothing moves a kinematic body back
  // Nobody sets this velocity. It comes from the distance moved per step: 0.1 m / 0.02 s = 5 m/s.
  EXPECT_NEAR(pusher->velocity().x, 5, 1e-3f);
  // The pusher ends at 3 and the two half widths add 1, so the crate belongs at 4 or beyond; 3.9
  // leaves room for a slight overlap.
  EXPECT_GT(crate->transform().position().x, 3.9f);
  EXPECT_GT(crate->velocity().x, 4.0f);
  // Stops the test here if there was no contact, because front() on an empty vector is undefined.
  ASSERT_FALSE(onPusher->calls.empty());
  EXPECT_EQ(onPusher->calls.front(), "OnCollisionEnter Crate");
  EXPECT_EQ(onCrate->calls.front(), "OnCollisionEnter Pusher");
  // The normal points towards the body that receives the callback: +x, from the pusher to the
  // crate.
  EXPECT_NEAR(onCrate->entered.front().contacts.front().normal.x, 1, 1e-3f);  // pushed from behind
}

TEST_F(PhysicsTest, KinematicBodyIgnoresForcesAndFallsOnceReleased) {
  Rigidbody* car = body<BoxCollider>("Car", {0, 5, 0}, true);
  // Must be dropped, not saved up. If it were applied on release, the car would shoot upwards at
  // 100 m/s and fail the checks at the end.
  car->AddForce({0, 100, 0}, ForceMode::VelocityChange);
  steps(10);
  EXPECT_FLOAT_EQ(car->transform().position().y, 5);
  car->isKinematic = false;
  steps(10);
  // Ten steps of free fall from rest drop it by about 0.22 m and reach about -1.96 m/s.
  EXPECT_LT(car->transform().position().y, 4.9f);
  EXPECT_LT(car->velocity().y, -1.5f);
}

TEST_F(PhysicsTest, MovePositionTakesEffectAtTheNextStep) {
  for (bool kinematic : {true, false}) {
    const float z = kinematic ? 0 : 10;
    Rigidbody* mover = body("Mover", {0, 0, z}, kinematic);
    mover->useGravity = false;
    mover->MovePosition({3, 1, z});
    EXPECT_EQ(mover->transform().position(), glm::vec3(0, 0, z)) << "kinematic " << kinematic;
    steps(1);
    // Exact for both kinds: the body starts at rest without gravity, so the step adds nothing to
    // the requested place.
    EXPECT_EQ(mover->transform().position(), glm::vec3(3, 1, z)) << "kinematic " << kinematic;
  }
}

TEST_F(PhysicsTest, DynamicBodyMovedByCodeJumpsThereAndKeepsItsVelocity) {
  Rigidbody* ball = body("Ball", {0, 0, 0});
  ball->useGravity = false;
  ball->setVelocity({1, 0, 0});
  steps(5);
  ball->transform().localPosition = {10, 0, 0};
  steps(1);
  // The jump comes first, then one step at 1 m/s adds 0.02. Taking the speed from the distance
  // moved, as for a kinematic body, would give hundreds of m/s.
  EXPECT_NEAR(ball->transform().position().x, 10 + 1 * kStep, 1e-5f);
  EXPECT_NEAR(ball->velocity().x, 1, 1e-5f);
}

TEST_F(PhysicsTest, CollidersOnChildNodesFormOneBody) {
  ground();
  Rigidbody* car = body<BoxCollider>("Car", {0, 5, 0});
  // Has no Rigidbody of its own, so its collider joins the car's body and carries the car when it
  // lands.
  BoxCollider* wheel = collider("Wheel", {0, -1, 0}, &car->node());
  wheel->size = {0.5f, 0.5f, 0.5f};
  steps(150);
  // The wheel (0.25 below its node, 1 below the car) stands on the ground.
  EXPECT_NEAR(car->transform().position().y, 0.5f + 0.25f + 1, 0.02f);
  EXPECT_EQ(wheel->attachedRigidbody(), car);
}

TEST_F(PhysicsTest, ChildBodyMovesOnItsOwnAndItsParentBodyLeavesItsCollider) {
  Physics::gravity = {0, 0, 0};
  Rigidbody* car = body<BoxCollider>("Car", {0, 0, 0});
  Rigidbody* part = body<BoxCollider>("Part", {0, 0, 0});
  part->node().setParent(&car->node());
  // Both boxes were made in the same spot. Moving the part 3 m away before the first step keeps
  // the overlap from being simulated and pushing them apart.
  part->node().transform().localPosition = {3, 0, 0};
  part->setVelocity({0, 1, 0});
  steps(10);
  EXPECT_NEAR(car->transform().position().y, 0, 1e-5f);
  // 10 steps × 0.02 s at 1 m/s is 0.2 m, and the car above it in the tree does not follow.
  EXPECT_NEAR(part->transform().position().y, 10 * kStep, 1e-4f);
  EXPECT_EQ(part->node().getComponent<BoxCollider>()->attachedRigidbody(), part);
}

TEST_F(PhysicsTest, ADisabledBodyLeavesItsCollidersStatic) {
  Physics::gravity = {0, 0, 0};
  Rigidbody* crate = body<BoxCollider>("Crate", {0, 0, 0});
  crate->setVelocity({1, 0, 0});
  steps(5);
  crate->setEnabled(false);
  steps(5);
  // The first five steps moved it 0.1 m; the five after disabling must add nothing.
  EXPECT_NEAR(crate->transform().position().x, 5 * kStep, 1e-5f);
  RaycastHit hit;
  // The ray starts 5 m to the left and still meets the box, so the collider outlives its body in
  // the simulation. The result is asserted because `hit` is read next.
  ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, 10, kAllLayers, &hit));
  EXPECT_EQ(hit.collider.get(), crate->node().getComponent<BoxCollider>());
  LogCapture capture;
  crate->setVelocity({1, 0, 0});
  EXPECT_TRUE(capture.has(LogLevel::Error, "Crate.Rigidbody.setVelocity: the body is not simulated"));
}

TEST_F(PhysicsTest, MassAtOrBelowZeroIsReportedAndOneKilogramUsed) {
  LogCapture capture;
  Rigidbody* ball = body("Ball", {0, 0, 0});
  ball->useGravity = false;
  ball->mass = 0;
  ball->AddForce({3, 0, 0}, ForceMode::Impulse);
  EXPECT_TRUE(capture.has(LogLevel::Error, "Ball.Rigidbody: mass must be above 0 kg"));
  // 3 / 1 kg = 3 m/s. No step has run, so an impulse changes the velocity inside the call, and the
  // mass is checked by then too.
  EXPECT_NEAR(ball->velocity().x, 3, 1e-5f);
}

TEST_F(PhysicsTest, BodiesAndCollidersLoadFromSceneFiles) {
  writeAsset("scenes/Drop.json", R"({"nodes": [
    {"name": "Ground", "components": [{"class": "BoxCollider", "size": [20, 1, 20]}]},
    {"name": "Pill", "position": [0, 5, 0], "components": [
      {"class": "CapsuleCollider", "radius": 0.25, "height": 2, "direction": "X", "center": [0, 0.25, 0]},
      {"class": "Rigidbody", "mass": 3, "drag": 0.1, "angularDrag": 0, "useGravity": true, "isKinematic": false,
       "constraints": {"freezeRotationX": true, "freezeRotationY": true, "freezeRotationZ": true}}]},
    {"name": "Zone", "position": [0, 10, 0], "components": [{"class": "SphereCollider", "radius": 2, "isTrigger": true}]}
  ]})");
  ASSERT_TRUE(world.loadSceneNow("Drop"));
  auto* pill = world.find("Pill")->getComponent<Rigidbody>();
  auto* capsule = world.find("Pill")->getComponent<CapsuleCollider>();
  // Stops before the pointers are used if a component was not loaded.
  ASSERT_TRUE(pill && capsule);
  // The file gives the direction as the text "X", which loading must turn into the enum value.
  EXPECT_EQ(capsule->direction, CapsuleDirection::X);
  EXPECT_FLOAT_EQ(pill->mass, 3);
  EXPECT_TRUE(pill->constraints.freezeRotationZ);
  EXPECT_TRUE(world.find("Zone")->getComponent<SphereCollider>()->isTrigger);
  // The frozen rotation keeps the collider's centre straight above the node. If the pill could
  // roll, the node's resting height would depend on its angle.
  steps(150);
  // Lying along x, the capsule's radius (0.25) over its centre (0.25 above the node) rests on 0.5.
  EXPECT_NEAR(pill->transform().position().y, 0.5f + 0.25f - 0.25f, 0.02f);
}

}  // namespace
}  // namespace engine::testing
