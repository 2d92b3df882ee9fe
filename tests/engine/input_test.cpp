// Input: fed events become one snapshot per frame; each finger and key changes state at most
// once per frame, so quick taps and key strokes are never lost.
#include "engine/input.h"

#include "tests/engine/engine_test_support.h"

namespace engine::testing {
namespace {

// The three pointer answers of a frame, compared together so that a wrong extra flag fails too.
// Flags print as 0 or 1.
struct Snapshot {
  bool down = false, held = false, up = false;
  friend bool operator==(const Snapshot&, const Snapshot&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Snapshot& s) {
    return out << "{down " << s.down << ", held " << s.held << ", up " << s.up << "}";
  }
};

class InputTest : public ::testing::Test {
 protected:
  // Each call moves the input on by one frame, so calls whose result is ignored still matter. All
  // events to be seen in a frame must be fed before it.
  Snapshot frame() {
    input.beforeUpdate();
    return {input.pointerDown(), input.pointerHeld(), input.pointerUp()};
  }

  Input input;
};

TEST_F(InputTest, ATouchGoesThroughItsPhasesOneFrameEach) {
  input.pressPointer({10, 20});
  // Down and held are both true in the first frame; down lasts for that frame only.
  EXPECT_EQ(frame(), (Snapshot{true, true, false}));
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
  EXPECT_EQ(input.touches()[0].deltaPosition, glm::vec2(0));

  // With no new event the finger stays held and its phase falls to Stationary.
  EXPECT_EQ(frame(), (Snapshot{false, true, false}));
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Stationary);

  input.movePointer({15, 18});
  EXPECT_EQ(frame(), (Snapshot{false, true, false}));
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
  // The delta is measured from the previous frame's position: (15, 18) minus (10, 20) is (5, -2).
  EXPECT_EQ(input.touches()[0].deltaPosition, glm::vec2(5, -2));
  EXPECT_EQ(input.pointerPosition(), glm::vec2(15, 18));

  input.releasePointer();
  EXPECT_EQ(frame(), (Snapshot{false, false, true}));
  // The ended touch is still listed for this one frame, so its last position can be read, and it
  // is gone in the next.
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
  EXPECT_EQ(input.pointerPosition(), glm::vec2(15, 18));

  EXPECT_EQ(frame(), (Snapshot{false, false, false}));
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_EQ(input.pointerPosition(), glm::vec2(15, 18)) << "the pointer stays where it was released";
}

// The finger already changed state with the press, so its release waits a frame. Taking both at
// once would lose the tap for code that looks once per frame.
TEST_F(InputTest, PressAndReleaseFedInOneFrameAreSeenOverTwoFrames) {
  input.pressPointer({1, 2});
  input.releasePointer();
  EXPECT_EQ(frame(), (Snapshot{true, true, false}));
  EXPECT_EQ(frame(), (Snapshot{false, false, true}));
  EXPECT_EQ(frame(), (Snapshot{false, false, false}));
}

TEST_F(InputTest, ReleaseAndPressFedInOneFrameAreSeenOverTwoFrames) {
  input.pressPointer({1, 2});
  frame();
  input.releasePointer();
  input.pressPointer({7, 8});
  // The release is the finger's one change for this frame; the new press and its position wait, so
  // the pointer still reads (1, 2).
  EXPECT_EQ(frame(), (Snapshot{false, false, true}));
  EXPECT_EQ(input.pointerPosition(), glm::vec2(1, 2));
  EXPECT_EQ(frame(), (Snapshot{true, true, false}));
  EXPECT_EQ(input.pointerPosition(), glm::vec2(7, 8));
}

// Events keep their order: a move fed behind a release must not shift the touch that is ending.
TEST_F(InputTest, MovesFedAfterAReleaseWaitForTheNextFrame) {
  input.pressPointer({1, 1});
  frame();
  input.releasePointer();
  input.movePointer({50, 50});
  frame();
  EXPECT_EQ(input.touches()[0].position, glm::vec2(1, 1)) << "the touch ends where it was";
  frame();
  EXPECT_EQ(input.pointerPosition(), glm::vec2(50, 50)) << "then the idle pointer moves";
}

// A move is not a change of state, so it joins the press in the same frame and the touch begins at
// (4, 4). Only the release is put off.
TEST_F(InputTest, PressMoveAndReleaseInOneFrameBeganAtTheMovedPlace) {
  input.pressPointer({1, 1});
  input.movePointer({4, 4});
  input.releasePointer();
  frame();
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
  EXPECT_EQ(input.pointerPosition(), glm::vec2(4, 4));
  EXPECT_EQ(frame(), (Snapshot{false, false, true}));
}

// Hovering, as a mouse does, changes the position without creating a touch.
TEST_F(InputTest, MovingWithNoFingerDownMovesOnlyTheIdlePointer) {
  input.movePointer({30, 40});
  EXPECT_EQ(frame(), (Snapshot{false, false, false}));
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_EQ(input.pointerPosition(), glm::vec2(30, 40));
}

TEST_F(InputTest, ThePrimaryPointerIsTheEarliestFingerStillDown) {
  input.pressPointer({1, 1}, 0);
  frame();
  // The second argument is the finger's number; the other tests leave it out and get finger 0.
  input.pressPointer({9, 9}, 1);
  EXPECT_EQ(frame(), (Snapshot{false, true, false})) << "a second finger is no new pointer press";
  EXPECT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.touches()[1].phase, TouchPhase::Began);

  input.releasePointer(0);
  // The release of the primary finger is reported as up although finger 1 is still down.
  EXPECT_EQ(frame(), (Snapshot{false, false, true}));
  // Finger 1 becomes primary as already held, without a down, so it cannot start a second press by
  // itself.
  EXPECT_EQ(frame(), (Snapshot{false, true, false})) << "the second finger takes over, held";
  EXPECT_EQ(input.pointerPosition(), glm::vec2(9, 9));
}

TEST_F(InputTest, KeysAreDownHeldAndUpOneFrameEach) {
  input.pressKey("space");
  input.beforeUpdate();
  EXPECT_TRUE(input.keyDown("space"));
  EXPECT_TRUE(input.keyHeld("space"));
  EXPECT_FALSE(input.keyDown("a"));

  // Repeated presses of a held key must not give another down, or one long press would act as
  // many.
  input.pressKey("space");  // key repeat
  input.beforeUpdate();
  EXPECT_FALSE(input.keyDown("space"));
  EXPECT_TRUE(input.keyHeld("space"));

  input.releaseKey("space");
  input.beforeUpdate();
  EXPECT_TRUE(input.keyUp("space"));
  EXPECT_FALSE(input.keyHeld("space"));

  input.beforeUpdate();
  EXPECT_FALSE(input.keyUp("space"));
}

// Keys follow the rule of fingers: one change a frame, so the release waits until the press has
// been seen.
TEST_F(InputTest, AKeyStrokeFedInOneFrameIsSeenOverTwoFrames) {
  input.pressKey("escape");
  input.releaseKey("escape");
  input.beforeUpdate();
  EXPECT_TRUE(input.keyDown("escape"));
  EXPECT_FALSE(input.keyUp("escape"));
  input.beforeUpdate();
  EXPECT_TRUE(input.keyUp("escape"));
  EXPECT_FALSE(input.keyHeld("escape"));
}

TEST_F(InputTest, InconsistentEventsAreReportedAndChangeNothing) {
  // Installed before the events are fed, so the warnings are caught whether they come at feeding
  // or at the frame.
  LogCapture capture;
  input.releasePointer(3);
  input.releaseKey("a");
  EXPECT_EQ(frame(), (Snapshot{false, false, false}));
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_FALSE(input.keyUp("a"));
  EXPECT_TRUE(capture.has(LogLevel::Warning, "finger 3 released while not down"));
  EXPECT_TRUE(capture.has(LogLevel::Warning, "key \"a\" released while not held"));
}

// The finger never went up, so there is no second down; the new position is kept as a move and a
// warning tells of the odd event.
TEST_F(InputTest, PressingAFingerThatIsDownIsTakenAsAMove) {
  input.pressPointer({1, 1});
  frame();
  LogCapture capture;
  input.pressPointer({6, 1});
  EXPECT_EQ(frame(), (Snapshot{false, true, false}));
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
  EXPECT_TRUE(capture.has(LogLevel::Warning, "finger 0 pressed while down"));
}

TEST_F(InputTest, ResetForgetsFingersKeysAndWaitingEvents) {
  input.pressPointer({1, 1});
  input.releasePointer();
  input.pressKey("a");
  // One frame takes the press and leaves the release waiting, so the reset has a held finger, a
  // held key and a queued event to drop. A surviving release would show as up in the next frame.
  frame();
  input.reset();
  EXPECT_EQ(frame(), (Snapshot{false, false, false}));
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_FALSE(input.keyHeld("a"));
  EXPECT_EQ(input.pointerPosition(), glm::vec2(0));
}

// Components see the events fed before a frame in that frame's Update.
class PointerWatcher : public Component {
 public:
  void Update() override {
    // Down and up are recorded separately, so the log shows the frame in which each was seen.
    if (Input::shared().pointerDown()) record("down");
    if (Input::shared().pointerUp()) record("up");
  }
};

TEST(InputInWorld, EventsFedBetweenFramesReachTheNextFramesUpdate) {
  callLog().clear();
  testing_support::TempFolder assets;
  World world{WorldSettings{.assetsRoot = assets.path()}};
  // The shared input outlives a single test, so it is reset before use and again at the end to
  // leave nothing for other tests.
  Input::shared().reset();
  // As a system of the world the input is advanced by world.step, so this test never calls
  // beforeUpdate itself.
  world.addSystem(&Input::shared());
  world.createNode("Watcher")->addComponent<PointerWatcher>();
  world.step(0.25f);
  Input::shared().pressPointer({5, 5});
  Input::shared().releasePointer();
  // Feeding events runs no component code; they take effect with the next step.
  EXPECT_TRUE(callLog().empty());
  world.step(0.25f);
  // Only the press is seen in this frame. The release fed along with it arrives in the next one.
  EXPECT_EQ(callLog(), (Log{"down"}));
  world.step(0.25f);
  EXPECT_EQ(callLog(), (Log{"down", "up"}));
  Input::shared().reset();
  callLog().clear();
}

}  // namespace
}  // namespace engine::testing
