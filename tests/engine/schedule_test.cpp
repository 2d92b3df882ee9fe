// Calls scheduled by operation name: once, repeating, cancelled.
#include "tests/engine/engine_test_support.h"

namespace engine::testing {
namespace {

// Checks calls that a component schedules on itself by operation name: once, repeating, cancelled,
// or dropped with the component. Tick and Tock log their name with the current time, so an
// expected log fixes both order and moment. One step() advances time by 0.25 here, which makes the
// due times easy to count in steps.
class Ticker : public Component {
 public:
  void Tick() { record("Tick@" + std::to_string(time().time)); }
  void Tock() { record("Tock@" + std::to_string(time().time)); }
  void StopTicking() { cancelInvoke("Tick"); }

  static void Reflect(Reflection<Ticker>& r) {
    r.operation("Tick", &Ticker::Tick).operation("Tock", &Ticker::Tock).operation("StopTicking", &Ticker::StopTicking);
  }
};

std::string at(const char* what, double time) { return std::string(what) + "@" + std::to_string(time); }

class ScheduleTest : public EngineTest {
 protected:
  ScheduleTest() {
    registerComponent<Ticker>("Ticker");
    ticker = world.createNode("Clock")->addComponent<Ticker>();
  }

  Ticker* ticker = nullptr;
};

TEST_F(ScheduleTest, InvokeCallsOnceWhenTheDelayHasPassed) {
  ticker->invoke("Tick", 0.5f);
  EXPECT_TRUE(ticker->isInvoking("Tick"));
  step();
  EXPECT_TRUE(callLog().empty());
  step();
  EXPECT_EQ(callLog(), (Log{at("Tick", 0.5)}));
  EXPECT_FALSE(ticker->isInvoking("Tick"));
  step(4);
  EXPECT_EQ(callLog().size(), 1u);
}

TEST_F(ScheduleTest, InvokeRepeatingCallsAtTheDelayThenEveryPeriod) {
  ticker->invokeRepeating("Tick", 0.25f, 0.5f);
  // Six steps reach 1.5, so the calls fall at 0.25, 0.75 and 1.25, and the next would be due at
  // 1.75.
  step(6);
  EXPECT_EQ(callLog(), (Log{at("Tick", 0.25), at("Tick", 0.75), at("Tick", 1.25)}));
  EXPECT_TRUE(ticker->isInvoking("Tick"));
}

TEST_F(ScheduleTest, ScheduledCallsWaitOnScaledTime) {
  world.time().timeScale = 0;
  ticker->invoke("Tick", 0.25f);
  // At scale 0 these steps add no scaled time, so the first step at scale 1 makes the call at
  // 0.25, not at 1.25.
  step(4);
  EXPECT_TRUE(callLog().empty());
  world.time().timeScale = 1;
  step();
  EXPECT_EQ(callLog(), (Log{at("Tick", 0.25)}));
}

TEST_F(ScheduleTest, CancelInvokeByNameLeavesTheOthers) {
  ticker->invokeRepeating("Tick", 0.25f, 0.25f);
  ticker->invokeRepeating("Tock", 0.25f, 0.25f);
  step();
  ticker->cancelInvoke("Tick");
  EXPECT_FALSE(ticker->isInvoking("Tick"));
  EXPECT_TRUE(ticker->isInvoking("Tock"));
  step();
  EXPECT_EQ(callLog(), (Log{at("Tick", 0.25), at("Tock", 0.25), at("Tock", 0.5)}));
}

TEST_F(ScheduleTest, CancelInvokeWithoutNameCancelsEverything) {
  ticker->invokeRepeating("Tick", 0.25f, 0.25f);
  ticker->invoke("Tock", 0.5f);
  ticker->cancelInvoke();
  EXPECT_FALSE(ticker->isInvoking({}));
  step(3);
  EXPECT_TRUE(callLog().empty());
}

TEST_F(ScheduleTest, ScheduledCallMayCancelItsOwnRepetition) {
  ticker->invokeRepeating("Tick", 0.25f, 0.25f);
  // Both calls are due at 0.5. Tick still runs there before StopTicking cancels it, and nothing
  // follows at 0.75.
  ticker->invoke("StopTicking", 0.5f);
  step(4);
  EXPECT_EQ(callLog(), (Log{at("Tick", 0.25), at("Tick", 0.5)}));
}

TEST_F(ScheduleTest, UnknownOperationIsLoggedAndNotScheduled) {
  LogCapture capture;
  ticker->invoke("Nope", 0.25f);
  EXPECT_FALSE(ticker->isInvoking("Nope"));
  EXPECT_EQ(capture.count(LogLevel::Error, "Clock.Ticker has no operation \"Nope\""), 1);
  // Stepping past the delay shows that the refused name is not tried again, which would log a
  // second error.
  step(2);
  EXPECT_EQ(capture.count(LogLevel::Error), 1);
}

TEST_F(ScheduleTest, DestroyedComponentGetsNoMoreCalls) {
  ticker->invokeRepeating("Tick", 0.5f, 0.25f);
  world.destroy(ticker);
  // Four steps reach 1.0, far enough for calls at 0.5, 0.75 and 1.0 had the schedule outlived the
  // component.
  step(4);
  EXPECT_TRUE(callLog().empty());
}

}  // namespace
}  // namespace engine::testing
