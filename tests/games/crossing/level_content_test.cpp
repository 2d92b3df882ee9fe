// The shipped level templates, raced on the real Game scene with physics: a careful driver (the
// autoplay policy) wins every level against computer cars of any speed they can draw, and a
// player who only holds on loses every level but the first.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/world.h"
#include "games/crossing/ai_control.h"
#include "games/crossing/autoplay.h"
#include "games/crossing/car_control.h"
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
constexpr float kRaceSeconds = 20;      // a level not decided by then is a failure of its own
// The speeds a computer car draws when it starts (20 to 26 m/s, whole numbers).
constexpr int kSlowestComputerCar = 20;
constexpr int kFastestComputerCar = 26;
// When a player who only holds on presses, after driving is allowed: at once, or a moment later.
constexpr float kHoldDelays[] = {0, 0.1f, 0.2f, 0.3f};

enum class Driver { Autoplay, Hold };
enum class Result { Won, Lost, Undecided };

const char* describe(Result result) {
  switch (result) {
    case Result::Won:
      return "won";
    case Result::Lost:
      return "lost";
    case Result::Undecided:
      return "undecided";
  }
  return "?";
}

struct LevelCase {
  std::string name;  // City01 .. Desert12
  int category = 0;  // the Game scene's CategoryLevels index
  int level = 0;     // counted from 0; it builds entry level + 1
  bool holdingMayWin = false;
};

void PrintTo(const LevelCase& level, std::ostream* out) { *out << level.name; }

std::vector<LevelCase> allLevels() {
  const char* const categories[] = {"City", "Desert"};
  std::vector<LevelCase> cases;
  for (int category = 0; category < 2; ++category)
    for (int level = 0; level < 12; ++level) {
      std::string number = (level < 9 ? "0" : "") + std::to_string(level + 1);
      cases.push_back({categories[category] + number, category, level, category == 0 && level == 0});
    }
  return cases;
}

// One race of one level: the Game scene of the real assets without the app manager, so the test
// builds the level and ends the countdown the way the level controller does.
class LevelRace : private testing_support::AppWorld {
 public:
  explicit LevelRace(const LevelCase& level) : AppWorld(kFrame) {
    engine::Input::shared().reset();
    engine::Physics::gravity = glm::vec3(0, -9.81f, 0);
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

  // Every computer car drives at `speed` (m/s) instead of the one it drew.
  void setComputerCarSpeed(int speed) {
    for (AIcontrol* car : world->findObjectsOfType<AIcontrol>()) car->speed = static_cast<float>(speed);
  }

  // Races from the end of the countdown; a holding driver presses `holdDelay` seconds after it.
  Result race(Driver driver, float holdDelay = 0) {
    CarControl* car = world->findObjectOfType<CarControl>();
    if (!car) return Result::Undecided;
    if (driver == Driver::Autoplay) car->node().addComponent<Autoplay>();
    stepSeconds(kCountdownSeconds);
    GameManager::instance->Ready = true;
    if (driver == Driver::Hold) {
      stepSeconds(holdDelay);
      engine::Input::shared().pressPointer({270, 300});
    }
    for (float t = 0; t < kRaceSeconds && !GameManager::instance->GameEnd; t += kFrame) world->step(kFrame);
    if (!GameManager::instance->GameEnd) return Result::Undecided;
    return won_ ? Result::Won : Result::Lost;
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

  void stepSeconds(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) world->step(kFrame);
  }

  std::optional<engine::PhysicsSystem> physics_;
  bool loaded_ = false;
  bool won_ = false;
};

class LevelContent : public ::testing::TestWithParam<LevelCase> {
 protected:
  static void SetUpTestSuite() {
    KeltoKit::registerComponents();
    registerCrossingComponents();
  }
};

// The computer cars drive in lanes of their own and never meet, so racing all of them at one
// speed, for every speed they can draw, meets every car at every speed.
TEST_P(LevelContent, TheAutoplayDriverWinsAgainstComputerCarsOfEverySpeed) {
  for (int speed = kSlowestComputerCar; speed <= kFastestComputerCar; ++speed) {
    LevelRace race(GetParam());
    ASSERT_TRUE(race.loaded()) << GetParam().name << " cannot be built";
    race.setComputerCarSpeed(speed);
    const Result result = race.race(Driver::Autoplay);
    EXPECT_EQ(result, Result::Won) << GetParam().name << " was " << describe(result)
                                   << " with computer cars at " << speed << " m/s";
  }
}

// Against the slowest computer cars, so that only the track can stop a player who holds on.
TEST_P(LevelContent, HoldingAllTheWayLosesFromTheSecondLevelOn) {
  for (float delay : kHoldDelays) {
    LevelRace race(GetParam());
    ASSERT_TRUE(race.loaded()) << GetParam().name << " cannot be built";
    race.setComputerCarSpeed(kSlowestComputerCar);
    const Result result = race.race(Driver::Hold, delay);
    if (GetParam().holdingMayWin) {
      EXPECT_NE(result, Result::Undecided) << GetParam().name;
      continue;
    }
    EXPECT_EQ(result, Result::Lost) << GetParam().name << " was " << describe(result) << " by holding on from "
                                    << delay << " s after the start";
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelContent, ::testing::ValuesIn(allLevels()),
                         [](const ::testing::TestParamInfo<LevelCase>& test) { return test.param.name; });

}  // namespace
}  // namespace crossing_test
