// The player's input: swipe thresholds and directions, taps, the latch, continuous styles, keys,
// the goal and the reports to the level manager. The camera looks straight down with world +z
// up the screen and +x to its right; the screen is 1920 pixels high, so swipes must be longer
// than 48 pixels.
#include <gtest/gtest.h>

#include <string>

#include "engine/device.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "games/tiles/tesk_manager.h"
#include "games/tiles/tesk_player_controller.h"
#include "tiles_fixture.h"

namespace tiles_test {
namespace {

using Tesk::MovementStyle;
using Tesk::TeskCharacterController;
using Tesk::TeskPlayerController;

// Feeds pointer and key events into the shared engine::Input and checks the board cell on which
// the player comes to rest. SetUp lays a board of 5 by 5 cells, from -2 to 2 on both axes, with
// the goal two cells up from the start. addPlayer steps once so that the controller's Start can
// read the camera and the screen height, which therefore have to be set before it. Events need a
// frame after them to be noticed; settle then waits for the step to finish. The flip flags and the
// device data are shared by the whole process, so TearDown resets them.
class InputTest : public TilesWorld {
 protected:
  void SetUp() override {
    TilesWorld::SetUp();
    engine::device().screenHeight = 1920;
    engine::device().screenWidth = 1080;
    engine::Node* eye = world->createNode("Camera");
    eye->tag = "MainCamera";
    eye->transform().localPosition = {0, 20, 0};
    eye->transform().setLocalEulerAngles({90, 0, 0});
    eye->addComponent<engine::Camera>();
    pattern = world->createNode("Pattern");
    for (int x = -2; x <= 2; ++x)
      for (int z = -2; z <= 2; ++z) addCell(*pattern, x, z, x == 0 && z == 2 ? "Goal" : "Untagged");
  }
  void TearDown() override {
    TeskCharacterController::flipHorizontalInput = false;
    TeskCharacterController::flipVerticalInput = false;
    engine::device() = engine::DeviceInfo{};
    TilesWorld::TearDown();
  }
  // The style and the active flag are set before the step, so the player has them from its first
  // frame. A style given here is used unchanged by the tests.
  TeskPlayerController* addPlayer(MovementStyle style = MovementStyle::DISCRETE_JUMP) {
    auto* player = addCharacter<TeskPlayerController>(*pattern, 0, 0, "Player");
    player->movementStyle = style;
    player->activate = true;
    step();
    return player;
  }
  // A press at `from`, a move to `to` and a release, one frame each; the centre of the screen
  // is (540, 960).
  void swipe(glm::vec2 delta) {
    // The start point does not matter to the result, just the delta in pixels. Each event gets its
    // own frame so that the controller sees press, drag and release apart; the board step begins
    // on the release frame.
    const glm::vec2 from(540, 960);
    engine::Input& input = engine::Input::shared();
    input.pressPointer(from);
    step();
    input.movePointer(from + delta);
    step();
    input.releasePointer();
    step();
  }
  // Rounds world coordinates, so a position of 0.9999 counts as cell 1. In the middle of a step
  // the answer changes at half way: on the way from 1 to 2 it is 2 from x = 1.5.
  glm::ivec2 cellOf(const TeskPlayerController& player) const {
    const glm::vec3 at = player.transform().position();
    return {static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.z))};
  }
  // The first frame gives the step a chance to begin. Without it the wait could end at once on a
  // player that is idle because it has not started yet.
  glm::ivec2 settle(TeskPlayerController& player) {
    step();
    stepUntil([&] { return player.idle; });
    return cellOf(player);
  }

  engine::Node* pattern = nullptr;
};

// The horizontal axis reads as screen left although +x lies to the right, so its sign is opposite
// to a step's; a swipe to the right still ends at x = 1. The swipe length is 48 = 1920 / 40.
TEST_F(InputTest, StartReadsTheScreenDirectionsOfTheBoardAxesAndTheSwipeLength) {
  auto* player = addPlayer();
  EXPECT_NEAR(player->verticalVector.x, 0, 1e-4f);
  EXPECT_NEAR(player->verticalVector.y, 1, 1e-4f);
  EXPECT_NEAR(player->horizontalVector.x, -1, 1e-4f);
  EXPECT_NEAR(player->horizontalVector.y, 0, 1e-4f);
  EXPECT_FLOAT_EQ(player->dragDistance, 48);
}

struct SwipeCase {
  const char* name;
  glm::vec2 delta;
  // When true, a touch of 48 pixels or less is a tap and steps down. When false every touch is a
  // swipe, however short.
  bool tapToMove;
  bool flipHorizontal;
  bool flipVertical;
  glm::ivec2 cell;  // where the player ends, from (0, 0)
};

class SwipeTest : public InputTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeTest, SwipeOrTapGivesOneStep) {
  const SwipeCase& c = GetParam();
  TeskCharacterController::flipHorizontalInput = c.flipHorizontal;
  TeskCharacterController::flipVerticalInput = c.flipVertical;
  auto* player = addPlayer();
  // Set after Start has run and still obeyed, so the player reads it when the touch is judged.
  player->tapToMove = c.tapToMove;
  swipe(c.delta);
  EXPECT_EQ(settle(*player), c.cell);
}

// The length must exceed 48: 49 pixels step right, while exactly 48 is a tap and goes down. On a
// tie such as {80, 80} the vertical axis wins. The flips turn swipes but not taps, and a touch
// without movement counts as a downward swipe when taps are off, so the vertical flip turns it up.
INSTANTIATE_TEST_SUITE_P(
    Swipes, SwipeTest,
    ::testing::Values(SwipeCase{"Right", {60, 0}, true, false, false, {1, 0}},
                      SwipeCase{"Left", {-60, 0}, true, false, false, {-1, 0}},
                      SwipeCase{"Up", {0, 60}, true, false, false, {0, 1}},
                      SwipeCase{"Down", {0, -60}, true, false, false, {0, -1}},
                      SwipeCase{"JustLongerThanTheThreshold", {49, 0}, true, false, false, {1, 0}},
                      SwipeCase{"AtTheThresholdIsATap", {48, 0}, true, false, false, {0, -1}},
                      SwipeCase{"ShortSwipeUpIsATap", {0, 30}, true, false, false, {0, -1}},
                      SwipeCase{"EqualDiagonalIsVertical", {80, 80}, true, false, false, {0, 1}},
                      SwipeCase{"MostlySideways", {80, 70}, true, false, false, {1, 0}},
                      SwipeCase{"ShortSwipeWithoutTapsIsASwipe", {0, 30}, false, false, false, {0, 1}},
                      SwipeCase{"StillTouchWithoutTapsGoesDown", {0, 0}, false, false, false, {0, -1}},
                      SwipeCase{"FlippedRight", {60, 0}, true, true, false, {-1, 0}},
                      SwipeCase{"FlippedUp", {0, 60}, true, false, true, {0, -1}},
                      SwipeCase{"TapStaysDownOnAFlippedBoard", {0, 0}, true, true, true, {0, -1}},
                      SwipeCase{"ZeroSwipeWithoutTapsOnAFlippedBoard", {0, 0}, false, false, true, {0, 1}}),
    [](const auto& test) { return std::string(test.param.name); });

struct LatchCase {
  const char* name;
  // The finger lifts at 0.08 s, so a step of 0.3 s leaves 0.22 s for the swipe to be remembered
  // and one of 0.5 s leaves 0.42 s. The latch lies between the two.
  float moveTime;
  glm::ivec2 cell;  // after the first step right, then a swipe up made while moving
};

class LatchTest : public InputTest, public ::testing::WithParamInterface<LatchCase> {};

// The second swipe's finger lifts 0.08 s into the first step (three frames of swipe after the
// first step started on the first swipe's release frame).
TEST_P(LatchTest, SwipeWhileMovingCountsOnlyIfTheStepEndsWithinTheLatch) {
  auto* player = addPlayer();
  player->moveTime = GetParam().moveTime;
  player->Start();  // takes the new step time as its own
  swipe({60, 0});
  ASSERT_FALSE(player->idle);
  swipe({0, 60});
  // Had the first step already ended, the second swipe would be an ordinary one and the latch
  // would not be tested.
  ASSERT_FALSE(player->idle);
  step(100);
  EXPECT_EQ(cellOf(*player), GetParam().cell);
}

INSTANTIATE_TEST_SUITE_P(Latch, LatchTest,
                         ::testing::Values(LatchCase{"StepEndsInTime", 0.3f, {1, 1}},
                                           LatchCase{"StepEndsTooLate", 0.5f, {1, 0}}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(InputTest, ContinuousStyleKeepsSteppingUntilBlocked) {
  addBarrier(*pattern, 3, 0);
  // The ground at (3, 0) exists, so what refuses the step from (2, 0) is the barrier and not a
  // missing cell.
  addCell(*pattern, 3, 0);
  auto* player = addPlayer(MovementStyle::CONTINUOS_WALK);
  swipe({60, 0});
  step(200);
  EXPECT_EQ(cellOf(*player), glm::ivec2(2, 0));
  EXPECT_TRUE(player->idle);
  EXPECT_EQ(player->horizontal, 0) << "the refused step ends the walk";
}

TEST_F(InputTest, DiscreteStyleMakesOneStepPerSwipe) {
  auto* player = addPlayer(MovementStyle::DISCRETE_WALK);
  swipe({60, 0});
  // 100 frames are 2 s, time for about five steps of 0.4 s, so a style that kept going would leave
  // cell 1.
  step(100);
  EXPECT_EQ(cellOf(*player), glm::ivec2(1, 0));
}

TEST_F(InputTest, HeldKeyKeepsSteppingAndLettingGoStops) {
  auto* player = addPlayer();
  engine::Input& input = engine::Input::shared();
  input.pressKey("right");
  step(2);
  EXPECT_FALSE(player->idle) << "the press steps at once";
  // cellOf reports 2 from x = 1.5 on, so the key is let go during the second step. That step still
  // completes, and no third one follows.
  stepUntil([&] { return cellOf(*player).x == 2; });
  input.releaseKey("right");
  step(100);
  EXPECT_EQ(cellOf(*player), glm::ivec2(2, 0));

  input.pressKey("s");
  step();
  input.releaseKey("s");
  step(100);
  EXPECT_EQ(cellOf(*player), glm::ivec2(2, -1)) << "a short press makes one step";
}

TEST_F(InputTest, KeyPressedWhileMovingIsLatched) {
  auto* player = addPlayer();
  engine::Input& input = engine::Input::shared();
  input.pressKey("d");
  step();
  input.releaseKey("d");
  step(10);  // 0.22 s into the 0.4 s step: the latch outlasts it
  // About 0.18 s of the first step remain when this key arrives. It is released before the step
  // ends, so the latch alone can bring the move up.
  input.pressKey("w");
  step();
  input.releaseKey("w");
  step(100);
  EXPECT_EQ(cellOf(*player), glm::ivec2(1, 1));
}

// A camera that has moved along the board can have the world origin behind it; the directions
// are read at the player, so they hold there too.
TEST_F(InputTest, SwipeDirectionsHoldWithTheWorldOriginBehindTheCamera) {
  engine::Node* eye = world->find("Camera");
  eye->transform().localPosition = {0, 6, -12};
  eye->transform().setLocalEulerAngles({40, 180, 0});
  // The player stands at world z = -20 and the camera at z = -12 looking towards -z, which puts
  // the world origin 12 units behind the camera. All of this precedes addPlayer because Start
  // reads the directions.
  pattern->transform().localPosition = {0, 0, -20};
  auto* player = addPlayer();
  EXPECT_NEAR(player->verticalVector.y, -1, 1e-3f) << "a +z step goes down the screen, looking towards -z";
  swipe({0, 60});
  // cellOf works in world coordinates: the board's offset of -20 and one step of -1 give -21.
  EXPECT_EQ(settle(*player), glm::ivec2(0, -21)) << "up the screen is -z";
}

TEST_F(InputTest, NothingIsReadWhilePausedOrInactive) {
  auto* player = addPlayer();
  world->time().timeScale = 0;
  // The key stays down for the whole test, so the same press is refused first by the stopped clock
  // and then by the inactive player. The player is switched off before any frame runs at normal
  // speed.
  engine::Input::shared().pressKey("right");
  step(30);
  EXPECT_TRUE(player->idle);
  world->time().timeScale = 1;
  player->activate = false;
  step(30);
  EXPECT_EQ(cellOf(*player), glm::ivec2(0, 0));
}

TEST_F(InputTest, GoalEndsTheLevelThroughTheManagerOnce) {
  // The manager exists before the player steps, so that TeskManager::instance is set when the
  // listener is added.
  world->createNode("Manager")->addComponent<Tesk::TeskManager>();
  int ended = 0;
  auto* player = addPlayer();
  Tesk::TeskManager::instance->nextLevelEvents.addListener(this, [&] { ++ended; });
  engine::LogCapture capture;
  // The key is held for all 200 frames. Reaching the goal clears `activate`, which stops further
  // steps and keeps the event from being raised again.
  engine::Input::shared().pressKey("up");
  step(200);
  EXPECT_EQ(cellOf(*player), glm::ivec2(0, 2));
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(player->activate);
  EXPECT_EQ(capture.count(engine::LogLevel::Info, "Go to next level"), 1);
}

TEST_F(InputTest, GoalWithoutAManagerWarnsOnceAndStops) {
  auto* player = addPlayer();
  engine::LogCapture capture;
  engine::Input::shared().pressKey("up");
  step(200);
  EXPECT_EQ(cellOf(*player), glm::ivec2(0, 2));
  EXPECT_EQ(capture.count(engine::LogLevel::Warning,
                          "You need the TeskManager object in your scene to trigger the next level function!"),
            1);
  EXPECT_FALSE(player->activate);
}

TEST_F(InputTest, LivesAndDeathAreReportedToTheManager) {
  world->createNode("Manager")->addComponent<Tesk::TeskManager>();
  auto* player = addPlayer();
  player->lives = 2;
  engine::Node* axe = world->createNode("Axe");
  axe->tag = "DungeonWeapon";
  auto* blade = axe->addComponent<engine::BoxCollider>();
  engine::LogCapture capture;
  // The hit is delivered by a direct call, without moving colliders. The first takes the lives
  // from 2 to 1 and leaves the player invincible for a while; clearing that flag by hand lets the
  // second hit count at once and bring death.
  player->OnTriggerEnter(*blade);
  player->invincible = false;
  player->OnTriggerEnter(*blade);
  EXPECT_EQ(capture.count(engine::LogLevel::Info, "Player loses a life and now has 1 lives"), 1);
  EXPECT_EQ(capture.count(engine::LogLevel::Info, "Player Dead"), 1);
}

}  // namespace
}  // namespace tiles_test
