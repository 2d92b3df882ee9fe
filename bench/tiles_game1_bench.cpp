// Cost of the tile game's runner: a frame of the run at steady state, its bot steering the
// player, pieces laid ahead and removed behind (their visuals and bullets parked in the pool),
// headless with physics; and the frame that moves the world back to the origin. Heap
// allocations per steady frame are counted too. A run the bot loses is restarted outside the
// timing and counted. The soak plays an hour of game time as fast as the machine goes and
// reports the resident memory after warm-up and at the end, and the most nodes seen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>

#include "bench/allocation_counter.h"
#include "bench/summary_reporter.h"
#include "engine/engine_systems.h"
#include "engine/physics/physics_system.h"
#include "engine/random.h"
#include "engine/render/camera.h"
#include "engine/world.h"
#include "games/tiles/game1.h"
#include "games/tiles/game1_autoplay.h"
#include "games/tiles/pattern_settings.h"
#include "games/tiles/register_tiles.h"
#include "games/tiles/tesk_character_controller.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kWarmupFrames = 1200;  // 20 s of play: the strip is long and the pool warm

struct Run {
  engine::World world{engine::WorldSettings{.assetsRoot = KELTO_ASSETS_DIR}};
  std::optional<engine::EngineSystems> systems;
  std::optional<engine::PhysicsSystem> physics;
  int restarts = 0;

  Run() {
    registerTilesComponents();
    Tesk::PatternSettings::PatternSettingsLoad(world.resources());
    systems.emplace(world);
    physics.emplace(world);
    engine::Random::shared().seed(1);
    world.loadSceneNow("Game1");
    Tesk::installGame1Autoplay(world);
    for (int i = 0; i < kWarmupFrames; ++i) stepOrRestart();
  }
  ~Run() {
    physics.reset();
    systems.reset();
  }
  Game1& game() { return *world.find("Game1")->getComponent<Game1>(); }
  // A lost run is restarted; answers whether this frame was one of play.
  bool stepOrRestart() {
    if (game().gameOver) {
      ++restarts;
      game().RestartGame();
      for (int i = 0; i < 10; ++i) world.step(kFrameSeconds);  // the reload and the bot's press of play
      return false;
    }
    world.step(kFrameSeconds);
    return true;
  }
};

void runFrames(benchmark::State& state, Run& run) {
  std::uint64_t allocations = 0;
  std::uint64_t frames = 0;
  for (auto _ : state) {
    if (run.game().gameOver) {
      state.PauseTiming();
      run.stepOrRestart();
      state.ResumeTiming();
      continue;
    }
    const bench::AllocationMeter meter;
    run.world.step(kFrameSeconds);
    allocations += meter.count();
    ++frames;
  }
  state.counters["per_frame"] = bench::secondsEach(static_cast<double>(frames));
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames > 0 ? frames : 1);
  state.counters["pieces"] = static_cast<double>(run.game().onScreenPatterns.size());
  state.counters["score"] = run.game().score;
  state.counters["restarts"] = run.restarts;
}

// The world is put 1990 units out, as after a long run, and the player a cell past -2000.
void recentreFrames(benchmark::State& state, Run& run) {
  for (auto _ : state) {
    state.PauseTiming();
    while (!run.stepOrRestart()) {
    }
    Game1& game = run.game();
    engine::Node* player = game.activeCharacter.get();
    const float far = -2002 - player->transform().position().z;
    for (const auto& piece : game.onScreenPatterns) piece->transform().translate({0, 0, far});
    if (engine::Node* container = game.patternParentContainer.get(); player->parent() == container)
      player->transform().translate({0, 0, far});
    engine::Camera::main()->node().transform().translate({0, 0, far});
    game.cameraTarget->transform().translate({0, 0, far});
    game.newPatternStartZ += far / Tesk::PatternSettings::tiledSize;
    state.ResumeTiming();
    run.world.step(kFrameSeconds);
  }
  state.counters["per_recentre"] = bench::secondsEach(static_cast<double>(state.iterations()));
}

// Resident memory of this process, bytes.
double residentBytes() {
  std::ifstream statm("/proc/self/statm");
  double pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4096;
}

std::size_t nodeCount(const engine::Node& node) {
  std::size_t count = 1;
  for (std::size_t i = 0; i < node.childCount(); ++i) count += nodeCount(*node.child(i));
  return count;
}

std::size_t worldNodes(const engine::World& world) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < world.rootCount(); ++i) count += nodeCount(*world.root(i));
  return count;
}

void soak(benchmark::State& state, Run& run) {
  constexpr float kStep = 0.02f;                      // one physics step a frame
  constexpr int kWarmup = static_cast<int>(300 / kStep);  // five minutes
  constexpr int kHour = static_cast<int>(3600 / kStep);
  double warm = 0, peak = 0;
  std::size_t mostNodes = 0;
  const int restartsBefore = run.restarts;
  for (auto _ : state) {
    for (int frame = 0; frame < kHour; ++frame) {
      if (run.game().gameOver) {
        ++run.restarts;
        run.game().RestartGame();
      }
      run.world.step(kStep);
      if (frame == kWarmup) warm = residentBytes();
      if (frame > kWarmup && frame % 500 == 0) {
        peak = std::max(peak, residentBytes());
        mostNodes = std::max(mostNodes, worldNodes(run.world));
      }
    }
  }
  state.counters["rss_warm_mb"] = warm / 1e6;
  state.counters["rss_peak_mb"] = peak / 1e6;
  state.counters["growth_pct"] = warm > 0 ? (peak - warm) / warm * 100 : 0;
  state.counters["most_nodes"] = static_cast<double>(mostNodes);
  state.counters["restarts"] = run.restarts - restartsBefore;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  Run run;
  benchmark::RegisterBenchmark("tiles_runner_frame", [&](benchmark::State& state) { runFrames(state, run); });
  benchmark::RegisterBenchmark("tiles_runner_recentre", [&](benchmark::State& state) { recentreFrames(state, run); })
      ->Iterations(50);
  benchmark::RegisterBenchmark("tiles_runner_soak", [&](benchmark::State& state) { soak(state, run); })
      ->Iterations(1)
      ->Unit(benchmark::kSecond);

  bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  if (reporter.ranAll({"tiles_runner_soak"})) {
    auto& soaked = reporter.figures["tiles_runner_soak"].counters;
    std::printf("runner soak, an hour of game time (%g restarts): resident %.1f MB after warm-up, %.1f MB at most (%+.1f%%), "
                "at most %g nodes\n",
                soaked["restarts"], soaked["rss_warm_mb"], soaked["rss_peak_mb"], soaked["growth_pct"], soaked["most_nodes"]);
  }
  if (!reporter.ranAll({"tiles_runner_frame", "tiles_runner_recentre"})) return 0;
  auto& frame = reporter.figures["tiles_runner_frame"].counters;
  auto& recentre = reporter.figures["tiles_runner_recentre"].counters;
  std::printf("runner (%g pieces laid, score %g, %g restarts): %.2f us per frame, allocations per steady-state frame: %g; "
              "re-centring frame: %.3f ms\n",
              frame["pieces"], frame["score"], frame["restarts"], frame["per_frame"] * 1e6, frame["allocs_per_frame"],
              recentre["per_recentre"] * 1e3);
  return 0;
}
