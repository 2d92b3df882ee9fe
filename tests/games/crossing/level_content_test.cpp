// The shipped level templates, raced on the real Game scene with physics: a careful driver (the
// autoplay policy) wins every level in 20 to 40 s against computer cars of any speed they can
// draw; holding on throughout loses, and so does waiting too long at the start; computer cars get
// past every hazard to the finish; and the share of random hold-and-release players who lose
// never falls from one level to the next.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/random.h"
#include "engine/world.h"
#include "games/crossing/ai_control.h"
#include "games/crossing/autoplay.h"
#include "games/crossing/car_control.h"
#include "games/crossing/crossing_tags.h"
#include "games/crossing/game_manager.h"
#include "games/crossing/register_crossing.h"
#include "kelto/events/game_event.h"
#include "kelto/register.h"
#include "support/app_world.h"

namespace crossing_test {
namespace {

using KeltoKit::Manager::GameEvent;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kCountdownSeconds = 2;  // the level controller's, before driving is allowed
constexpr float kRaceSeconds = 70;      // a level not decided by then is a failure of its own
constexpr float kShortestWin = 20, kLongestWin = 40;  // seconds from "GO!" for a careful driver
// The speeds a computer car draws when it starts (20 to 26 m/s, whole numbers).
constexpr int kSlowestComputerCar = 20;
constexpr int kFastestComputerCar = 26;
// When a player who only holds on presses, after driving is allowed: at once, or a moment later.
constexpr float kHoldDelays[] = {0, 0.3f};
constexpr float kDawdleSeconds = 3;
constexpr float kTooLongSeconds = 25; // a start so late that even the slowest computer cars win
constexpr int kRandomPlayers = 16;
constexpr double kGentlestLossShare = 0.5;  // of random players, on the first level of a category
constexpr double kHardestLossShare = 0.9;   // on the last
constexpr int kLevelsPerCategory = 12;
constexpr int kRandomPlayersRivals = 23;  // m/s of the computer cars random players race
constexpr float kCarHalfLength = 1.8f;  // metres from a car's centre to its nose

enum class Result { Won, Crashed, Beaten, Undecided };

const char* describe(Result result) {
  switch (result) {
    case Result::Won:
      return "won";
    case Result::Crashed:
      return "crashed";
    case Result::Beaten:
      return "beaten by a computer car";
    case Result::Undecided:
      return "undecided";
  }
  return "?";
}

// Who drives the player's car, from the end of the countdown.
struct Player {
  enum class Kind { Careful, Holding, Random } kind = Kind::Careful;
  float startDelay = 0;     // seconds before the first press
  std::uint32_t seed = 0;   // Random: its pauses
};

struct Outcome {
  Result result = Result::Undecided;
  float seconds = 0;  // from "GO!" to the end of the race
};

struct LevelCase {
  std::string name;  // City01 .. Desert12
  int category = 0;  // the Game scene's CategoryLevels index
  int level = 0;     // counted from 0; it builds entry level + 1
};

void PrintTo(const LevelCase& level, std::ostream* out) { *out << level.name; }

std::vector<LevelCase> allLevels() {
  const char* const categories[] = {"City", "Desert"};
  std::vector<LevelCase> cases;
  for (int category = 0; category < 2; ++category)
    for (int level = 0; level < kLevelsPerCategory; ++level) {
      std::string number = (level < 9 ? "0" : "") + std::to_string(level + 1);
      cases.push_back({categories[category] + number, category, level});
    }
  return cases;
}

// A random player: holds and lets go for random spells, as someone tapping without looking.
class RandomSpells {
 public:
  explicit RandomSpells(std::uint32_t seed) : random_(seed) { next_ = random_.range(0.3f, 2.5f); }
  bool holdingAt(float seconds) {
    while (seconds >= next_) {
      holding_ = !holding_;
      next_ += holding_ ? random_.range(0.3f, 2.5f) : random_.range(0.2f, 1.5f);
    }
    return holding_;
  }

 private:
  engine::Random random_;
  bool holding_ = true;
  float next_ = 0;
};

// One race of one level: the Game scene of the real assets without the app manager, so the test
// builds the level and ends the countdown the way the level controller does. The computer cars
// draw their speeds from `seed`.
class LevelRace : private testing_support::AppWorld {
  engine::LogCapture log_;  // first: it outlives the world

 public:
  LevelRace(const LevelCase& level, std::uint32_t seed) : AppWorld(kFrame) {
    engine::Input::shared().reset();
    engine::Physics::gravity = glm::vec3(0, -9.81f, 0);
    AIcontrol::seedSpeeds(seed);
    startWorld(testing_support::shippedAssets());
    physics_.emplace(*world);
    GameEvent::CurrencyCollected.add(this, [this](int, int) { won_ = true; });
    loaded_ = world->loadSceneNow("Game") && buildLevel(level);
  }
  ~LevelRace() {
    GameEvent::CurrencyCollected.remove(this);
    engine::Input::shared().reset();
  }

  bool loaded() const { return loaded_; }

  // Lines of the race beyond the computer cars' "Train Hit" and the in-game screen's warning that,
  // without the app manager, it has no currency to credit a win's coins to.
  int unexpectedLines() const {
    return log_.count(engine::LogLevel::Error) + log_.count(engine::LogLevel::Warning) -
           log_.count(engine::LogLevel::Warning, "there are 0 currencies");
  }

  std::vector<AIcontrol*> computerCars() const { return world->findObjectsOfType<AIcontrol>(); }

  // Every computer car drives at `speed` (m/s) instead of the one it drew.
  void setComputerCarSpeed(int speed) {
    for (AIcontrol* car : computerCars()) car->speed = static_cast<float>(speed);
  }

  // After race(): whether a computer car has reached the finish line or gets past where it was
  // within `seconds` more (computer cars drive on after the race, and a win takes the line away).
  bool computerCarReachesFinish(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) {
      if (!GameManager::instance->first) return true;
      for (AIcontrol* ai : world->findObjectsOfType<AIcontrol>())
        if (ai->transform().position().z >= finishZ_ - kCarHalfLength) return true;
      world->step(kFrame);
    }
    return false;
  }

  Outcome race(const Player& player) {
    CarControl* car = world->findObjectOfType<CarControl>();
    const engine::Node* finish = world->findWithTag(crossing_tags::kFinish);
    if (!car || !finish) return {};
    finishZ_ = finish->transform().position().z;
    for (float t = 0; t < kCountdownSeconds; t += kFrame) world->step(kFrame);
    GameManager::instance->Ready = true;
    RandomSpells spells(player.seed);
    bool holding = false;
    float t = 0;
    for (; t < kRaceSeconds && !GameManager::instance->GameEnd; t += kFrame) {
      const bool started = t >= player.startDelay;
      if (started && player.kind == Player::Kind::Careful && !car->node().getComponent<Autoplay>())
        car->node().addComponent<Autoplay>();
      const bool hold = started && (player.kind == Player::Kind::Holding ||
                                    (player.kind == Player::Kind::Random && spells.holdingAt(t - player.startDelay)));
      if (player.kind != Player::Kind::Careful && hold != holding) {
        holding = hold;
        if (hold)
          engine::Input::shared().pressPointer({270, 300});
        else
          engine::Input::shared().releasePointer();
      }
      world->step(kFrame);
    }

    if (!GameManager::instance->GameEnd) return {Result::Undecided, t};
    if (won_) return {Result::Won, t};
    return {GameManager::instance->first ? Result::Crashed : Result::Beaten, t};
  }

 private:
  // What the level controller's start step does once the app manager has chosen the level.
  bool buildLevel(const LevelCase& level) {
    world->step(kFrame);  // the scene's components start
    GameManager* manager = GameManager::instance.get();
    if (!manager || level.category >= static_cast<int>(manager->CategoryLevels.size())) return false;
    const auto& templates = manager->CategoryLevels[static_cast<std::size_t>(level.category)].Levels;
    const std::size_t entry = static_cast<std::size_t>(level.level) + 1;
    if (entry >= templates.size() || !templates[entry]) return false;
    world->instantiate(*templates[entry]);
    world->step(kFrame);  // the level's cars draw their speeds
    return true;
  }

  std::optional<engine::PhysicsSystem> physics_;
  float finishZ_ = 0;  // world metres along the road; the player's win takes the line away
  bool loaded_ = false;
  bool won_ = false;
};

std::uint32_t seedOf(const LevelCase& level) { return static_cast<std::uint32_t>(level.category * 100 + level.level); }

Outcome raceOnce(const LevelCase& level, const Player& player, int computerCarSpeed = 0) {
  LevelRace race(level, seedOf(level));
  EXPECT_TRUE(race.loaded()) << level.name << " cannot be built";
  if (!race.loaded()) return {};
  if (computerCarSpeed > 0) race.setComputerCarSpeed(computerCarSpeed);
  const Outcome outcome = race.race(player);
  EXPECT_EQ(race.unexpectedLines(), 0) << level.name;
  return outcome;
}

class Content : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    KeltoKit::registerComponents();
    registerCrossingComponents();
  }
};

class LevelContent : public Content, public ::testing::WithParamInterface<LevelCase> {};

// The computer cars drive in lanes of their own and never meet, so racing all of them at one
// speed meets every car at that speed: the slowest, a middle one and the fastest they can draw.
TEST_P(LevelContent, ACarefulDriverWinsIn20To40SecondsAgainstComputerCarsOfEverySpeed) {
  for (int speed : {kSlowestComputerCar, (kSlowestComputerCar + kFastestComputerCar) / 2, kFastestComputerCar}) {
    const Outcome outcome = raceOnce(GetParam(), {}, speed);
    std::printf("%s: a careful driver %s in %.1f s against computer cars at %d m/s\n", GetParam().name.c_str(),
                describe(outcome.result), static_cast<double>(outcome.seconds), speed);
    EXPECT_EQ(outcome.result, Result::Won) << GetParam().name << " was " << describe(outcome.result)
                                           << " with computer cars at " << speed << " m/s";
    EXPECT_GE(outcome.seconds, kShortestWin) << GetParam().name << " at " << speed << " m/s";
    EXPECT_LE(outcome.seconds, kLongestWin) << GetParam().name << " at " << speed << " m/s";
  }
}

TEST_P(LevelContent, HoldingAllTheWayCrashes) {
  for (float delay : kHoldDelays) {
    const Outcome outcome = raceOnce(GetParam(), {Player::Kind::Holding, delay}, kSlowestComputerCar);
    EXPECT_EQ(outcome.result, Result::Crashed)
        << GetParam().name << " was " << describe(outcome.result) << " by holding on from " << delay << " s";
  }
}

// Against the slowest computer cars: every one of them gets past every hazard.
TEST_P(LevelContent, StartingTooLateLosesToEvenTheSlowestComputerCars) {
  const Outcome outcome = raceOnce(GetParam(), {Player::Kind::Careful, kTooLongSeconds}, kSlowestComputerCar);
  EXPECT_EQ(outcome.result, Result::Beaten) << GetParam().name << " was " << describe(outcome.result)
                                            << " by a careful driver starting " << kTooLongSeconds << " s late";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelContent, ::testing::ValuesIn(allLevels()),
                         [](const ::testing::TestParamInfo<LevelCase>& test) { return test.param.name; });

std::vector<float> drawnSpeeds(std::uint32_t seed) {
  LevelRace race(allLevels().front(), seed);
  std::vector<float> speeds;
  for (const AIcontrol* car : race.computerCars()) speeds.push_back(car->speed);
  return speeds;
}

// A seed (the --seed flag) makes the computer cars' speeds repeat; different seeds give
// different races.
TEST_F(Content, ComputerCarSpeedsRepeatForASeedAndDifferBetweenSeeds) {
  const std::vector<float> first = drawnSpeeds(7);
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(drawnSpeeds(7), first);
  bool differs = false;
  for (std::uint32_t seed = 8; seed < 12; ++seed) differs = differs || drawnSpeeds(seed) != first;
  EXPECT_TRUE(differs) << "five seeds drew the same speeds";
}

// The share of random players who lose, for each level in order.
double randomLossShare(const LevelCase& level) {
  int losses = 0;
  for (int player = 0; player < kRandomPlayers; ++player) {
    const auto seed = static_cast<std::uint32_t>(1000 + player);
    if (raceOnce(level, {Player::Kind::Random, 0, seed}, kRandomPlayersRivals).result != Result::Won) ++losses;
  }
  return static_cast<double>(losses) / kRandomPlayers;
}

// The share of random players who lose each level, worked out once per level and run.
double lossShareOf(const LevelCase& level) {
  static std::map<std::string, double> shares;
  const auto known = shares.find(level.name);
  if (known != shares.end()) return known->second;
  return shares[level.name] = randomLossShare(level);
}

TEST_P(LevelContent, IsAtLeastAsDemandingAsTheLevelBefore) {
  const LevelCase& level = GetParam();
  const double share = lossShareOf(level);
  std::printf("%s: %.0f%% of %d random players lose\n", level.name.c_str(), share * 100, kRandomPlayers);
  if (level.level == 0) {
    EXPECT_LE(share, kGentlestLossShare) << level.name << " opens its category but is not gentle";
    return;
  }
  const LevelCase before = allLevels()[static_cast<std::size_t>(level.category * kLevelsPerCategory + level.level - 1)];
  EXPECT_GE(share, lossShareOf(before)) << level.name << " is less demanding than " << before.name;
  if (level.level == kLevelsPerCategory - 1) {
    EXPECT_GE(share, kHardestLossShare) << level.name << " closes its category but is won by too many random players";
  }
}

// With the computer cars' own draws: they get past every hazard to the finish while a careful
// driver who dawdles at the start races them.
TEST_P(LevelContent, ComputerCarsReachTheFinishWhenTheDriverStartsLate) {
  LevelRace late(GetParam(), seedOf(GetParam()));
  ASSERT_TRUE(late.loaded()) << GetParam().name << " cannot be built";
  const Outcome outcome = late.race({Player::Kind::Careful, kDawdleSeconds});
  std::printf("%s: a careful driver starting %.0f s late %s\n", GetParam().name.c_str(),
              static_cast<double>(kDawdleSeconds), describe(outcome.result));
  EXPECT_TRUE(late.computerCarReachesFinish(kRaceSeconds - outcome.seconds)) << GetParam().name;
  EXPECT_EQ(late.unexpectedLines(), 0) << GetParam().name;
}

}  // namespace
}  // namespace crossing_test
