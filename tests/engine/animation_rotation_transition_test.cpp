// The rotation transition: timing on real time, both ways, replacing a running turn, axes.
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/register_animation.h"
#include "engine/animation/rotation_transition.h"
#include "tests/engine/engine_test_support.h"

namespace engine::testing {
namespace {

// Each plain step() advances a quarter of a second of real time, so the one-second turn set here
// takes four steps. With the time scale at 0, a transition that followed game time would never
// move.
class RotationTransitionTest : public EngineTest {
 protected:
  RotationTransitionTest() {
    registerAnimationComponents();
    world.time().timeScale = 0;  // transitions run while the game is paused
    transition = world.createNode("Screen")->addComponent<RotationTransition>();
    transition->duration = 1;
  }
  RotationTransition* transition = nullptr;
};

TEST_F(RotationTransitionTest, PlayInTurnsFromStartToEndOverItsDurationThenCallsBack) {
  int done = 0;
  transition->PlayIn([&] { ++done; });
  EXPECT_FLOAT_EQ(transition->angle(), 90);
  std::vector<float> angles;
  for (int i = 0; i < 4; ++i) {
    // Checked before each step, so the callback may come no earlier than the fourth step, the one
    // that reaches 0.
    EXPECT_EQ(done, 0) << "frame " << i;
    step();
    angles.push_back(transition->angle());
  }
  // Each step turns 90 / 4 = 22.5 degrees. These values are exact in binary, so the vectors can be
  // compared with ==.
  EXPECT_EQ(angles, (std::vector<float>{67.5f, 45, 22.5f, 0}));
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(transition->isPlaying());
  // Steps past the end show that the callback runs once and not on every later frame.
  step(3);
  EXPECT_EQ(done, 1);
}

TEST_F(RotationTransitionTest, PlayOutTurnsBack) {
  int done = 0;
  transition->PlayOut([&] { ++done; });
  EXPECT_FLOAT_EQ(transition->angle(), 0);
  step(2);
  EXPECT_FLOAT_EQ(transition->angle(), 45);
  step(2);
  EXPECT_FLOAT_EQ(transition->angle(), 90);
  EXPECT_EQ(done, 1);
}

TEST_F(RotationTransitionTest, ANewTurnReplacesTheRunningOne) {
  std::vector<std::string> calls;
  transition->PlayIn([&] { calls.push_back("in"); });
  step(2);
  transition->PlayOut([&] { calls.push_back("out"); });
  // PlayOut takes its full second from its own start, so three steps are not enough. PlayIn would
  // have ended within them, so the empty list shows that its callback was dropped.
  step(3);
  EXPECT_TRUE(calls.empty());
  step();
  EXPECT_EQ(calls, std::vector<std::string>{"out"});
}

TEST_F(RotationTransitionTest, ACallbackMayStartTheNextTurn) {
  int outs = 0;
  transition->duration = 0.5f;
  // The inner PlayOut starts while PlayIn is finishing, on the second step. Finishing must not
  // clear the new turn, which is why isPlaying has to hold afterwards.
  transition->PlayIn([&] { transition->PlayOut([&] { ++outs; }); });
  step(2);
  EXPECT_TRUE(transition->isPlaying());
  step(2);
  EXPECT_EQ(outs, 1);
}

TEST_F(RotationTransitionTest, TurnsAboutTheChosenAxisOfItsRestPose) {
  const glm::quat rest = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
  struct Case {
    RotationAxis axis;
    glm::vec3 vector;
  };
  for (Case c : {Case{RotationAxis::X, {1, 0, 0}}, Case{RotationAxis::Y, {0, 1, 0}}, Case{RotationAxis::Z, {0, 0, 1}}}) {
    auto* turner = world.createNode("Turner")->addComponent<RotationTransition>();
    turner->transform().localRotation = rest;
    turner->axis = c.axis;
    turner->startAngle = -60;
    turner->endAngle = 20;
    // With no duration, PlayIn still shows the start angle, and the next step lands on the end
    // angle.
    turner->duration = 0;
    turner->PlayIn();
    // The turn is multiplied on the right of the rest rotation, so it goes about the node's own
    // tilted axis and not the parent's.
    const glm::quat expectedStart = rest * glm::angleAxis(glm::radians(-60.0f), c.vector);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(glm::abs(glm::dot(turner->transform().localRotation, expectedStart)), 1, 1e-6f);
    step();
    const glm::quat expectedEnd = rest * glm::angleAxis(glm::radians(20.0f), c.vector);
    EXPECT_NEAR(glm::abs(glm::dot(turner->transform().localRotation, expectedEnd)), 1, 1e-6f);
    EXPECT_FALSE(turner->isPlaying());
  }
}

TEST_F(RotationTransitionTest, EaseShapesTheTurn) {
  transition->ease = Ease::InQuad;
  transition->PlayIn();
  step(2);
  // Halfway through, InQuad has covered 0.5 * 0.5 = 0.25 of the turn: 67.5 degrees, where a linear
  // turn would be at 45.
  EXPECT_FLOAT_EQ(transition->angle(), 90 - 90 * 0.25f);
}

}  // namespace
}  // namespace engine::testing
