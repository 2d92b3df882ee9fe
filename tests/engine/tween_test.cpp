// Tweens stepped by a manager of their own on a fresh world: timing, loops, callbacks, kills,
// node tweens and failures in game code. Frames are 0.25 s unless a test says otherwise.
#include <algorithm>
#include <stdexcept>

#include "engine/tween/tween.h"
#include "tests/engine/engine_test_support.h"

namespace engine::testing {
namespace {

// Steps a tween manager of its own on the fixture's world and checks what the tweens write. A test
// registers a tween with a getter and a setter, or on a node, steps whole frames, then compares
// the fixture's `value`, a local or the node's transform with figures worked out by hand. The
// manager is attached in the constructor and detached in the destructor body, so it has let go of
// the world before any member is destroyed. Callbacks capture locals by reference and run only
// inside a step or a completing kill, which is why handles can be assigned after the callback that
// reads them.
class TweenTest : public EngineTest {
 protected:
  TweenTest() { tweens.attach(world); }
  ~TweenTest() override { tweens.detach(); }

  // A linear tween of `value`.
  Tween& tweenValue(float end, float duration) {
    // Linear easing keeps the expected figures simple: from 0 to 1 in 1 s, each 0.25 s frame adds
    // 0.25. The lambdas capture `this`, so a test may change `value` between frames and the tween
    // works on the same float.
    return tweens.to([this] { return value; }, [this](float v) { value = v; }, end, duration).setEase(Ease::Linear);
  }

  // `value` after each of `frames` frames.
  std::vector<float> samples(int frames, float seconds = kFrame) {
    std::vector<float> seen;
    for (int i = 0; i < frames; ++i) {
      step(1, seconds);
      seen.push_back(value);
    }
    return seen;
  }

  TweenManager tweens;
  float value = 0;
};

using Floats = std::vector<float>;

// The size check comes first because the loop indexes `expected` with the positions of `actual`. A
// failed ASSERT leaves only this helper; the calling test goes on.
void expectNear(const Floats& actual, const Floats& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5) << "frame " << i + 1;
}

// ---- timing ----------------------------------------------------------------------------------

TEST_F(TweenTest, DefaultEaseIsOutQuadAndAManagerSetting) {
  tweens.to([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f);
  // Out-quad is 1 - (1 - t)^2: at t = 0.25 that is 1 - 0.5625 = 0.4375. The first tween has ended
  // after these four frames and cannot disturb the second one below.
  expectNear(samples(4), {0.4375f, 0.75f, 0.9375f, 1});

  // The default applies to tweens created from here on. In-quad is t^2, so the first frames give
  // 0.0625 and 0.25; `value` goes back to 0 because the start is read through the getter.
  tweens.defaultEase = Ease::InQuad;
  value = 0;
  tweens.to([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f);
  expectNear(samples(2), {0.0625f, 0.25f});
}

TEST_F(TweenTest, EndsExactlyOnTheEndValueAndStops) {
  value = 0.1f;
  // Out-back overshoots its end before settling, and 0.1 + (0.7 - 0.1) may be off by a rounding
  // step, so the exact comparison needs the end value itself to be written last.
  TweenHandle handle = tweenValue(0.7f, 0.5f).setEase(Ease::OutBack).handle();
  step(2);
  EXPECT_EQ(value, 0.7f);
  EXPECT_FALSE(handle.isActive());
  // A value the tween would never produce: if it survives the next frame, the setter is no longer
  // called.
  value = 3;
  step();
  EXPECT_EQ(value, 3);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayHasPassed) {
  int starts = 0;
  // The delay of 0.5 s takes two frames. The tween starts in the second one with no time played
  // yet, so `value` is still 0.5 there, and the remaining 0.5 is spread over four frames of 0.125
  // each.
  tweenValue(1, 1).setDelay(0.5f).onStart([&] { ++starts; });
  step();
  EXPECT_EQ(value, 0);
  EXPECT_EQ(starts, 0);
  value = 0.5f;  // changed by the game during the delay
  step();
  EXPECT_EQ(starts, 1);
  EXPECT_FLOAT_EQ(value, 0.5f);
  expectNear(samples(4), {0.625f, 0.75f, 0.875f, 1});
  EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, RealTimeTweensRunWhileTimeIsFrozen) {
  float scaled = 0;
  tweens.to([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f).setEase(Ease::Linear);
  // `setUpdate(true)` makes this tween follow real time. With a time scale of 0 it still reaches
  // 0.5 in two frames, while the scaled tween has not moved and later begins with a full first
  // frame of 0.25.
  tweenValue(1, 1).setUpdate(true);
  world.time().timeScale = 0;
  step(2);
  EXPECT_FLOAT_EQ(value, 0.5f);
  EXPECT_EQ(scaled, 0);
  world.time().timeScale = 1;
  step();
  EXPECT_FLOAT_EQ(scaled, 0.25f);
}

TEST_F(TweenTest, BadSettingsAreLoggedAndReplacedBySafeOnes) {
  LogCapture capture;
  // Even a refused tween gives back a reference that can be chained; its handle is inactive from
  // the beginning.
  TweenHandle noSetter = tweens.to([] { return 0.0f; }, nullptr, 1.0f, 1.0f).handle();
  EXPECT_TRUE(capture.has(LogLevel::Error, "getter and a setter"));
  EXPECT_FALSE(noSetter.isActive());

  tweenValue(2, -1);
  EXPECT_TRUE(capture.has(LogLevel::Error, "duration"));
  step();
  EXPECT_EQ(value, 2);  // a zero-length tween ends at once

  float other = 0;
  // A loop count of 0 is played as one cycle, and the negative delay below as no delay, so a
  // single frame of 0.25 s finishes the tween.
  Tween& once = tweens.to([&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.25f).setLoops(0);
  EXPECT_TRUE(capture.has(LogLevel::Error, "loop count"));
  TweenHandle handle = once.setDelay(-3).handle();
  EXPECT_TRUE(capture.has(LogLevel::Error, "delay"));
  step();
  EXPECT_EQ(other, 1);
  EXPECT_FALSE(handle.isActive());
}

TEST_F(TweenTest, DelayAndFromCannotChangeOnceStarted) {
  LogCapture capture;
  Tween& tween = tweenValue(1, 1);
  step();
  // Each of the two calls is refused with a warning of its own, hence the count of 2. The tween
  // keeps its course from 0.25 to 0.5.
  tween.setDelay(5).from();
  EXPECT_EQ(capture.count(LogLevel::Warning, "once the tween has started"), 2);
  step();
  EXPECT_FLOAT_EQ(value, 0.5f);
}

// ---- loops -----------------------------------------------------------------------------------

struct LoopCase {
  LoopType type;
  Floats expected;  // two cycles of 1 s from 0 to 1, in frames of 0.25 s
};

TEST_F(TweenTest, LoopTypesPlayTheirCycles) {
  // The end of a cycle that is not the last already counts as the beginning of the next: at 1 s
  // Restart shows 0, Yoyo turns round at 1 and Incremental goes on from 1. The last cycle has no
  // successor and stays on its own end, which is 0 for Yoyo.
  const LoopCase cases[] = {
      {LoopType::Restart, {0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f, 0.75f, 1}},
      {LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0}},
      {LoopType::Incremental, {0.25f, 0.5f, 0.75f, 1, 1.25f, 1.5f, 1.75f, 2}},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    value = 0;
    int completes = 0;
    TweenHandle handle = tweenValue(1, 1).setLoops(2, c.type).onComplete([&] { ++completes; }).handle();
    expectNear(samples(8), c.expected);
    EXPECT_FALSE(handle.isActive());
    // Completion belongs to the whole tween, not to each cycle: two cycles, one call.
    EXPECT_EQ(completes, 1);
    step();
    EXPECT_NEAR(value, c.expected.back(), 1e-6);
  }
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilledAndCompleteAtTheCycleEnd) {
  int completes = 0;
  TweenHandle handle = tweenValue(1, 1).setLoops(-1, LoopType::Yoyo).onComplete([&] { ++completes; }).handle();
  step(41);  // ten cycles and a quarter; an even cycle runs forwards
  EXPECT_TRUE(handle.isActive());
  EXPECT_NEAR(value, 0.25f, 1e-5);
  EXPECT_EQ(completes, 0);
  // An endless tween has no last cycle, so completing it jumps to the end of the one being played.
  // That one runs forwards, so the value becomes 1, and the callback runs although the loops never
  // ended by themselves.
  handle.kill(true);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(handle.isActive());
}

TEST_F(TweenTest, ALongFrameMayEndSeveralCycles) {
  // Cycles of 0.1 s are shorter than a frame, so one step has to count several. Each finished
  // Incremental cycle adds 1: after 0.25 s, two whole ones and half of the third make 2.5.
  tweenValue(1, 0.1f).setLoops(5, LoopType::Incremental);
  step();  // 0.25 s: two cycles and a half
  EXPECT_NEAR(value, 2.5f, 1e-5);
  step();  // past the fifth cycle
  EXPECT_FLOAT_EQ(value, 5);
}

TEST_F(TweenTest, ZeroLengthEndlessTweenEndsAtOnce) {
  // With a duration of 0 no cycle count can be derived from the elapsed time, and endless loops
  // would never finish. The tween therefore writes its end value in the first frame and stops.
  TweenHandle handle = tweenValue(4, 0).setLoops(-1).handle();
  step();
  EXPECT_EQ(value, 4);
  EXPECT_FALSE(handle.isActive());
}

// ---- values ----------------------------------------------------------------------------------

struct DirectionCase {
  bool relative;
  bool from;
  Floats expected;  // starting at 2 with the given value 3
};

TEST_F(TweenTest, FromAndRelativeChooseStartAndEnd) {
  // Relative makes the far value 2 + 3 = 5 instead of 3, and `from` swaps the two ends. With both,
  // the tween runs from 5 back to 2, losing 0.75 in each frame.
  const DirectionCase cases[] = {
      {false, false, {2.25f, 2.5f, 2.75f, 3}},
      {true, false, {2.75f, 3.5f, 4.25f, 5}},
      {false, true, {2.75f, 2.5f, 2.25f, 2}},
      {true, true, {4.25f, 3.5f, 2.75f, 2}},
  };
  for (const DirectionCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "relative " << c.relative << " from " << c.from);
    value = 2;
    Tween& tween = tweenValue(3, 1).setRelative(c.relative);
    if (c.from) tween.from();
    expectNear(samples(4), c.expected);
  }
}

TEST_F(TweenTest, VectorsAndColoursTweenEveryComponent) {
  glm::vec2 point{0, 10};
  glm::vec3 place{1, 2, 3};
  Color tint{0, 0, 0, 1};
  tweens.to([&] { return point; }, [&](glm::vec2 v) { point = v; }, glm::vec2{4, 20}, 1).setEase(Ease::Linear);
  tweens.to([&] { return place; }, [&](glm::vec3 v) { place = v; }, glm::vec3{3, 2, 1}, 1).setEase(Ease::Linear);
  tweens.to([&] { return tint; }, [&](Color c) { tint = c; }, Color{1, 0.5f, 0, 0}, 1).setEase(Ease::Linear);
  // Two frames are half of the second, so each component lies midway: 10 to 20 gives 15, and alpha
  // goes from 1 to 0.5 like the other channels. These halves are exact in floating point, so plain
  // equality will do.
  step(2);
  EXPECT_EQ(point, glm::vec2(2, 15));
  EXPECT_EQ(place, glm::vec3(2, 2, 2));
  EXPECT_EQ(tint, (Color{0.5f, 0.25f, 0, 0.5f}));
}

// ---- callbacks -------------------------------------------------------------------------------

TEST_F(TweenTest, StartAndCompleteAreCalledOnceInOrder) {
  Log calls;
  // Declared before the chain so that the completion callback can capture it; by the time that
  // callback runs in a later step, the handle has been assigned. The log expects "complete"
  // because the tween is already inactive when its callback is called.
  TweenHandle handle;
  handle = tweenValue(1, 1)
               .setDelay(0.5f)
               .setLoops(3)
               .onStart([&] { calls.push_back("start"); })
               .onComplete([&] { calls.push_back(handle.isActive() ? "complete, active" : "complete"); })
               .handle();
  step();
  EXPECT_TRUE(calls.empty());
  step();
  EXPECT_EQ(calls, (Log{"start"}));
  // The start falls in frame 2, and three cycles of four frames bring the end to frame 14. This
  // step stops at frame 13, the last one without the completion.
  step(11);  // three cycles of four frames end one frame later
  EXPECT_EQ(calls, (Log{"start"}));
  step();
  EXPECT_EQ(calls, (Log{"start", "complete"}));
  step(4);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(TweenTest, TweensCreatedInACallbackStartNextFrame) {
  // Sized once and never grown, because each new tween keeps a reference to one of its elements.
  std::vector<float> others(40, 0);
  tweenValue(1, 0.25f).onComplete([&] {
    for (float& other : others)  // enough to make the manager grow its storage meanwhile
      tweens.to([&other] { return other; }, [&other](float v) { other = v; }, 1.0f, 0.5f).setEase(Ease::Linear);
  });
  step();
  EXPECT_EQ(value, 1);
  // The finished tween is no longer counted, and the 40 new ones are, though none has been
  // advanced: all still read 0.
  EXPECT_EQ(tweens.activeCount(), others.size());
  EXPECT_TRUE(std::all_of(others.begin(), others.end(), [](float v) { return v == 0; }));
  step();
  EXPECT_TRUE(std::all_of(others.begin(), others.end(), [](float v) { return v == 0.5f; }));
  step();
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, ACallbackMayKillATweenSteppedLaterInTheSameFrame) {
  float other = 0;
  TweenHandle later;
  // The first tween is stepped before the second, so this kill comes in the very frame in which
  // the second would have started. Its setter is never called, and `other` stays 0.
  tweenValue(1, 1).onStart([&] { later.kill(); });
  later = tweens.to([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f).handle();
  step(2);
  EXPECT_EQ(other, 0);
  EXPECT_FLOAT_EQ(value, 0.5f);
}

struct ThrowCase {
  const char* name;
  bool inStart;
};

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndKillsOnlyItsTween) {
  const ThrowCase cases[] = {{"onStart", true}, {"onComplete", false}};
  for (const ThrowCase& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture capture;
    float other = 0;
    auto boom = [] { throw std::runtime_error("boom"); };
    // A duration of one frame puts both start and completion into the first step, so the same
    // checks fit whichever callback throws. The tween is dead before `other`, which its lambdas
    // refer to, goes out of scope.
    Tween& bad = tweens.to([&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.25f);
    if (c.inStart) bad.onStart(boom);
    else bad.onComplete(boom);
    TweenHandle handle = bad.handle();
    value = 0;
    tweenValue(1, 0.5f);
    step();
    EXPECT_EQ(capture.count(LogLevel::Error, "boom"), 1);
    EXPECT_FALSE(handle.isActive());
    EXPECT_FLOAT_EQ(value, 0.5f);  // the frame went on
    step();
    EXPECT_EQ(value, 1);
  }
}

// ---- kills -----------------------------------------------------------------------------------

struct KillCase {
  bool complete;
  float valueAfter;
  int completes;
};

TEST_F(TweenTest, KillByHandleStopsOrCompletes) {
  const KillCase cases[] = {{false, 0.25f, 0}, {true, 1, 1}};
  for (const KillCase& c : cases) {
    SCOPED_TRACE(c.complete);
    value = 0;
    int completes = 0;
    TweenHandle handle = tweenValue(1, 1).onComplete([&] { ++completes; }).handle();
    step();
    EXPECT_TRUE(handle.isActive());
    handle.kill(c.complete);
    EXPECT_FALSE(handle.isActive());
    // A second kill through a finished handle does nothing. In the completing case it must not
    // call the callback again, or `completes` would be 2.
    handle.kill(c.complete);
    step(2);
    EXPECT_FLOAT_EQ(value, c.valueAfter);
    EXPECT_EQ(completes, c.completes);
  }
}

TEST_F(TweenTest, KillByTargetLeavesOtherTargets) {
  Node* a = world.createNode("A");
  Node* b = world.createNode("B");
  tweens.moveLocal(*a, {4, 0, 0}, 1).setEase(Ease::Linear);
  tweens.scaleTo(*a, {3, 3, 3}, 1).setEase(Ease::Linear);
  tweens.moveLocal(*b, {4, 0, 0}, 1).setEase(Ease::Linear);
  step();
  // The result is the number of tweens killed: the move and the scale of `a`. A null target
  // matches nothing.
  EXPECT_EQ(tweens.kill(a), 2);
  EXPECT_EQ(tweens.kill(nullptr), 0);
  step();
  // `a` keeps what its single frame gave it: 4 * 0.25 = 1, and a scale of 1 + 2 * 0.25 = 1.5. `b`
  // goes on to 2.
  EXPECT_EQ(a->transform().localPosition, glm::vec3(1, 0, 0));
  EXPECT_EQ(a->transform().localScale, glm::vec3(1.5f));
  EXPECT_EQ(b->transform().localPosition, glm::vec3(2, 0, 0));
}

TEST_F(TweenTest, KillByTargetWithCompleteJumpsToTheEnd) {
  Node* a = world.createNode("A");
  int completes = 0;
  tweens.moveLocal(*a, {4, 0, 0}, 1).setDelay(1).onComplete([&] { ++completes; });
  // No frame has run and the delay has not passed, yet completing still writes the end position
  // and calls the callback.
  EXPECT_EQ(tweens.kill(a, true), 1);
  EXPECT_EQ(a->transform().localPosition, glm::vec3(4, 0, 0));
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, KillAllStopsEverything) {
  tweenValue(1, 1);
  tweens.moveLocal(*world.createNode("A"), {1, 0, 0}, 1);
  step();
  tweens.killAll();
  EXPECT_EQ(tweens.activeCount(), 0u);
  step();
  // Killing all tweens does not complete them, so `value` stays where the first frame left it.
  EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(TweenTest, DestroyedTargetKillsItsTweens) {
  Node* node = world.createNode("Box");
  auto* part = node->addComponent<Recorder>();
  TweenHandle move = tweens.moveLocal(*node, {4, 0, 0}, 1).handle();
  // The target only decides how long the tween lives; the setter still writes the fixture's
  // `value`. As the target is the component and not its node, destroying the component ends this
  // tween and leaves the move running.
  TweenHandle fade = tweenValue(1, 1).setTarget(part).handle();
  step();
  world.destroy(part);
  step();
  EXPECT_FALSE(fade.isActive());
  EXPECT_EQ(value, 0.25f);  // not written the frame its target was destroyed
  EXPECT_TRUE(move.isActive());
  world.destroy(node);
  step();
  EXPECT_FALSE(move.isActive());
  EXPECT_EQ(tweens.activeCount(), 0u);
  step();
}

TEST_F(TweenTest, HandlesGoStaleWhenTheirSlotIsReusedOrTheManagerIsGone) {
  TweenHandle first = tweenValue(1, 0.25f).handle();
  step();
  // Created after the first tween has ended, so it may take over the same slot. The old handle
  // must neither report it as active nor kill it.
  TweenHandle second = tweenValue(2, 1).handle();
  EXPECT_FALSE(first.isActive());
  EXPECT_TRUE(second.isActive());
  first.kill();
  EXPECT_TRUE(second.isActive());

  TweenHandle orphan;
  {
    TweenManager local;
    // This manager is not attached to a world and can still create tweens. Its handle outlives it
    // and must notice that, reporting inactive and ignoring the kill.
    orphan = local.to([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f).handle();
    EXPECT_TRUE(orphan.isActive());
  }
  EXPECT_FALSE(orphan.isActive());
  orphan.kill();
}

// ---- node tweens -----------------------------------------------------------------------------

TEST_F(TweenTest, MoveAndScaleNodes) {
  Node* node = world.createNode("Box");
  node->transform().localPosition = {1, 1, 1};
  tweens.moveLocal(*node, {3, 1, -1}, 0.5f);
  tweens.scaleTo(*node, {2, 2, 2}, 0.5f);
  step(2);
  EXPECT_EQ(node->transform().localPosition, glm::vec3(3, 1, -1));
  EXPECT_EQ(node->transform().localScale, glm::vec3(2));
}

TEST_F(TweenTest, RotateZTurnsThroughEveryDegree) {
  Node* node = world.createNode("Wheel");
  node->transform().setLocalEulerAngles({20, 0, 0});
  // The angle itself is tweened. An interpolation between the start and end rotations would not
  // move at all, since 720 degrees brings the node back to the same orientation.
  tweens.rotateZ(*node, 720, 1).setEase(Ease::Linear);
  for (int frame = 1; frame <= 8; ++frame) {
    // An eighth of a second turns the wheel by 90 degrees, which tells forwards from backwards;
    // the usual frame would turn it by 180, where both look alike.
    step(1, 0.125f);
    glm::quat expected = Transform::eulerToQuat({20, 0, 90.0f * static_cast<float>(frame)});
    // A quaternion and its negative are the same rotation, so the dot product is compared without
    // its sign.
    EXPECT_NEAR(std::abs(glm::dot(node->transform().localRotation, expected)), 1.0f, 1e-5) << "frame " << frame;
  }
  EXPECT_NEAR(node->transform().localEulerAngles().x, 20, 1e-3);
}

struct PunchCase {
  float elasticity;
  int frame;  // of 1/16 s
  float x;
};

// Four swings in one second starting at x = 3: out at 1/8 s, back at 3/8 s.
TEST_F(TweenTest, PunchPositionSwingsAndReturnsExactlyToTheStart) {
  // The swing fades linearly with time, and elasticity scales only the way back. At 1/8 s x is 3 +
  // 7/8 = 3.875; at 3/8 s it is 3 - 5/8 * elasticity, which gives 2.375 for 1, 3 for 0 and 2.6875
  // for 0.5.
  const PunchCase cases[] = {{1, 2, 3.875f}, {1, 6, 2.375f}, {0, 2, 3.875f}, {0, 6, 3}, {0.5f, 6, 2.6875f}};
  for (const PunchCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "elasticity " << c.elasticity << " frame " << c.frame);
    Node* node = world.createNode("Box");
    node->transform().localPosition = {3, 4, 5};
    TweenHandle handle = tweens.punchPosition(*node, {1, 0, 0}, 1, 4, c.elasticity).handle();
    step(c.frame, 0.0625f);
    EXPECT_NEAR(node->transform().localPosition.x, c.x, 1e-5);
    EXPECT_EQ(node->transform().localPosition.y, 4);
    // Fills up the 16 frames of the whole second, so every case ends at the same moment and is
    // compared exactly with its start.
    step(16 - c.frame, 0.0625f);
    EXPECT_FALSE(handle.isActive());
    EXPECT_EQ(node->transform().localPosition, glm::vec3(3, 4, 5));
  }
}

TEST_F(TweenTest, PunchScaleAndRotationReturnExactlyToTheStart) {
  Node* node = world.createNode("Box");
  node->transform().localScale = {2, 2, 2};
  node->transform().setLocalEulerAngles({0, 30, 10});
  const glm::quat rotation = node->transform().localRotation;
  tweens.punchScale(*node, {0.5f, 0.5f, 0}, 0.5f);
  tweens.punchRotation(*node, {0, 0, 45}, 0.5f);
  step();
  EXPECT_NE(node->transform().localScale, glm::vec3(2));
  // Below 0.9999 means turned by more than about 1.6 degrees, so the exact equality after the next
  // frame is a real return and not a node that never moved.
  EXPECT_LT(std::abs(glm::dot(node->transform().localRotation, rotation)), 0.9999f);
  step();
  EXPECT_EQ(node->transform().localScale, glm::vec3(2));
  EXPECT_EQ(node->transform().localRotation, rotation);
}

}  // namespace
}  // namespace engine::testing
