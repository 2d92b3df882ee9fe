// Contact calls: collision enter with contact points and exit, triggers, the body's node,
// colliders that are disabled or destroyed, exceptions in hooks, and the layer matrix.
#include <stdexcept>

#include "tests/engine/physics_test_support.h"

namespace engine::testing {
namespace {

using Calls = std::vector<std::string>;

// Both ends of one contact are checked: the ball and the ground are told of the same landing with
// mirrored normals and velocities, and of the same parting.
TEST_F(PhysicsTest, LandingCallsCollisionEnterOnBothSidesWithContactPoints) {
  ContactRecorder* onGround = recorder(ground());
  Rigidbody* ball = body("Ball", {0, 3, 0});
  ContactRecorder* onBall = recorder(ball);
  steps(100);  // falls about 0.6 s, then rests: one enter only
  // These are ASSERTs because front() below would be undefined on an empty list.
  ASSERT_EQ(onBall->calls, Calls{"OnCollisionEnter Ground"});
  ASSERT_EQ(onGround->calls, Calls{"OnCollisionEnter Ball"});

  const Collision& seenByBall = onBall->entered.front();
  EXPECT_EQ(seenByBall.collider.get(), world.find("Ground")->getComponent<BoxCollider>());
  // The ground has a BoxCollider but no Rigidbody, so the ball is told a null rigidbody.
  EXPECT_EQ(seenByBall.rigidbody.get(), nullptr);
  ASSERT_FALSE(seenByBall.contacts.empty());
  for (const ContactPoint& contact : seenByBall.contacts) {
    EXPECT_NEAR(contact.point.y, 0.5f, 0.05f);
    EXPECT_NEAR(contact.point.x, 0, 0.05f);
    EXPECT_NEAR(contact.normal.y, 1, 1e-4f);  // from the ground towards the ball
  }
  // The relative velocity is the other side's minus one's own. The centre drops 2 m, from y = 3 to
  // 1, which gives about sqrt(2 × 9.81 × 2) = 6.3 m/s downwards, so the ball sees 0 - (-6.3) =
  // +6.3 and the ground sees -6.3.
  EXPECT_GT(seenByBall.relativeVelocity.y, 6);  // the ground rushes up at the falling ball

  const Collision& seenByGround = onGround->entered.front();
  EXPECT_EQ(seenByGround.rigidbody.get(), ball);
  ASSERT_FALSE(seenByGround.contacts.empty());
  EXPECT_NEAR(seenByGround.contacts.front().normal.y, -1, 1e-4f);
  EXPECT_LT(seenByGround.relativeVelocity.y, -6);

  // Five steps at just under 8 m/s lift the ball about 0.7 m, enough to end the contact but too
  // short for it to fall back and enter again.
  ball->setVelocity({0, 8, 0});
  steps(5);
  EXPECT_EQ(onBall->calls, (Calls{"OnCollisionEnter Ground", "OnCollisionExit Ground"}));
  EXPECT_EQ(onGround->calls, (Calls{"OnCollisionEnter Ball", "OnCollisionExit Ball"}));
}

TEST_F(PhysicsTest, KinematicBodyPassingThroughATriggerEntersAndExitsIt) {
  BoxCollider* gate = staticBox("Gate", {5, 0, 0});
  gate->isTrigger = true;
  ContactRecorder* onGate = recorder(gate);
  Rigidbody* train = body<BoxCollider>("Train", {0, 0, 0}, true);
  ContactRecorder* onTrain = recorder(train);
  std::vector<float> calledAt;
  // The recorder runs react inside the hook, so this samples where the train is at the moment of
  // the call, not after the step.
  onTrain->react = [&](std::string_view) { calledAt.push_back(train->transform().position().x); };
  for (int i = 1; i <= 40; ++i) {
    // Multiples of 0.25 are exact in binary, which lets the positions below be compared without a
    // tolerance. The gate is at x = 5: contact starts at 4.0, still holds at 6.0 and is gone at
    // the next stop, 6.25.
    train->transform().localPosition.x = 0.25f * static_cast<float>(i);
    steps(1);
  }
  EXPECT_EQ(onGate->calls, (Calls{"OnTriggerEnter Train", "OnTriggerExit Train"}));
  EXPECT_EQ(onTrain->calls, (Calls{"OnTriggerEnter Gate", "OnTriggerExit Gate"}));
  // Boxes of 1 m touch while their centres are at most 1 m apart.
  EXPECT_EQ(calledAt, (std::vector<float>{4.0f, 6.25f}));
}

TEST_F(PhysicsTest, TriggersDoNotStopBodiesAndStaticThingsNeverMeet) {
  // The zone spans -2 to 2 on each axis, so the wall and the post are inside it from the start,
  // while the ball falls between them without touching either.
  BoxCollider* zone = staticBox("Zone", {0, 0, 0}, {4, 4, 4});
  zone->isTrigger = true;
  ContactRecorder* onZone = recorder(zone);
  ContactRecorder* onWall = recorder(staticBox("Wall", {1.5f, 0, 1.5f}));  // static, in a static trigger
  ContactRecorder* onPost = recorder(body<BoxCollider>("Post", {-1.5f, 0, -1.5f}, true));  // kinematic, in it too
  staticBox("Base", {-1.5f, 0.5f, -1.5f});  // static solid, overlapping the kinematic post
  Rigidbody* ball = body("Ball", {0, 3, 0});
  ContactRecorder* onBall = recorder(ball);
  // In 0.6 s the ball falls about 1.8 m, to y = 1.2: past the zone's top at y = 2 but not out of
  // the bottom, so no exit is expected.
  steps(30);
  EXPECT_EQ(onBall->calls, Calls{"OnTriggerEnter Zone"});
  EXPECT_NEAR(ball->velocity().y, -9.81f * 30 * kStep, 1e-3f);  // the zone does not slow it
  // The post overlaps the zone from the first step and the ball arrives later, which fixes this
  // order. The wall is missing because two static colliders make no calls, even if one is a
  // trigger.
  EXPECT_EQ(onZone->calls, (Calls{"OnTriggerEnter Post", "OnTriggerEnter Ball"}));
  EXPECT_TRUE(onWall->calls.empty());
  // The overlap with the solid static base gives the kinematic post no collision call.
  EXPECT_EQ(onPost->calls, Calls{"OnTriggerEnter Zone"});
}

TEST_F(PhysicsTest, ATriggerOnABodyFollowsItWithoutHoldingItUp) {
  ContactRecorder* onGround = recorder(ground());
  Rigidbody* car = body("Car", {0, 3, 0});
  auto* sensor = car->node().addComponent<SphereCollider>();
  sensor->isTrigger = true;
  // The sensor reaches the ground's top (y = 0.5) when the car's centre is at y = 2, while the
  // solid sphere of radius 0.5 gets there at y = 1. Hence the trigger call comes before the
  // collision call.
  sensor->radius = 1.5f;
  ContactRecorder* onCar = recorder(car);
  steps(100);
  EXPECT_EQ(onCar->calls, (Calls{"OnTriggerEnter Ground", "OnCollisionEnter Ground"}));
  EXPECT_EQ(onGround->calls, (Calls{"OnTriggerEnter Car", "OnCollisionEnter Car"}));
  // Resting at y = 1 shows that the small sphere carries the car; held up by the sensor it would
  // stop at y = 2.
  EXPECT_NEAR(car->transform().position().y, 1, 0.02f);
}

TEST_F(PhysicsTest, ContactsOfAChildColliderReachTheBodysNodeToo) {
  ground();
  Rigidbody* car = body<BoxCollider>("Car", {0, 3, 0});
  // The bumper hangs 1 m below the car and has no Rigidbody of its own. It lands with the car's
  // centre at y = 2, where the car's own box still ends at y = 1.5, so the car's call can only
  // come from the child's contact.
  Collider* bumper = collider("Bumper", {0, -1, 0}, &car->node());
  ContactRecorder* onCar = recorder(car);
  ContactRecorder* onBumper = recorder(bumper);
  steps(100);
  EXPECT_EQ(onBumper->calls, Calls{"OnCollisionEnter Ground"});
  EXPECT_EQ(onCar->calls, Calls{"OnCollisionEnter Ground"});
}

TEST_F(PhysicsTest, DisabledOrDestroyedCollidersMakeNoFurtherCalls) {
  struct Case {
    const char* name;
    std::function<void(World&, Collider&)> act;
  };
  const Case cases[] = {
      {"collider disabled", [](World&, Collider& c) { c.setEnabled(false); }},
      {"node deactivated", [](World&, Collider& c) { c.node().setActive(false); }},
      {"collider destroyed", [](World& w, Collider& c) { w.destroy(&c); }},
      {"node destroyed", [](World& w, Collider& c) { w.destroy(&c.node()); }},
  };
  // The cases share one world. Floors 3 m wide placed 5 m apart leave 2 m gaps, so a ball that
  // drops out of one case cannot land in another.
  float x = -8;
  for (const Case& c : cases) {
    ContactRecorder* onFloor = recorder(staticBox("Floor", {x, 0, 0}, {3, 1, 3}));
    Rigidbody* ball = body("Ball", {x, 1.5f, 0});
    steps(50);
    ASSERT_EQ(onFloor->calls, Calls{"OnCollisionEnter Ball"}) << c.name;
    c.act(world, *ball->node().getComponent<SphereCollider>());
    steps(50);
    // The list is unchanged: losing the collider brings the floor no OnCollisionExit, and the ball
    // makes no new contact.
    EXPECT_EQ(onFloor->calls, Calls{"OnCollisionEnter Ball"}) << c.name;
    x += 5;
  }
}

TEST_F(PhysicsTest, ACollisionDisabledByTheFirstSidesCallIsNotToldToTheSecond) {
  ContactRecorder* onGround = recorder(ground());  // placed first, so it hears first
  Rigidbody* ball = body("Ball", {0, 1, 0});
  ContactRecorder* onBall = recorder(ball);
  // The collider is switched off inside the ground's hook, before the ball's turn, so the pending
  // call to the ball has to be dropped.
  onGround->react = [&](std::string_view) { ball->node().getComponent<SphereCollider>()->setEnabled(false); };
  steps(10);
  EXPECT_EQ(onGround->calls, Calls{"OnCollisionEnter Ball"});
  EXPECT_TRUE(onBall->calls.empty());
}

TEST_F(PhysicsTest, ReEnabledColliderEntersAgain) {
  ContactRecorder* onGround = recorder(ground());
  Rigidbody* ball = body("Ball", {0, 1, 0});
  steps(5);
  auto* sphere = ball->node().getComponent<SphereCollider>();
  // No step runs between the two calls, yet the contact counts as new: a second enter arrives,
  // with no exit before it.
  sphere->setEnabled(false);
  sphere->setEnabled(true);
  steps(5);
  EXPECT_EQ(onGround->calls, (Calls{"OnCollisionEnter Ball", "OnCollisionEnter Ball"}));
}

// Throws from its hook, so that the test can see whether the exception stays confined to this one
// component.
class Thrower : public Component {
 public:
  void OnCollisionEnter(const Collision&) override { throw std::runtime_error("boom"); }
};

TEST_F(PhysicsTest, AnExceptionInAHookIsLoggedAndTheOtherComponentsStillHear) {
  registerComponent<Thrower>("Thrower");
  BoxCollider* floor = ground();
  // The Thrower shares the ground's node with a recorder, so both a neighbour on the same node and
  // the other side of the contact are checked.
  floor->node().addComponent<Thrower>();
  ContactRecorder* onGround = recorder(floor);
  ContactRecorder* onBall = recorder(body("Ball", {0, 1, 0}));
  LogCapture capture;
  steps(10);
  EXPECT_TRUE(capture.has(LogLevel::Error, "exception in Ground.Thrower.OnCollisionEnter: boom"));
  EXPECT_EQ(onGround->calls, Calls{"OnCollisionEnter Ball"});
  EXPECT_EQ(onBall->calls, Calls{"OnCollisionEnter Ground"});
}

TEST_F(PhysicsTest, TheLayerMatrixDecidesWhichLayersCollide) {
  struct Case {
    int ballLayer, groundLayer;
    std::pair<int, int> disabled;
    bool lands;
  };
  // Only the exact pair matters: switching off 8 with 8 leaves 8 on 9 solid, while 9 with 9 shows
  // that a layer can be kept from colliding with itself.
  for (Case c : {Case{8, 9, {8, 9}, false}, Case{8, 9, {8, 8}, true}, Case{9, 9, {9, 9}, false}, Case{8, 9, {1, 2}, true}}) {
    Physics::setLayerCollision(c.disabled.first, c.disabled.second, false);
    BoxCollider* floor = ground();
    floor->node().layer = c.groundLayer;
    ContactRecorder* onGround = recorder(floor);
    Rigidbody* ball = body("Ball", {0, 2, 0});
    ball->node().layer = c.ballLayer;
    steps(50);
    // A ball that lands rests at y = 1; one that passes through has fallen about 5 m after 50
    // steps, to y = -3.
    EXPECT_EQ(ball->transform().position().y > 0.9f, c.lands) << c.ballLayer << " on " << c.groundLayer;
    EXPECT_EQ(onGround->calls.size(), c.lands ? 1u : 0u) << c.ballLayer << " on " << c.groundLayer;
    // The matrix is shared static state, so the pair is switched back on before the next case.
    Physics::setLayerCollision(c.disabled.first, c.disabled.second, true);
    world.destroy(&floor->node());
    world.destroy(&ball->node());
    steps(1);
  }
}

TEST_F(PhysicsTest, ChangingTheMatrixOrANodesLayerActsAtTheNextStep) {
  ground()->node().layer = 3;
  Rigidbody* ball = body("Ball", {0, 1, 0});
  steps(20);
  ASSERT_NEAR(ball->transform().position().y, 1, 0.02f);
  // The ball, on layer 0, is already at rest on the ground, so this also covers a contact that
  // exists when its pair is disabled. Twenty steps of falling then bring it to about y = 0.2.
  Physics::setLayerCollision(0, 3, false);
  steps(20);
  EXPECT_LT(ball->transform().position().y, 0.5f);  // falls through
  ball->transform().localPosition = {0, 3, 0};
  ball->setVelocity({0, 0, 0});
  // The pair 0 and 3 stays disabled; moving the ball to layer 4 is what makes the ground solid for
  // it again.
  ball->node().layer = 4;
  steps(60);
  EXPECT_NEAR(ball->transform().position().y, 1, 0.02f);
}

TEST_F(PhysicsTest, BadLayersAreReported) {
  LogCapture capture;
  Physics::setLayerCollision(-1, 32, false);
  EXPECT_TRUE(capture.has(LogLevel::Error, "Physics::setLayerCollision: layers are 0 to 31 (got -1 and 32)"));
  // The rejected call left this pair enabled. For a layer out of range the query answers false.
  EXPECT_TRUE(Physics::layersCollide(0, 31));
  EXPECT_FALSE(Physics::layersCollide(0, 32));
  Rigidbody* ball = body("Ball", {0, 0, 0});
  // The layer is a plain field that accepts the value, so the error is looked for after a step.
  ball->node().layer = 40;
  steps(1);
  EXPECT_TRUE(capture.has(LogLevel::Error, "node \"Ball\" has layer 40; layers are 0 to 31"));
}

}  // namespace
}  // namespace engine::testing
