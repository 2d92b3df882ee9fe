// World pose through parents, re-parenting, euler angles.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <glm/gtc/epsilon.hpp>

#include "tests/engine/engine_test_support.h"

namespace engine::testing {
namespace {

// Checks how a node's local position, rotation and scale combine with its parents' into world
// values, and how world values are solved back into local ones. Most tests share a fixture whose
// parent is moved, turned and scaled, so that a missing or misordered step changes the result.
// Others re-parent nodes, feed setters values they must refuse while comparing the exact pose and
// the error log, and convert Euler angles to quaternions and back. Float results go through the
// helpers below, which compare with a tolerance and print both sides on failure.
constexpr float kTolerance = 1e-4f;

::testing::AssertionResult near(const glm::vec3& actual, const glm::vec3& expected) {
  // The tolerance is absolute and applies to each component separately, which suits the small
  // coordinates used here.
  if (glm::all(glm::epsilonEqual(actual, expected, kTolerance))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Euler angles equal up to whole turns, so 359.99999 matches 0.
::testing::AssertionResult nearAngles(const glm::vec3& actual, const glm::vec3& expected) {
  for (int i = 0; i < 3; ++i) {
    // For 359.99999 against 0 the remainder is 359.99999, and 360 minus that is 0.00001, so the
    // shorter way round is what counts.
    float off = std::fmod(std::abs(actual[i] - expected[i]), 360.0f);
    // Calls near for its message. It is sure to fail here: an angle off by more than 1e-3 after
    // removing whole turns is also off by more than its 1e-4.
    if (std::min(off, 360 - off) > 1e-3f) return near(actual, expected);
  }
  return ::testing::AssertionSuccess();
}

// The same rotation, whatever the sign of the quaternion.
::testing::AssertionResult sameRotation(const glm::quat& actual, const glm::quat& expected) {
  // q and -q are the same rotation, hence the absolute value. For unit quaternions the dot product
  // is the cosine of half the angle between them, so this accepts up to about 1.6 degrees.
  if (std::abs(glm::dot(actual, expected)) > 1 - kTolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ";
}

class TransformTest : public EngineTest {
 protected:
  // Parent at (10, 0, 0), turned 90 degrees about Y, scaled 2; child one unit along its local X.
  TransformTest() {
    parent = world.createNode("Parent");
    parent->transform().localPosition = {10, 0, 0};
    parent->transform().setLocalEulerAngles({0, 90, 0});
    parent->transform().localScale = glm::vec3(2);
    child = world.createNode("Child", parent);
    child->transform().localPosition = {1, 0, 0};
  }

  Node* parent = nullptr;
  Node* child = nullptr;
};

TEST_F(TransformTest, WorldValuesComposeThroughParents) {
  // Scale, then turn, then move: (1, 0, 0) becomes (2, 0, 0), the turn about Y makes it (0, 0,
  // -2), and the parent's position gives (10, 0, -2).
  EXPECT_TRUE(near(child->transform().position(), {10, 0, -2}));
  EXPECT_TRUE(near(child->transform().lossyScale(), glm::vec3(2)));

  child->transform().setLocalEulerAngles({0, 90, 0});
  EXPECT_TRUE(nearAngles(child->transform().eulerAngles(), {0, 180, 0}));
  EXPECT_TRUE(near(child->transform().forward(), {0, 0, -1}));

  Node* grandchild = world.createNode("Grandchild", child);
  grandchild->transform().localPosition = {0, 0, 1};
  // Two turns of 90 degrees send local Z to -Z, and the inherited scale doubles it: (10, 0, -2)
  // plus (0, 0, -2).
  EXPECT_TRUE(near(grandchild->transform().position(), {10, 0, -4}));
}

TEST_F(TransformTest, SettingWorldValuesSolvesForLocalOnes) {
  child->transform().setPosition({4, 6, 8});
  EXPECT_TRUE(near(child->transform().position(), {4, 6, 8}));
  // The same steps undone in reverse: subtracting the parent's position gives (-6, 6, 8), turning
  // back gives (-8, 6, -6), halving gives (-4, 3, -3).
  EXPECT_TRUE(near(child->transform().localPosition, {-4, 3, -3}));

  glm::quat wanted = Transform::eulerToQuat({30, 45, 60});
  child->transform().setRotation(wanted);
  EXPECT_TRUE(sameRotation(child->transform().rotation(), wanted));
  EXPECT_TRUE(near(child->transform().inverseTransformPoint(child->transform().transformPoint({1, 2, 3})), {1, 2, 3}));
}

TEST_F(TransformTest, SetParentKeepsTheWorldPose) {
  Node* other = world.createNode("Other");
  other->transform().localPosition = {-3, 1, 0};
  other->transform().setLocalEulerAngles({0, 0, 45});
  child->transform().setLocalEulerAngles({10, 20, 0});
  // Taken before the move, as copies, since setParent rewrites the local values to hold this pose.
  glm::vec3 position = child->transform().position();
  glm::quat rotation = child->transform().rotation();

  child->setParent(other);
  EXPECT_EQ(child->parent(), other);
  EXPECT_TRUE(near(child->transform().position(), position));
  EXPECT_TRUE(sameRotation(child->transform().rotation(), rotation));
  // The new parent has scale 1, so the 2 once inherited must now sit in the child's own local
  // scale.
  EXPECT_TRUE(near(child->transform().lossyScale(), glm::vec3(2)));

  child->setParent(nullptr);
  EXPECT_EQ(child->parent(), nullptr);
  // A node without a parent joins the world's roots at the end of the list.
  EXPECT_EQ(world.root(world.rootCount() - 1), child);
  EXPECT_TRUE(near(child->transform().localPosition, position));
}

TEST_F(TransformTest, SetParentWithoutKeepingThePoseKeepsLocalValues) {
  Node* other = world.createNode("Other");
  other->transform().localPosition = {0, 5, 0};
  child->setParent(other, false);
  EXPECT_TRUE(near(child->transform().localPosition, {1, 0, 0}));
  // The local (1, 0, 0) is now read in the new parent's space: (0, 5, 0) + (1, 0, 0).
  EXPECT_TRUE(near(child->transform().position(), {1, 5, 0}));
}

TEST_F(TransformTest, NodeCannotMoveUnderItsOwnDescendant) {
  Node* grandchild = world.createNode("Grandchild", child);
  LogCapture capture;
  parent->setParent(grandchild);
  // A node counts as its own descendant here, so this is refused with the same message as the
  // deeper cycle above.
  child->setParent(child);
  EXPECT_EQ(parent->parent(), nullptr);
  EXPECT_EQ(child->parent(), parent);
  EXPECT_EQ(capture.count(LogLevel::Error, "under its own descendant"), 2);
}

TEST_F(TransformTest, SetParentRunsTheLifecycleOfTheNewPlace) {
  Node* hidden = world.createNode("Hidden");
  hidden->setActive(false);
  child->addComponent<Recorder>();
  callLog().clear();
  child->setParent(hidden);
  child->setParent(parent);
  // The component is not destroyed and woken again by the moves. Going under an inactive node only
  // disables it, and coming back enables it.
  EXPECT_EQ(callLog(), (Log{"Child.OnDisable", "Child.OnEnable"}));
}

// The local values, compared exactly: a refused setter must not touch them at all.
struct Pose {
  glm::vec3 position;
  glm::quat rotation;
  glm::vec3 scale;
  // NaN is not equal to itself, so a NaN stored in a field would also fail this comparison.
  bool operator==(const Pose&) const = default;
};

// Returns copies, so the snapshot stays as it was while the transform changes.
Pose poseOf(const Transform& t) { return {t.localPosition, t.localRotation, t.localScale}; }

// The setter name is both the trace label and part of the expected log line, so it must match the
// engine's wording exactly.
struct BadSetterCase {
  const char* setter;
  std::function<void(Transform&, float bad)> call;  // passes `bad` in one component
};

TEST_F(TransformTest, EverySetterRefusesNaNAndInfinityAndKeepsTheOldValue) {
  const float inf = std::numeric_limits<float>::infinity();
  const float bads[] = {std::numeric_limits<float>::quiet_NaN(), inf, -inf};
  const BadSetterCase cases[] = {
      {"setPosition", [](Transform& t, float bad) { t.setPosition({1, bad, 0}); }},
      {"setRotation", [](Transform& t, float bad) { t.setRotation(glm::quat(1, 0, bad, 0)); }},
      {"setLocalEulerAngles", [](Transform& t, float bad) { t.setLocalEulerAngles({bad, 0, 0}); }},
      {"setEulerAngles", [](Transform& t, float bad) { t.setEulerAngles({0, 0, bad}); }},
      {"translate", [](Transform& t, float bad) { t.translate({0, 0, bad}); }},
      {"rotate", [](Transform& t, float bad) { t.rotate({0, bad, 0}); }},
  };
  child->transform().setLocalEulerAngles({10, 20, 30});
  // One snapshot serves all the combinations, because a refused call leaves the pose as it was for
  // the next one.
  const Pose before = poseOf(child->transform());
  for (const BadSetterCase& c : cases) {
    for (float bad : bads) {
      SCOPED_TRACE(std::string(c.setter) + " with " + std::to_string(bad));
      // Created anew in each round so that the count of 1 applies to a single call.
      LogCapture capture;
      c.call(child->transform(), bad);
      EXPECT_TRUE(poseOf(child->transform()) == before);
      EXPECT_EQ(capture.count(LogLevel::Error), 1);
      EXPECT_EQ(capture.count(LogLevel::Error, std::string("Parent/Child: ") + c.setter + " refused"), 1);
    }
  }
}

TEST_F(TransformTest, WorldValuesUnderAParentScaledToZeroAreRefused) {
  // With a Y scale of 0 the child's world Y is 0 whatever its local Y is, so no local value can
  // reach the 2 asked for below.
  parent->transform().localScale = {2, 0, 2};
  const Pose before = poseOf(child->transform());
  LogCapture capture;
  child->transform().setPosition({1, 2, 3});
  EXPECT_TRUE(poseOf(child->transform()) == before);
  EXPECT_EQ(capture.count(LogLevel::Error, "Parent/Child: setPosition refused"), 1);
}

TEST_F(TransformTest, MovingUnderAParentScaledToZeroKeepsTheLocalValuesWithOneLine) {
  Node* flat = world.createNode("Flat");
  flat->transform().localScale = {1, 1, 0};
  child->transform().localScale = {3, 3, 3};
  const Pose before = poseOf(child->transform());
  LogCapture capture;
  child->setParent(flat);
  // Unlike a refused setter, the move itself goes through; only keeping the world pose is given
  // up, with one error for the whole move.
  EXPECT_EQ(child->parent(), flat);
  EXPECT_TRUE(poseOf(child->transform()) == before);
  EXPECT_EQ(capture.count(LogLevel::Error), 1);
  EXPECT_EQ(capture.count(LogLevel::Error, "\"Parent/Child\" moved under \"Flat\", whose scale has a 0"), 1);
}

TEST(EulerAngles, AreAppliedZThenXThenY) {
  glm::quat q = Transform::eulerToQuat({0, 90, 90});
  // The Z turn takes X to Y, and the Y turn then leaves it there. In the opposite order the result
  // would be (0, 0, -1).
  EXPECT_TRUE(near(q * glm::vec3(1, 0, 0), {0, 1, 0}));
  EXPECT_TRUE(near(Transform::eulerToQuat({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0}));
}

TEST(EulerAngles, RoundTripIntoZeroTo360) {
  // The X angles stay between -90 and 90, where the triple can be recovered. Beyond that another
  // triple describes the same rotation: (100, 0, 0) equals (80, 180, 180).
  const glm::vec3 cases[][2] = {
      {{0, 0, 0}, {0, 0, 0}},         {{10, 20, 30}, {10, 20, 30}},    {{-45, 170, -120}, {315, 170, 240}},
      {{89, 0, 0}, {89, 0, 0}},       {{0, 359, 0}, {0, 359, 0}},      {{30, -90, 400}, {30, 270, 40}},
      {{-80, 200, 10}, {280, 200, 10}},
  };
  for (const auto& [given, expected] : cases) {
    glm::vec3 back = Transform::quatToEuler(Transform::eulerToQuat(given));
    EXPECT_TRUE(nearAngles(back, expected)) << "for " << given.x << ", " << given.y << ", " << given.z;
    // nearAngles ignores whole turns, so the range needs its own check: 0 is allowed, 360 is not.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(back[i] >= 0 && back[i] < 360) << back[i];
  }
}

TEST(EulerAngles, StraightUpOrDownStillGivesTheSameRotation) {
  for (glm::vec3 given : {glm::vec3(90, 30, 20), glm::vec3(-90, 10, 50)}) {
    // With X at 90 or -90, Y and Z turn about the same axis and cannot be told apart: (90, 30, 20)
    // equals (90, 10, 0), and (-90, 10, 50) equals (-90, 60, 0). So the rotations are compared,
    // not the angles.
    glm::quat q = Transform::eulerToQuat(given);
    EXPECT_TRUE(sameRotation(Transform::eulerToQuat(Transform::quatToEuler(q)), q));
  }
}

}  // namespace
}  // namespace engine::testing
