// The player's car, the computer cars, the deadly obstacles, the break-apart and the follow
// camera, on real physics.
#include <gtest/gtest.h>

#include <functional>

#include "crossing_fixture.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/render/mesh_renderer.h"
#include "games/crossing/ai_control.h"
#include "games/crossing/car_control.h"
#include "games/crossing/car_crash_script.h"
#include "games/crossing/smooth_follow.h"
#include "games/crossing/train_control.h"

namespace crossing_test {
namespace {

using Vehicles = VehicleWorld;

// A computer car's velocity read after a physics step carries that step's cruise drag (0.6 %).
constexpr float kCruiseDragLoss = 0.2f;
// A computer car standing with something other than a train inside its 40 m look-ahead keeps its
// velocity, zero at the start; obstacles it is meant to reach start farther away.
constexpr float kBeyondLookAhead = 50;

// The speed of 20 and BreakSpeed of 3 are the numbers the tests read back: velocity z is 20 while
// the pointer is held and drag is 3 after a release. A test that wants a body or collider on the
// car adds it before calling this.
CarControl* makePlayer(engine::Node* car) {
  auto* control = car->addComponent<CarControl>();
  control->speed = 20;
  control->BreakSpeed = 3;
  return control;
}

TEST_F(Vehicles, HoldingDrivesOnlyOnceTheLevelIsReadyAndReleasingBrakes) {
  addRoad();
  engine::Node* car = addCar("Player", "Player", 0, 0);
  CarControl* control = makePlayer(car);
  engine::Input::shared().pressPointer({100, 100});
  // Ten frames of 1/60 s at speed 20 would carry the car about 3.3 units, so a position within
  // 0.01 of zero shows that it never started.
  step(10);
  EXPECT_NEAR(car->transform().position().z, 0, 0.01f) << "holding before the countdown ends does nothing";

  // The pointer is still down from before, so setting Ready is enough to start the drive without a
  // second press.
  manager->Ready = true;
  // Three frames last 0.05 s, which always holds at least two physics steps of 0.02 s, whatever
  // the accumulator held before.
  step(3);
  EXPECT_NEAR(control->body()->velocity().z, 20, 0.01f);
  EXPECT_EQ(control->body()->drag, 0);
  stepSeconds(1);
  EXPECT_GT(car->transform().position().z, 15);

  engine::Input::shared().releasePointer();
  step(3);
  EXPECT_EQ(control->body()->drag, 3);
  // Drag 3 takes about 6 % of the velocity in each 0.02 s step, so 150 steps bring 20 down to
  // roughly 0.002, well under the tolerance.
  stepSeconds(3);
  EXPECT_NEAR(control->body()->velocity().z, 0, 0.05f) << "the car coasts to a stop";
}

// Press, release, press: the car drives again at full speed with no drag, however the release
// falls among the physics steps (frames of 1/60 s, steps of 0.02 s: some frames have none).
TEST_F(Vehicles, HoldingAfterAReleaseDrivesAgainWithNoDrag) {
  // Both counts are in rendered frames, not physics steps. A release of one frame lasts 0.0167 s,
  // less than a step, so the release and the next press can both fall between two steps.
  struct Case {
    int heldFrames;
    int releasedFrames;
  };
  // Six frames take as long as five physics steps, so the two line up again every six frames.
  // Holding for 3, 4, 5 or 6 frames therefore puts the release at different points of that cycle,
  // and 30 released frames give the brake half a second to act.
  const Case cases[] = {{3, 1}, {4, 1}, {5, 1}, {6, 1}, {3, 2}, {4, 2}, {3, 3}, {3, 30}};
  addRoad();
  manager->Ready = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "held " << c.heldFrames << " frames, released " << c.releasedFrames);
    // Each case gets a new car, so drag or velocity left by the case before cannot make this one
    // pass or fail.
    engine::Node* car = addCar("Player", "Player", 0, 0);
    CarControl* control = makePlayer(car);
    step();
    engine::Input::shared().pressPointer({100, 100});
    step(c.heldFrames);
    engine::Input::shared().releasePointer();
    step(c.releasedFrames);
    engine::Input::shared().pressPointer({100, 100});
    step();  // the physics steps of a frame see the input of the frame before
    for (int frame = 0; frame < 8; ++frame) {
      // fixedTime moves on only when a physics step runs, so an unchanged value marks a frame in
      // which velocity and drag could not have been updated.
      const double stepsBefore = world->time().fixedTime;
      step();
      if (world->time().fixedTime == stepsBefore) continue;  // a frame without a physics step
      EXPECT_EQ(control->body()->drag, 0) << "frame " << frame;
      EXPECT_NEAR(control->body()->velocity().z, 20, 0.01f) << "frame " << frame;
    }
    // The input object is shared by all the cases, so the pointer must be up again before the next
    // car takes its first step.
    engine::Input::shared().releasePointer();
    world->destroy(car);
    step();
  }
}

TEST_F(Vehicles, AReleaseAfterTheWinStillBrakesButHoldingNoLongerDrives) {
  addRoad();
  engine::Node* car = addCar("Player", "Player", 0, 0);
  CarControl* control = makePlayer(car);
  manager->Ready = true;
  step();
  // The win is set by hand before the first press, so the car has no earlier speed and any
  // velocity afterwards could only come from holding.
  control->GameWin = true;
  engine::Input::shared().pressPointer({100, 100});
  step(5);
  EXPECT_NEAR(control->body()->velocity().z, 0, 0.01f);
  engine::Input::shared().releasePointer();
  step(3);
  EXPECT_EQ(control->body()->drag, 3);
}

TEST_F(Vehicles, TheFinishGoesToThePlayerWhoTouchesItFirst) {
  addRoad();
  engine::Node* car = addCar("Player", "Player", 0, 0);
  CarControl* control = makePlayer(car);
  engine::Node* blast = world->createNode("Blast", car);
  // The blast starts inactive, so finding it active at the end proves that reaching the line
  // switched it on.
  blast->setActive(false);
  control->Blast = blast;
  // The Ref turns false once its node is destroyed, which lets the test ask about the line after
  // it is gone. A raw pointer would dangle there.
  engine::Ref<engine::Node> finish = addObstacle("Finish", "Finish", {0, 0.5f, 12}, {14, 1, 0.3f});
  manager->Ready = true;
  engine::Input::shared().pressPointer({100, 100});
  stepSeconds(1);
  EXPECT_TRUE(control->GameWin);
  EXPECT_TRUE(blast->activeSelf());
  EXPECT_FALSE(finish) << "the finish line is destroyed";
  EXPECT_TRUE(manager->GameEnd);
}

TEST_F(Vehicles, AComputerCarStopsForATrainAheadAndDrivesOnWhenItIsGone) {
  addRoad();
  engine::Node* car = addCar("AI", "AI", 0, 0);
  auto* ai = car->addComponent<AIcontrol>();
  manager->Ready = true;
  step(3);
  EXPECT_GE(ai->speed, 20);
  EXPECT_LE(ai->speed, 26);
  // The top speed of 26 loses 26 * 0.006 = 0.156 in a step, which is why a tolerance of 0.2 covers
  // the whole speed range.
  EXPECT_NEAR(ai->body()->velocity().z, ai->speed, kCruiseDragLoss);
  EXPECT_FLOAT_EQ(ai->body()->drag, 0.3f);

  // The capture begins once the car is cruising. The single message expected after three frames
  // means the sighting is logged when it begins and not again while the train stays ahead.
  engine::LogCapture capture;
  // The train is 3 deep and centred on z 30, so its near face at 28.5 is well inside the 40 m
  // look-ahead.
  engine::Node* train = addObstacle("Train", "Train", {0, 1.4f, 30}, {16, 2.8f, 3});
  step(3);
  EXPECT_NEAR(glm::length(ai->body()->velocity()), 0, 0.01f);
  EXPECT_FLOAT_EQ(ai->body()->drag, 1.2f);
  EXPECT_EQ(capture.count(engine::LogLevel::Info, "Train Hit"), 1);

  // With a width of 16 the moved train spans x 32 to 48, clear of the car's line at x 0.
  train->transform().localPosition.x = 40;  // the train has passed
  step(3);
  EXPECT_NEAR(ai->body()->velocity().z, ai->speed, kCruiseDragLoss);
  EXPECT_FLOAT_EQ(ai->body()->drag, 0.3f);
}

TEST_F(Vehicles, AComputerCarKeepsItsLastVelocityWithAnotherObstacleAhead) {
  addRoad();
  engine::Node* car = addCar("AI", "AI", 0, 0);
  auto* ai = car->addComponent<AIcontrol>();
  manager->Ready = true;
  step(3);
  // 7 lies outside the cruise range of 20 to 26, so reading about 7 afterwards shows that the
  // control neither set its own speed again nor stopped the car.
  ai->body()->setVelocity({0, 0, 7});
  addObstacle("Crusher", "Dead", {0, 1, 30}, {14, 2, 3});
  step(2);
  EXPECT_NEAR(ai->body()->velocity().z, 7, 0.2f);
}

TEST_F(Vehicles, AComputerCarAtTheFinishStopsAndTakesTheWinFromThePlayer) {
  addRoad();
  engine::Node* car = addCar("AI", "AI", 0, 0);
  auto* ai = car->addComponent<AIcontrol>();
  // Beyond the look-ahead: the car starts, then coasts once its ray sees the line.
  engine::Ref<engine::Node> finish = addObstacle("Finish", "Finish", {0, 0.5f, kBeyondLookAhead}, {14, 1, 0.3f});
  manager->Ready = true;
  // From about z 10 the line is in view and the car is no longer driven. At drag 0.3 even the
  // slowest car, at 20, could coast 20 / 0.3 = 67 units, and it covers the remaining 40 in about 3
  // s.
  stepSeconds(5);
  EXPECT_FALSE(manager->first);
  EXPECT_FALSE(ai->enabled());
  EXPECT_TRUE(finish) << "only the player's car breaks the finish line";
  EXPECT_LT(car->transform().position().z, kBeyondLookAhead);
}

TEST_F(Vehicles, AnObstacleHittingAComputerCarStopsDrivingIt) {
  addRoad();
  engine::Node* car = addCar("AI", "AI", 0, 0);
  auto* ai = car->addComponent<AIcontrol>();
  engine::Node* roller = addObstacle("Roller", "Dead", {0, 1, kBeyondLookAhead}, {3, 2, 3});
  roller->addComponent<TrainControl>();
  manager->Ready = true;
  stepSeconds(5);
  EXPECT_FALSE(ai->enabled());
}

// Only root nodes with exactly this name are counted, inactive ones included, so the result relies
// on an effect copy keeping its template's name and standing at the root. Each comparison adds 1
// or 0.
int rootsNamed(const engine::World& world, const std::string& name) {
  int count = 0;
  for (std::size_t i = 0; i < world.rootCount(); ++i) count += world.root(i)->name() == name;
  return count;
}

TEST_F(Vehicles, AnObstacleHittingThePlayerEndsTheLevelAndLaterHitsChangeNothing) {
  addRoad();
  engine::Node* car = addCar("Player", "Player", 0, 0);
  makePlayer(car);
  engine::Node* effect = world->createNode("HitEffect");
  effect->setActive(false);
  manager->carHitEffect = effect;
  // The crushers share one distance but span heights 0.35 to 0.85 and 0.95 to 1.45, so they are
  // two separate bodies that one approach can hit. A second hit that was not ignored would leave a
  // third HitEffect root.
  for (float height : {0.6f, 1.2f}) {
    engine::Node* crusher = addObstacle("Crusher", "Dead", {0, height, 8}, {14, 0.5f, 3});
    crusher->addComponent<TrainControl>();
  }
  manager->Ready = true;
  engine::Input::shared().pressPointer({100, 100});
  stepSeconds(1);
  EXPECT_TRUE(manager->GameEnd);
  EXPECT_EQ(rootsNamed(*world, "HitEffect"), 2) << "the template and one effect at the crash point";
}

TEST_F(Vehicles, TwoDeadlyHitsBreakTheCarApartOnce) {
  addRoad();
  engine::Node* car = addCar("AI", "AI", 0, 0);
  car->addComponent<AIcontrol>();
  // The parts start with only a renderer, so a Rigidbody or BoxCollider found on them later was
  // added by the break-apart.
  for (const char* part : {"Body", "Cabin"}) {
    engine::Node* mesh = world->createNode(part, car);
    mesh->addComponent<engine::MeshRenderer>();
  }
  engine::Node* effect = world->createNode("Spark");
  effect->setActive(false);
  auto* crash = car->addComponent<CarCrashScript>();
  crash->carCrashEffect = effect;
  // Both beams stand at the same distance and meet at height 0.65, so the car runs into them
  // almost together and the crash has to cope with two hits at once.
  addObstacle("Laser", "Dead", {0, 0.5f, kBeyondLookAhead}, {14, 0.3f, 0.3f});
  addObstacle("Laser2", "Dead", {0, 0.8f, kBeyondLookAhead}, {14, 0.3f, 0.3f});
  manager->Ready = true;
  stepSeconds(5);

  EXPECT_TRUE(crash->hasHit());
  // The parts are looked up below the car, so this also needs the break-apart to leave them as its
  // children.
  for (const char* part : {"Body", "Cabin"}) {
    engine::Node* mesh = car->findChild(part);
    EXPECT_TRUE(mesh->getComponent<engine::Rigidbody>()) << part;
    EXPECT_TRUE(mesh->getComponent<engine::BoxCollider>()) << part;
  }
  EXPECT_EQ(rootsNamed(*world, "Spark"), 2) << "the template and one effect";
}

TEST_F(Vehicles, ACarTemplateWithoutARigidBodyIsInertWithOneWarning) {
  addRoad();
  engine::Node* car = world->createNode("BrokenCar");
  car->tag = "Player";
  car->transform().localPosition = {0, 0.5f, 0};
  car->addComponent<engine::BoxCollider>();
  // The capture opens before the control is added, so a warning counts whether it comes on adding
  // or in the first frame.
  engine::LogCapture capture;
  CarControl* control = makePlayer(car);
  manager->Ready = true;
  engine::Input::shared().pressPointer({100, 100});
  step(10);
  EXPECT_EQ(capture.count(engine::LogLevel::Warning, "BrokenCar"), 1);
  EXPECT_FALSE(control->enabled());
  EXPECT_EQ(car->transform().position().z, 0);
}

TEST_F(Vehicles, AnObstacleWithoutAColliderHarmsNobody) {
  addRoad();
  engine::Node* car = addCar("Player", "Player", 0, 0);
  makePlayer(car);
  engine::Node* ghost = world->createNode("GhostTrain");
  // A kinematic body does not fall, which leaves the absent collider as the only thing wrong with
  // this node.
  ghost->addComponent<engine::Rigidbody>()->isKinematic = true;
  engine::LogCapture capture;
  auto* train = ghost->addComponent<TrainControl>();
  step();
  EXPECT_EQ(capture.count(engine::LogLevel::Warning, "GhostTrain"), 1);
  EXPECT_FALSE(train->enabled());
}

TEST_F(Vehicles, ACarOrObstacleMissingItsBodyOrColliderWarnsOnceByNameAndStaysInert) {
  struct Case {
    // The name goes on the node and is also the text searched for in the log, so a warning that
    // leaves out the node's name fails the case.
    const char* name;
    bool body;
    bool collider;
    std::function<engine::Component*(engine::Node*)> add;
  };
  const Case cases[] = {
      {"AICarWithoutBody", false, true, [](engine::Node* n) { return n->addComponent<AIcontrol>(); }},
      {"AICarWithoutCollider", true, false, [](engine::Node* n) { return n->addComponent<AIcontrol>(); }},
      {"PlayerCarWithoutCollider", true, false, [](engine::Node* n) { return makePlayer(n); }},
      {"TrainWithoutBody", false, true, [](engine::Node* n) { return n->addComponent<TrainControl>(); }},
  };
  addRoad();
  manager->Ready = true;
  engine::Input::shared().pressPointer({100, 100});
  // x grows before it is used, so the four pieces stand at -3, 0, 3 and 6 instead of inside one
  // another.
  float x = -6;
  for (const Case& c : cases) {
    engine::Node* piece = world->createNode(c.name);
    piece->transform().localPosition = {x += 3, 0.5f, 0};
    if (c.body) piece->addComponent<engine::Rigidbody>()->useGravity = false;
    if (c.collider) piece->addComponent<engine::BoxCollider>();
    // A new capture for each piece keeps the warnings of earlier pieces, which stay in the world,
    // out of this count.
    engine::LogCapture capture;
    engine::Component* driver = c.add(piece);
    // Ten frames give a check that runs on every frame the chance to repeat its warning, which the
    // count of one would expose.
    step(10);
    EXPECT_EQ(capture.count(engine::LogLevel::Warning, c.name), 1) << c.name;
    EXPECT_FALSE(driver->enabled()) << c.name;
    EXPECT_NEAR(piece->transform().position().z, 0, 1e-4f) << c.name << " does not drive";
  }
}

TEST_F(Vehicles, TheFollowCameraCoversItsFractionOfTheWayEachPhysicsStep) {
  engine::Node* target = world->createNode("Target");
  target->transform().localPosition = {0, 0, 10};
  engine::Node* rig = world->createNode("Rig");
  auto* follow = rig->addComponent<SmoothFollow>();
  follow->target = target;
  follow->offset = {0, 2, 0};
  follow->smoothSpeed = 0.5f;
  // Frames as long as the physics step run exactly one step each, whatever time the
  // accumulator already holds from the fixture's first frame.
  const float oneStep = world->time().fixedDeltaTime;
  // The rig starts at the origin and aims for target plus offset, (0, 2, 10). Half of the way in
  // one step is (0, 1, 5).
  world->step(oneStep);
  EXPECT_NEAR(rig->transform().position().z, 5, 1e-4f);
  EXPECT_NEAR(rig->transform().position().y, 1, 1e-4f);
  // Without the clamp a factor of 3 would overshoot from z 5 to 5 + 3 * 5 = 20. Clamped to 1, the
  // rig lands on 10.
  follow->smoothSpeed = 3;  // clamped to 1
  world->step(oneStep);
  EXPECT_NEAR(rig->transform().position().z, 10, 1e-4f);
}

}  // namespace
}  // namespace crossing_test
