// Frame-by-frame motion helpers: the damped follow (reaches, never overshoots, obeys its speed
// cap, holds at no time), capped steps, and look rotations with their awkward directions.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/log.h"
#include "engine/motion_math.h"

namespace engine {
namespace {

TEST(SmoothDampTest, ClosesInWithoutOvershootAndSettlesOnTheTarget) {
  struct Case {
    glm::vec3 start;
    glm::vec3 target;
    float smoothTime;
    float frame;
  };
  // The last case starts on its target, where a direction or ratio taken from the gap would divide
  // zero by zero.
  const Case cases[] = {{{0, 0, 0}, {10, 0, 0}, 0.15f, 1 / 60.0f},
                        {{5, 2, -3}, {-1, 2, 4}, 0.5f, 0.02f},
                        {{0, 0, 0}, {0, 0, -8}, 0.15f, 0.25f},   // long frames stay stable
                        {{1, 1, 1}, {1, 1, 1}, 0.3f, 0.02f}};
  for (const Case& c : cases) {
    // smoothDamp keeps its speed in the caller's variable from frame to frame, so it is zeroed
    // once per case and not inside the frame loop.
    glm::vec3 position = c.start, velocity(0);
    float previousGap = glm::distance(c.start, c.target);
    for (int i = 0; i < 400; ++i) {
      position = smoothDamp(position, c.target, velocity, c.smoothTime, c.frame);
      const float gap = glm::distance(position, c.target);
      EXPECT_LE(gap, previousGap + 1e-5f) << "frame " << i;
      // Projects the way left onto the whole way. It turns negative once the target is passed:
      // from 0 to 10, a position of 10.5 gives 10 × -0.5 = -5.
      EXPECT_GE(glm::dot(c.target - c.start, c.target - position), -1e-5f) << "overshot at frame " << i;
      previousGap = gap;
    }
    // 400 frames are ample time: the second case runs for 8 s, sixteen times its smooth time.
    EXPECT_NEAR(glm::distance(position, c.target), 0, 1e-3f);
  }
}

TEST(SmoothDampTest, TakesAboutItsSmoothTimeAndKeepsItsSpeedCap) {
  glm::vec3 position(0), velocity(0);
  // 15 frames of 0.01 s add up to 0.15 s, exactly one smooth time.
  for (int i = 0; i < 15; ++i) position = smoothDamp(position, {10, 0, 0}, velocity, 0.15f, 0.01f);
  EXPECT_GT(position.x, 4) << "most of the way after one smooth time";
  EXPECT_LT(position.x, 9.5f);
  EXPECT_GT(velocity.x, 0);

  glm::vec3 capped(0), cappedVelocity(0);
  for (int i = 0; i < 10; ++i) {
    glm::vec3 before = capped;
    capped = smoothDamp(capped, {100, 0, 0}, cappedVelocity, 0.5f, 0.1f, 2);
    // With 100 m to go, the cap decides the step: 2 m/s × 0.1 s = 0.2 m, plus a little for
    // rounding.
    EXPECT_LE(glm::distance(before, capped), 2 * 0.1f + 1e-4f) << "at most 2 m/s";
  }
}

TEST(SmoothDampTest, NoTimeMovesNothing) {
  glm::vec3 velocity(3, 0, 0);
  // NaN fails every ordered comparison, so a plain "frame <= 0" test would let it through.
  for (float frame : {0.0f, -0.1f, std::nanf("")}) {
    EXPECT_EQ(smoothDamp({1, 2, 3}, {9, 9, 9}, velocity, 0.15f, frame), glm::vec3(1, 2, 3));
    // The speed survives a frame without time, so the motion can go on unchanged after a pause.
    EXPECT_EQ(velocity, glm::vec3(3, 0, 0));
  }
}

TEST(SmoothDampTest, NoSmoothTimeArrivesInOneFrameAndStaysFinite) {
  for (float smoothTime : {0.0f, -1.0f, std::nanf("")}) {
    glm::vec3 velocity(0);
    glm::vec3 reached = smoothDamp({0, 0, 0}, {4, -2, 1}, velocity, smoothTime, 0.02f);
    EXPECT_NEAR(glm::distance(reached, glm::vec3(4, -2, 1)), 0, 1e-3f) << smoothTime;
    // Dividing by a zero smooth time would give infinity or NaN, and a speed kept by the caller
    // would carry that into later frames.
    EXPECT_TRUE(std::isfinite(velocity.x) && std::isfinite(velocity.y) && std::isfinite(velocity.z));
  }
}

TEST(MoveTowardsTest, StepsAtMostTheDistanceAndLandsExactly) {
  struct Case {
    glm::vec3 from, to;
    float step;
    glm::vec3 expected;
  };
  // (0, 4, 3) is 5 long, so a step of 10 stops at the target and 2.5 goes half way. A negative
  // step moves away from the target.
  const Case cases[] = {{{0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}},
                        {{0, 0, 0}, {0, 4, 3}, 10, {0, 4, 3}},
                        {{0, 0, 0}, {0, 4, 3}, 2.5f, {0, 2, 1.5f}},
                        {{1, 1, 1}, {1, 1, 1}, 1, {1, 1, 1}},
                        {{0, 0, 0}, {2, 0, 0}, -1, {-1, 0, 0}}};
  for (const Case& c : cases) {
    glm::vec3 moved = moveTowards(c.from, c.to, c.step);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(moved[i], c.expected[i], 1e-5f) << c.step;
  }
}

TEST(LookRotationTest, TurnsForwardOntoTheDirectionWithUpKeptUp) {
  // Includes the exact opposite of the unturned forward axis, and straight up and down, where the
  // direction gives no sideways axis together with an upward up.
  const glm::vec3 directions[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-3, 0, 4}, {1, -1, 2}, {0, 1, 0}, {0, -5, 0}};
  for (glm::vec3 direction : directions) {
    glm::quat turn = lookRotation(direction);
    glm::vec3 forward = turn * glm::vec3(0, 0, 1);
    glm::vec3 up = turn * glm::vec3(0, 1, 0);
    glm::vec3 wanted = glm::normalize(direction);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(forward[i], wanted[i], 1e-5f) << "axis " << i;
    EXPECT_NEAR(glm::dot(forward, up), 0, 1e-5f);
    // Looking straight up or down leaves the turned up axis horizontal, so its y cannot be above
    // zero.
    if (std::abs(wanted.y) < 0.99f) {
      EXPECT_GT(up.y, 0) << "up stays on the upper side";
    }
  }
  glm::quat yaw = lookRotation({1, 0, 0});
  glm::vec3 right = yaw * glm::vec3(1, 0, 0);
  // The quarter turn about y that takes +z to +x also takes +x to -z.
  EXPECT_NEAR(right.z, -1, 1e-5f) << "looking along +x, the right hand points to -z";

  glm::quat rolled = lookRotation({0, 0, 1}, {1, 0, 0});
  EXPECT_NEAR((rolled * glm::vec3(0, 1, 0)).x, 1, 1e-5f) << "the up given is honoured";
}

TEST(LookRotationTest, NoDirectionIsLoggedAndGivesNoTurn) {
  for (glm::vec3 direction : {glm::vec3(0), glm::vec3(std::nanf(""), 0, 1), glm::vec3(INFINITY, 0, 0)}) {
    // A fresh capture per direction, so each bad one must log its own error.
    LogCapture capture;
    // glm::quat takes w first, so this is the identity rotation.
    EXPECT_EQ(lookRotation(direction), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(capture.count(LogLevel::Error, "lookRotation: the direction to look along is zero or not finite"), 1);
  }
}

}  // namespace
}  // namespace engine
