// Coroutine tasks: every kind of wait, nesting, stopping and failures.
#include <algorithm>
#include <stdexcept>

#include "tests/engine/engine_test_support.h"

namespace engine::testing {
namespace {

// Plays coroutine tasks through a stepped world and compares a shared call log with the exact
// order expected. The small task functions record lines around their waits; a test hands one to a
// component's startCoroutine, which runs it up to its first wait, and each step() then plays one
// frame of 0.25 s. A next-frame wait ends between Update and LateUpdate, an end-of-frame wait
// after rendering. A task belongs to the component that started it, so tests also stop tasks
// through that component or its node.
struct TaskOwner : Component {};

// Records "<name> <i>" and waits a frame, `count` times, then records "<name> end".
Task frames(std::string name, int count) {
  // A count of 2 takes three turns: "<name> 0" on start, "<name> 1" a frame later, "<name> end"
  // the frame after. `name` is taken by value because the coroutine outlives the call that creates
  // it; a reference to the caller's temporary would dangle.
  for (int i = 0; i < count; ++i) {
    record(name + " " + std::to_string(i));
    co_await NextFrame{};
  }
  record(name + " end");
}

Task afterScaled(float seconds) {
  co_await WaitForSeconds{seconds};
  record("scaled done");
}

Task afterRealtime(float seconds) {
  co_await WaitForSecondsRealtime{seconds};
  record("realtime done");
}

// The coroutine keeps the pointer, not the value, so the bool must outlive the task and a test can
// change it between frames.
Task untilFlag(const bool* flag) {
  co_await WaitUntil{[flag] { return *flag; }};
  record("flag seen");
}

Task endOfFrameThenNext() {
  record("eof begin");
  co_await WaitForEndOfFrame{};
  record("eof end");
  co_await NextFrame{};
  record("eof next");
}

Task parentOfTwo() {
  record("parent begin");
  // The child's last turn and the parent's next lines share a frame: awaiting a finished child
  // costs no extra one.
  co_await frames("first", 1);
  record("parent between");
  co_await frames("second", 1);
  record("parent end");
}

// The wait comes first so that the exception leaves a later resume, during a frame, and not the
// startCoroutine call.
Task failsAfterAFrame() {
  co_await NextFrame{};
  throw std::runtime_error("task broke");
}

Task catchesItsChild() {
  try {
    co_await failsAfterAFrame();
  } catch (const std::exception& e) {
    record(std::string("caught ") + e.what());
  }
  record("catcher end");
}

Task waitsOnABrokenCondition() {
  // The return type must be spelled out: a body that only throws would otherwise be deduced as
  // void, not as a condition.
  co_await WaitUntil{[]() -> bool { throw std::runtime_error("condition broke"); }};
  record("unreachable");
}

// Records "render" where the systems render, to place end-of-frame tasks in the frame.
struct RenderProbe : WorldSystem {
  void render() override { record("render"); }
};

class TaskTest : public EngineTest {
 protected:
  // The owner exists before any frame has run. Its node and class names form the
  // "Holder.TaskOwner" that the error checks look for.
  TaskTest() {
    registerComponent<TaskOwner>("TaskOwner");
    owner = world.createNode("Holder")->addComponent<TaskOwner>();
  }

  TaskOwner* owner = nullptr;
};

TEST_F(TaskTest, TaskStartedInStartResumesAfterUpdateOnEachLaterFrame) {
  attach<Recorder>(world.createNode("A"), [](Recorder& r) {
    r.react = [](Recorder& self, std::string_view hook) {
      if (hook == "Start") self.startCoroutine(frames("t", 2));
    };
  });
  callLog().clear();
  step();
  // "t 0" stands right after Start because the body runs inside startCoroutine. Its wait does not
  // end after Update of the same frame, although that point is still to come.
  EXPECT_EQ(callLog(), (Log{"A.Start", "t 0", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
  callLog().clear();
  step();
  EXPECT_EQ(callLog(), (Log{"A.FixedUpdate", "A.Update", "t 1", "A.LateUpdate"}));
  callLog().clear();
  step();
  EXPECT_EQ(callLog(), (Log{"A.FixedUpdate", "A.Update", "t end", "A.LateUpdate"}));
}

TEST_F(TaskTest, TaskStartedBetweenFramesResumesInTheNextFrame) {
  // As for the boot scene, whose Awake runs before the first frame.
  owner->startCoroutine(frames("t", 1));
  EXPECT_EQ(callLog(), (Log{"t 0"}));
  step();
  EXPECT_EQ(callLog(), (Log{"t 0", "t end"}));
}

TEST_F(TaskTest, ScaledWaitHoldsUnderTimeScaleZeroWhileRealtimeWaitRuns) {
  // Each step adds 0.25 s to the real clock but nothing to the game clock, so two steps end the
  // 0.5 s realtime wait and the scaled one has not moved. Four more paused steps must not count
  // towards it either: after the scale returns to 1 it still needs two full steps.
  world.time().timeScale = 0;
  owner->startCoroutine(afterScaled(0.5f));
  owner->startCoroutine(afterRealtime(0.5f));
  step();
  EXPECT_TRUE(callLog().empty());
  step();
  EXPECT_EQ(callLog(), (Log{"realtime done"}));
  step(4);
  EXPECT_EQ(callLog(), (Log{"realtime done"}));

  world.time().timeScale = 1;
  step();
  EXPECT_EQ(callLog(), (Log{"realtime done"}));
  step();
  EXPECT_EQ(callLog(), (Log{"realtime done", "scaled done"}));
}

TEST_F(TaskTest, RealtimeWaitStartedWhilePausedCountsFromTheRealClock) {
  // Half speed first, so the game clock (0.5 s) and the real clock (1 s) part; then paused.
  world.time().timeScale = 0.5f;
  step(4);
  // Exact comparison works here because the steps, 0.125 s and 0.25 s, and their sums are exact in
  // binary. The asserts guard the setup: were the clocks equal, the test could not tell them
  // apart.
  ASSERT_EQ(world.time().time, 0.5);
  ASSERT_EQ(world.time().unscaledTime, 1.0);
  world.time().timeScale = 0;
  // The wait must end at 1.0 + 0.5 = 1.5 on the real clock. Measured from the game clock it would
  // be due at 0.5 + 0.5 = 1.0, and the first step, reaching 1.25, would already end it.
  owner->startCoroutine(afterRealtime(0.5f));
  step();
  EXPECT_TRUE(callLog().empty()) << "0.25 s of 0.5 s";
  step();
  EXPECT_EQ(callLog(), (Log{"realtime done"})) << "0.5 s of 0.5 s";
}

TEST_F(TaskTest, EndOfFrameWaitResumesAfterRenderingInTheSameFrame) {
  RenderProbe probe;
  world.addSystem(&probe);
  attach<Recorder>(world.createNode("A"), [](Recorder& r) {
    r.react = [](Recorder& self, std::string_view hook) {
      // The frame check starts the task once; without it each later Update would start another.
      if (hook == "Update" && self.time().frameCount == 0) self.startCoroutine(endOfFrameThenNext());
    };
  });
  callLog().clear();
  step();
  EXPECT_EQ(callLog(), (Log{"A.Start", "A.FixedUpdate", "A.Update", "eof begin", "A.LateUpdate", "render",
                            "eof end"}));
  callLog().clear();
  step();
  EXPECT_EQ(callLog(), (Log{"A.FixedUpdate", "A.Update", "eof next", "A.LateUpdate", "render"}));
  // The probe is a local and the world belongs to the fixture, so it must be taken out before it
  // goes out of scope.
  world.removeSystem(&probe);
}

TEST_F(TaskTest, WaitUntilIsCheckedOncePerFrame) {
  bool flag = false;
  owner->startCoroutine(untilFlag(&flag));
  step(3);
  EXPECT_TRUE(callLog().empty());
  // Changed between frames, so the very next step has to notice it.
  flag = true;
  step();
  EXPECT_EQ(callLog(), (Log{"flag seen"}));
}

TEST_F(TaskTest, AwaitedTaskRunsToItsEndBeforeTheParentGoesOn) {
  owner->startCoroutine(parentOfTwo());
  EXPECT_EQ(callLog(), (Log{"parent begin", "first 0"}));
  callLog().clear();
  step();
  EXPECT_EQ(callLog(), (Log{"first end", "parent between", "second 0"}));
  callLog().clear();
  step();
  EXPECT_EQ(callLog(), (Log{"second end", "parent end"}));
}

TEST_F(TaskTest, StopCoroutineStopsOnlyThatTask) {
  CoroutineId stopped = owner->startCoroutine(frames("stopped", 3));
  CoroutineId kept = owner->startCoroutine(frames("kept", 2));
  // 0 is what a refused start returns, so a real id must differ from it.
  EXPECT_NE(stopped, 0u);
  EXPECT_NE(stopped, kept);
  owner->stopCoroutine(stopped);
  step(3);
  EXPECT_EQ(callLog(), (Log{"stopped 0", "kept 0", "kept 1", "kept end"}));
}

TEST_F(TaskTest, StopAllCoroutinesStopsEveryTaskOfTheComponent) {
  owner->startCoroutine(frames("a", 2));
  owner->startCoroutine(frames("b", 2));
  owner->stopAllCoroutines();
  step(3);
  EXPECT_EQ(callLog(), (Log{"a 0", "b 0"}));
}

TEST_F(TaskTest, DisablingTheComponentKeepsItsTasksRunning) {
  owner->startCoroutine(frames("t", 1));
  owner->setEnabled(false);
  step();
  EXPECT_EQ(callLog(), (Log{"t 0", "t end"}));
}

TEST_F(TaskTest, DeactivatingTheNodeStopsItsTasksForGood) {
  owner->startCoroutine(frames("t", 3));
  owner->node().setActive(false);
  // Three steps would be enough for "t 1", "t 2" and "t end" if reactivating revived the task.
  owner->node().setActive(true);  // back before the task's next turn: it stays stopped
  step(3);
  EXPECT_EQ(callLog(), (Log{"t 0"}));
}

TEST_F(TaskTest, DestroyingTheNodeOrTheComponentStopsItsTasks) {
  TaskOwner* other = world.createNode("Other")->addComponent<TaskOwner>();
  // Ten waits outlast the four steps below, so an empty log means the tasks were stopped and had
  // not simply finished.
  owner->startCoroutine(frames("node", 10));
  other->startCoroutine(frames("component", 10));
  world.destroy(&owner->node());
  world.destroy(other);
  step();  // both still alive during this frame
  callLog().clear();
  step(3);
  EXPECT_TRUE(callLog().empty());
}

TEST_F(TaskTest, TaskCannotStartOnAnInactiveNode) {
  LogCapture capture;
  owner->node().setActive(false);
  // The call to frames only creates the task. Its body has not begun when the start is refused, so
  // not even "t 0" is recorded.
  EXPECT_EQ(owner->startCoroutine(frames("t", 1)), 0u);
  step();
  EXPECT_TRUE(callLog().empty());
  EXPECT_EQ(capture.count(LogLevel::Error, "cannot start a task on Holder.TaskOwner"), 1);
}

TEST_F(TaskTest, TaskCannotStartWhileItsNodeIsBeingDestroyed) {
  LogCapture capture;
  // Starts at 1 so that the 0 checked below can only come from startCoroutine.
  CoroutineId started = 1;
  attach<Recorder>(world.createNode("Dying"), [&](Recorder& r) {
    r.react = [&](Recorder& self, std::string_view hook) {
      // Both hooks try, which is why two error lines are expected. The lambdas capture locals by
      // reference; that holds because the hooks run inside step(), while those locals are alive.
      if (hook == "OnDisable" || hook == "OnDestroy") started = self.startCoroutine(frames("late", 1));
    };
  });
  world.destroy(world.find("Dying"));
  step();
  EXPECT_EQ(started, 0u);
  EXPECT_EQ(std::count(callLog().begin(), callLog().end(), "late 0"), 0) << "the task body never ran";
  EXPECT_EQ(capture.count(LogLevel::Error, "cannot start a task on Dying.Recorder"), 2);
}

TEST_F(TaskTest, ExceptionEscapingATaskIsLoggedAndOtherTasksGoOn) {
  LogCapture capture;
  owner->startCoroutine(failsAfterAFrame());
  owner->startCoroutine(frames("t", 2));
  step(3);
  // The unfiltered count next to the filtered one shows that the expected line is the sole error,
  // with nothing logged again in later frames.
  EXPECT_EQ(capture.count(LogLevel::Error), 1);
  EXPECT_EQ(capture.count(LogLevel::Error, "exception in a task of Holder.TaskOwner: task broke"), 1);
  EXPECT_EQ(callLog(), (Log{"t 0", "t 1", "t end"}));
}

TEST_F(TaskTest, ExceptionOfAnAwaitedTaskReachesItsParent) {
  LogCapture capture;
  owner->startCoroutine(catchesItsChild());
  step(2);
  EXPECT_EQ(callLog(), (Log{"caught task broke", "catcher end"}));
  // A caught exception counts as handled: the parent runs on to its end and nothing is logged.
  EXPECT_EQ(capture.count(LogLevel::Error), 0);
}

TEST_F(TaskTest, ExceptionFromAWaitConditionIsLoggedAndStopsTheTask) {
  LogCapture capture;
  owner->startCoroutine(waitsOnABrokenCondition());
  // A second task shows that a throwing condition ends its own task without stopping the frame's
  // remaining ones.
  owner->startCoroutine(frames("t", 1));
  step(3);
  EXPECT_EQ(capture.count(LogLevel::Error), 1);
  EXPECT_EQ(capture.count(LogLevel::Error, "exception in a task of Holder.TaskOwner: condition broke"), 1);
  EXPECT_EQ(callLog(), (Log{"t 0", "t end"}));
}

}  // namespace
}  // namespace engine::testing
