// Cost of the tile game's board levels: a frame of a level-10 board at steady state (its enemies
// deciding and stepping, spikes, fire, weapon stands and bullets at work, the player standing),
// headless with physics, and the building of a board (laying the recipe's pieces and
// initialising their tiles). Heap allocations per steady frame are counted too.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <optional>

#include "bench/allocation_counter.h"
#include "bench/summary_reporter.h"
#include "engine/engine_systems.h"
#include "engine/physics/physics_system.h"
#include "engine/random.h"
#include "engine/world.h"
#include "games/tiles/board_manager.h"
#include "games/tiles/bullet.h"
#include "games/tiles/game2.h"
#include "games/tiles/pattern_loader.h"
#include "games/tiles/pattern_settings.h"
#include "games/tiles/register_tiles.h"
#include "games/tiles/tesk_ai_controller.h"
#include "games/tiles/tesk_character_controller.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kLevel = 10;
constexpr int kWarmupFrames = 600;

struct Board {
  engine::World world{engine::WorldSettings{.assetsRoot = KELTO_ASSETS_DIR}};
  std::optional<engine::EngineSystems> systems;
  std::optional<engine::PhysicsSystem> physics;

  Board() {
    registerTilesComponents();
    Tesk::PatternSettings::PatternSettingsLoad(world.resources());
    systems.emplace(world);
    physics.emplace(world);
    engine::Random::shared().seed(10);
    world.loadSceneNow("Game2");
    world.step(kFrameSeconds);
    Game2::instance->level = kLevel;
    Game2::instance->StartGame();
    for (int i = 0; i < 70; ++i) world.step(kFrameSeconds);  // past the setup delay
    // The player stands and takes its hits for the whole run, so the board stays in play.
    if (engine::Node* player = builder().activeCharacter.get())
      player->getComponent<Tesk::TeskCharacterController>()->lives = 1 << 30;
    for (int i = 0; i < kWarmupFrames; ++i) world.step(kFrameSeconds);
  }
  ~Board() {
    physics.reset();
    systems.reset();
  }
  Tesk::BoardManager& builder() { return *world.find("BoardManager")->getComponent<Tesk::BoardManager>(); }
};

void boardFrames(benchmark::State& state, Board& board) {
  const bench::AllocationMeter meter;
  for (auto _ : state) board.world.step(kFrameSeconds);
  const std::uint64_t allocations = meter.count();
  const auto frames = static_cast<std::uint64_t>(state.iterations());
  if (!board.builder().activeCharacter) {
    state.SkipWithError("the board has no player");
    return;
  }
  state.counters["per_frame"] = bench::secondsEach(static_cast<double>(frames));
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["enemies"] = static_cast<double>(board.world.findObjectsOfType<Tesk::TeskAIController>().size());
  state.counters["bullets"] = static_cast<double>(board.world.findObjectsOfType<Tesk::Bullet>().size());
}

void boardBuilds(benchmark::State& state, Board& board) {
  Tesk::BoardManager& builder = board.builder();
  for (auto _ : state) {
    builder.ClearBoard();
    builder.SetupScene(kLevel);
    state.PauseTiming();
    board.world.step(kFrameSeconds);  // frees the cleared board
    state.ResumeTiming();
  }
  state.counters["per_build"] = bench::secondsEach(static_cast<double>(state.iterations()));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  Board board;
  benchmark::RegisterBenchmark("tiles_board_frame", [&](benchmark::State& state) { boardFrames(state, board); });
  benchmark::RegisterBenchmark("tiles_board_build", [&](benchmark::State& state) { boardBuilds(state, board); });

  bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  if (!reporter.ranAll({"tiles_board_frame", "tiles_board_build"})) return 0;
  auto& frame = reporter.figures["tiles_board_frame"].counters;
  auto& build = reporter.figures["tiles_board_build"].counters;
  std::printf("level %d board (%g enemies, %g bullets): %.2f us per frame, allocations per steady-state frame: %g; "
              "board build: %.3f ms\n",
              kLevel, frame["enemies"], frame["bullets"], frame["per_frame"] * 1e6, frame["allocs_per_frame"],
              build["per_build"] * 1e3);
  return 0;
}
