// Cost of particle bursts per frame, and heap allocations per steady frame (which must be none:
// pieces are made on an effect's first burst and reused by every later one).
//
// Scene: 20 effects of 24 cubes each, 0.5 s lifetime, stepped at 60 frames a second; each
// effect bursts again as soon as its last piece is parked, so steady frames include new bursts.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/allocation_counter.h"
#include "bench/summary_reporter.h"
#include "engine/effects/particle_effect.h"
#include "engine/world.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kEffects = 20;
constexpr int kPiecesEach = 24;
constexpr int kWarmupFrames = 120;

// Bursts its effect again whenever the last burst is over.
class Repeater : public engine::Component {
 public:
  engine::ParticleEffect* effect = nullptr;
  std::uint64_t bursts = 0;
  void Update() override {
    if (effect->isAlive()) return;
    effect->Play();
    ++bursts;
  }
};

struct Scene {
  engine::World world;
  std::vector<Repeater*> repeaters;

  Scene() {
    for (int i = 0; i < kEffects; ++i) {
      engine::Node* node = world.createNode("Effect" + std::to_string(i));
      node->transform().localPosition = {static_cast<float>(i), 0, 0};
      auto* effect = node->addComponent<engine::ParticleEffect>();
      effect->count = kPiecesEach;
      effect->startLifetime = 0.5f + 0.01f * static_cast<float>(i);  // bursts fall on different frames
      effect->playAutomatically = false;
      auto* repeater = node->addComponent<Repeater>();
      repeater->effect = effect;
      repeaters.push_back(repeater);
    }
    for (int i = 0; i < kWarmupFrames; ++i) world.step(kFrameSeconds);
  }

  std::uint64_t bursts() const {
    std::uint64_t total = 0;
    for (const Repeater* repeater : repeaters) total += repeater->bursts;
    return total;
  }
};

void effectFrames(benchmark::State& state, Scene& scene) {
  const std::uint64_t burstsBefore = scene.bursts();
  const bench::AllocationMeter meter;
  for (auto _ : state) scene.world.step(kFrameSeconds);
  const std::uint64_t allocations = meter.count();
  const auto frames = static_cast<std::uint64_t>(state.iterations());
  if (frames > 60 && scene.bursts() == burstsBefore) {
    state.SkipWithError("no effect burst again during the run");
    return;
  }
  state.counters["per_frame"] = bench::secondsEach(static_cast<double>(frames));
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["bursts_per_frame"] = static_cast<double>(scene.bursts() - burstsBefore) / static_cast<double>(frames);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  Scene scene;
  benchmark::RegisterBenchmark("particle_frame", [&](benchmark::State& state) { effectFrames(state, scene); });

  bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  if (!reporter.ranAll({"particle_frame"})) return 0;
  auto& figures = reporter.figures["particle_frame"].counters;
  std::printf("%d effects of %d pieces: %.2f us per frame, %.3f bursts per frame; allocations per steady-state frame: %g\n",
              kEffects, kPiecesEach, figures["per_frame"] * 1e6, figures["bursts_per_frame"], figures["allocs_per_frame"]);
  return 0;
}
