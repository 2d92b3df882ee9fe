// Cost of a frame of a racing level of the car crossing game, headless, and heap allocations
// per steady-state frame.
//
// Scene: the longest level template, with the most hazards (every one of them animated), its three
// computer cars, one more computer car and the player's car holding the throttle: five cars.
// Frames of 1/60 s with physics at 50 Hz, the null renderer and silence. Every 3 s of play the
// cars go back to the start line, so the race never ends; the player's car is untagged so that a
// hazard does not end the level, and the one-off break-apart is off (neither is steady state).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "bench/allocation_counter.h"
#include "bench/summary_reporter.h"
#include "engine/engine_systems.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/register_engine.h"
#include "engine/render/register_render.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "games/crossing/ai_control.h"
#include "games/crossing/car_control.h"
#include "games/crossing/car_crash_script.h"
#include "games/crossing/game_manager.h"
#include "games/crossing/register_crossing.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kLapFrames = 180;  // 3 s, before the fastest car reaches the finish
constexpr int kWarmupFrames = 2 * kLapFrames;
constexpr std::size_t kLogRoom = 1024;  // game log lines caught without an allocation (short texts fit in the line)
constexpr const char* kLevel = "templates/crossing/levels/desert/level_09.json";

std::filesystem::path assetsFolder() { return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets"; }

struct Car {
  engine::Node* node = nullptr;
  glm::vec3 start{0};
};

struct RaceScene {
  engine::World world{{.assetsRoot = assetsFolder()}};
  engine::EngineSystems systems{world};
  engine::PhysicsSystem physics{world};
  GameManager* manager = nullptr;
  std::vector<Car> cars;
  int frame = 0;

  RaceScene() {
    manager = world.createNode("GameManager")->addComponent<GameManager>();
    engine::Node* level = world.instantiate(*world.resources().loadTemplate(kLevel));
    engine::Node* extra = world.instantiate(*world.resources().loadTemplate("templates/crossing/cars/ai_car_1.json"), level);
    extra->transform().localPosition = {-1.5f, 0.55f, -12};
    engine::Node* player = world.instantiate(*world.resources().loadTemplate("templates/crossing/cars/player_car.json"));
    player->transform().localPosition = {0, 0.55f, -12};
    player->tag = "Untagged";
    std::vector<CarCrashScript*> crashes;
    level->getComponentsInChildren(crashes);
    for (CarCrashScript* crash : crashes) crash->setEnabled(false);
    std::vector<AIcontrol*> drivers;
    level->getComponentsInChildren(drivers);
    for (AIcontrol* driver : drivers) cars.push_back({&driver->node(), driver->transform().position()});
    cars.push_back({player, player->transform().position()});
    world.step(kFrameSeconds);
    manager->Ready = true;
    engine::Input::shared().pressPointer({270, 300});
  }

  void warmUp() {
    for (int i = 0; i < kWarmupFrames; ++i) step();
  }

  void step() {
    if (++frame % kLapFrames == 0) backToTheStart();
    world.step(kFrameSeconds);
  }

  void backToTheStart() {
    for (const Car& car : cars) {
      car.node->transform().setPosition(car.start);
      if (auto* body = car.node->getComponent<engine::Rigidbody>()) body->setVelocity(glm::vec3(0));
      if (auto* driver = car.node->getComponent<AIcontrol>()) driver->setEnabled(true);
    }
    manager->first = true;
  }
};

void raceFrames(benchmark::State& state, RaceScene& scene) {
  const bench::AllocationMeter meter;
  for (auto _ : state) scene.step();
  const std::uint64_t allocations = meter.count();
  const auto frames = static_cast<double>(state.iterations());
  state.counters["per_frame"] = bench::secondsEach(frames);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["cars"] = static_cast<double>(scene.cars.size());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  engine::registerEngineComponents();
  registerCrossingComponents();
  engine::registerRenderComponents();
  RaceScene scene;
  // The race's own log lines (a car stopping for a train) would fall among the figures: caught
  // while the race runs, and only its warnings and errors printed once the runs are over.
  engine::LogCapture raceLog(kLogRoom);
  scene.warmUp();
  benchmark::RegisterBenchmark("racing_level_frame", [&](benchmark::State& state) { raceFrames(state, scene); });
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const engine::LogLine& line : raceLog.lines())
    if (line.level != engine::LogLevel::Info) std::fprintf(stderr, "game log: %s\n", line.text.c_str());
  return 0;
}
