// The level controller on the booted app manager: the countdown, the win and loss sequences and
// their timing, the finish order, and a level without a template.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "crossing_fixture.h"
#include "engine/animation/animation.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "games/crossing/car_control.h"
#include "kelto/events/game_event.h"
#include "kelto/save/game_save.h"

namespace crossing_test {
namespace {

using KeltoKit::Manager::GameEvent;

// When (scaled seconds of the frame) each level event was raised, and what it carried.
struct EventTimes {
  // The listeners are keyed by `this` and capture it, so the object has to stay where it is while
  // registered. Create it after enterGame, once there is a world to read the time from.
  explicit EventTimes(const engine::World& observed) : world(observed) {
    GameEvent::CurrencyCollected.add(this, [this](int count, int index) {
      coins = now();
      coinCount = count;
      coinIndex = index;
    });
    GameEvent::LevelComplete.add(this, [this] { complete = now(); });
    GameEvent::LevelFail.add(this, [this](const std::string&) { fail = now(); });
  }
  // The events are static and outlive the test; a listener left behind would write into a
  // destroyed object.
  ~EventTimes() {
    GameEvent::CurrencyCollected.remove(this);
    GameEvent::LevelComplete.remove(this);
    GameEvent::LevelFail.remove(this);
  }
  double now() const { return world.time().time; }

  const engine::World& world;
  // Empty means the event was not raised, which a plain number could not tell apart from time 0.
  std::optional<double> coins, complete, fail;
  int coinCount = 0, coinIndex = -1;
};

// Events fall on frames, so a delay can come out up to a frame late; the extra half frame absorbs
// rounding. That makes 25 ms.
constexpr double kFrameTolerance = 1.5 * kFrame;

class GameManagerTest : public GameWorld {
 protected:
  CarControl& car() { return *player()->getComponent<CarControl>(); }
  // Steps until the player's car has touched the finish line; the time of that frame.
  double driveToTheFinish() {
    // The pointer stays pressed after the return. Callers first step past the countdown, since
    // holding has no effect before Ready. The car's nose starts at z = 1.8 and the line's near
    // face is at 39.85, so at speed 20 the drive takes about 1.9 s, well inside the limit of 600
    // frames or 10 s.
    engine::Input::shared().pressPointer({100, 100});
    for (int frame = 0; frame < 600 && !car().GameWin; ++frame) step();
    // EXPECT rather than ASSERT, because ASSERT macros need a function that returns void.
    EXPECT_TRUE(car().GameWin) << "the car did not reach the finish";
    return world->time().time;
  }
  int rootsNamed(const std::string& name) const {
    int count = 0;
    // The comparison adds 1 for a match and 0 otherwise. Nodes deeper in the tree are not counted.
    for (std::size_t i = 0; i < world->rootCount(); ++i) count += world->root(i)->name() == name;
    return count;
  }
};

TEST_F(GameManagerTest, LevelZeroBuildsEntryOneShowsItsNumbersAndCountsDownTwoSeconds) {
  enterGame(0);
  GameManager& game = gameManager();
  EXPECT_TRUE(world->find("TestLevel")) << "Levels[1] is built";
  EXPECT_FALSE(world->find("Unused")) << "entry 0 is never played";
  EXPECT_EQ(game.CurrentLevelText->text, "1");
  EXPECT_EQ(game.NextLevelText->text, "2");
  EXPECT_FALSE(game.GameOverUI->activeSelf());
  EXPECT_FALSE(game.GameWinUI->activeSelf());

  engine::Input::shared().pressPointer({100, 100});
  // The two checks bracket the two-second countdown: 1.9 s is short of it, and 1.9 + 0.15 = 2.05 s
  // is past it.
  advance(1.9f);
  EXPECT_FALSE(game.Ready);
  EXPECT_FALSE(game.Go->activeSelf());
  EXPECT_NEAR(player()->transform().position().z, 0, 0.01f) << "holding during the countdown does nothing";

  advance(0.15f);
  EXPECT_TRUE(game.Ready);
  EXPECT_TRUE(game.Go->activeSelf());
  // Three frames last 0.05 s, enough for at least two physics steps of 0.02 s to act on the held
  // pointer.
  step(3);
  EXPECT_NEAR(car().body()->velocity().z, car().speed, 0.01f) << "holding on drives at once";
}

TEST_F(GameManagerTest, AWinRaisesTheCoinsAtOnceAndLevelCompleteOneSecondLater) {
  enterGame(0);
  EventTimes events(*world);
  advance(2.1f);
  const double touched = driveToTheFinish();
  // ASSERT stops the test here, so the empty optional is not dereferenced below.
  ASSERT_TRUE(events.coins);
  EXPECT_NEAR(*events.coins, touched, kFrameTolerance);
  EXPECT_EQ(events.coinCount, 10);
  EXPECT_EQ(events.coinIndex, 0);
  EXPECT_TRUE(gameManager().GameEnd);
  EXPECT_FALSE(events.complete) << "not before the second has passed";

  advance(1.1f);
  ASSERT_TRUE(events.complete);
  EXPECT_NEAR(*events.complete - touched, 1.0, kFrameTolerance);
  EXPECT_EQ(manager().GetLevelSave(0)->value, 1) << "the level is stored as completed";
  EXPECT_FALSE(events.fail);
}

// Pausing in the second between the finish and the stored win, then choosing Home or Restart,
// used to leave the level uncompleted after the win was shown.
TEST_F(GameManagerTest, ThePauseButtonGoesAtTheFinishSoTheWinCannotBeLeftUnstored) {
  enterGame(0);
  engine::Node* pause = world->find("Hud/Pause");
  ASSERT_TRUE(pause);
  advance(2.1f);
  EXPECT_TRUE(pause->activeSelf()) << "the player can pause while racing";
  // No frame is stepped between the finish and the next check, so hiding the button even one frame
  // late would fail.
  driveToTheFinish();
  EXPECT_FALSE(pause->activeSelf()) << "hidden in the frame the race is won";
  advance(1.1f);
  EXPECT_EQ(manager().GetLevelSave(0)->value, 1);
}

TEST_F(GameManagerTest, ACrashDuringTheWinWaitChangesNothing) {
  enterGame(0);
  EventTimes events(*world);
  advance(2.1f);
  driveToTheFinish();
  // Halfway through the one-second wait: the race is won but LevelComplete has not been raised.
  advance(0.5f);
  gameManager().GameOver(player()->transform().position());  // what a train hitting the car does
  // Longer than both the win's 1 s and the loss's 2.75 s, so a loss sequence wrongly started by
  // the crash would have raised LevelFail by now.
  advance(4);
  EXPECT_TRUE(events.complete) << "the win stands";
  EXPECT_FALSE(events.fail);
  EXPECT_EQ(rootsNamed("HitEffect"), 0) << "no crash effect";
  EXPECT_FALSE(gameManager().gameOverCamera->enabled());
}

TEST_F(GameManagerTest, AFinishAfterAComputerCarIsALossWithoutACrashPointAfterTwoPointSevenFiveSeconds) {
  enterGame(0);
  EventTimes events(*world);
  advance(2.1f);
  gameManager().first = false;  // what a computer car touching the finish first does
  const double touched = driveToTheFinish();
  EXPECT_TRUE(gameManager().GameEnd);
  EXPECT_FALSE(events.coins) << "no coins for a late finish";

  // By 0.8 s the game over view has to be showing while LevelFail is still to come. The later 2.1
  // s brings the total to 2.9 s, just past the expected 2.75 s.
  advance(0.8f);
  EXPECT_TRUE(gameManager().gameOverCamera->enabled());
  EXPECT_TRUE(gameManager().transitionRotate->isPlaying());
  EXPECT_FALSE(gameManager().gameOverCarRoot->getComponent<engine::Rigidbody>()->isKinematic) << "the show car falls";
  EXPECT_TRUE(engine::RenderSettings::current().skybox);
  EXPECT_EQ(rootsNamed("HitEffect"), 0) << "no hit effect without a crash point";
  EXPECT_FALSE(gameManager().gameCameraAnimation->isPlaying()) << "no camera shake";
  EXPECT_FALSE(events.fail);

  advance(2.1f);
  ASSERT_TRUE(events.fail);
  EXPECT_NEAR(*events.fail - touched, 2.75, kFrameTolerance);
  EXPECT_FALSE(events.complete);
  // The exact value of an unfinished level is left open; what matters is that it stays below 1,
  // the mark of a completed one.
  EXPECT_LT(manager().GetLevelSave(0)->value, 1);
}

TEST_F(GameManagerTest, ACrashWithAPointShowsTheEffectThereAndShakesTheCamera) {
  enterGame(0);
  EventTimes events(*world);
  engine::Node* pause = world->find("Hud/Pause");
  ASSERT_TRUE(pause);
  advance(2.1f);
  gameManager().GameOver({1, 2, 3});
  // Checked without stepping, so GameOver has to create the effect, hide the button and start the
  // shake within the call itself.
  EXPECT_EQ(rootsNamed("HitEffect"), 1);
  EXPECT_FALSE(pause->activeSelf()) << "no pause during the crash sequence";
  EXPECT_TRUE(gameManager().gameCameraAnimation->isPlaying());
  // A different point from the first, yet the count stays at 1 because the crash sequence is
  // already running.
  gameManager().GameOver({4, 5, 6});
  EXPECT_EQ(rootsNamed("HitEffect"), 1) << "a second crash is ignored";
  advance(2.8f);
  EXPECT_TRUE(events.fail);
}

TEST_F(GameManagerTest, ALevelBeyondTheTemplatesLogsAnErrorAndGoesBackToTheMainScene) {
  // Capturing starts before enterGame, since the error is logged while that call steps the scene
  // in. Level 3 would need entry 4.
  engine::LogCapture capture;
  enterGame(3);  // an unlocked level; the scene's Levels have entries 0 to 2 only
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "no level template for level 3"), 1);
  // Gives the main scene time to replace the Game scene before its name is checked.
  step(2);
  EXPECT_EQ(world->sceneName(), manager().mainScene());
  EXPECT_FALSE(world->find("TestLevel"));
}

}  // namespace
}  // namespace crossing_test
