// Cost of the world's per-frame component dispatch, against the floor of calling the same
// virtual hooks on a plain vector of the same objects, and heap allocations per steady frame.
//
// Scene: 100 roots, each with 9 children of 10 children (10,000 nodes); 5,000 components
// override Update and 1,000 override FixedUpdate. Frames are stepped at exactly one physics step
// each, so a frame makes 6,000 hook calls.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/allocation_counter.h"
#include "bench/summary_reporter.h"
#include "engine/component.h"
#include "engine/world.h"

// ---- scene -----------------------------------------------------------------------------------

namespace {

constexpr float kFrameSeconds = 0.02f;  // equals the physics step: one FixedUpdate round a frame
constexpr int kRoots = 100;
constexpr int kChildren = 9;
constexpr int kGrandchildren = 10;  // per child: 1 + 9 + 90 = 100 nodes per root
constexpr int kMovers = 5000;
constexpr int kBodies = 1000;
constexpr int kCallsPerFrame = kMovers + kBodies;
constexpr int kWarmupFrames = 10;

// Per-frame work: nudges its node; the call count lets the benchmark check it ran.
class Mover : public engine::Component {
 public:
  void Update() override {
    transform().localPosition.x += 0.001f;
    ++calls;
  }
  std::uint64_t calls = 0;
};

// Physics-step work of the same size.
class Body : public engine::Component {
 public:
  void FixedUpdate() override {
    transform().localPosition.y -= 0.001f;
    ++calls;
  }
  std::uint64_t calls = 0;
};

struct Scene {
  engine::World world;
  std::vector<Mover*> movers;
  std::vector<Body*> bodies;

  Scene() {
    // Within each root's 100 nodes (numbered in creation order), even ones get a Mover and one
    // in ten a Body; the rest carry nothing.
    auto equip = [&](engine::Node* node, int number) {
      if (number % 2 == 0) movers.push_back(node->addComponent<Mover>());
      if (number % 10 == 1) bodies.push_back(node->addComponent<Body>());
    };
    for (int r = 0; r < kRoots; ++r) {
      int number = 0;
      engine::Node* root = world.createNode("Root" + std::to_string(r));
      equip(root, number++);
      for (int c = 0; c < kChildren; ++c) {
        engine::Node* child = world.createNode("Child" + std::to_string(c), root);
        equip(child, number++);
        for (int g = 0; g < kGrandchildren; ++g) equip(world.createNode("Leaf" + std::to_string(g), child), number++);
      }
    }
    // The first frames run Start, drop every component from the steps it does not override and
    // let the step lists reach their final size.
    for (int i = 0; i < kWarmupFrames; ++i) world.step(kFrameSeconds);
  }
};

void engineFrames(benchmark::State& state, Scene& scene) {
  const std::uint64_t moverCalls = scene.movers.front()->calls;
  const std::uint64_t bodyCalls = scene.bodies.front()->calls;
  const bench::AllocationMeter meter;
  for (auto _ : state) scene.world.step(kFrameSeconds);
  const std::uint64_t allocations = meter.count();

  const auto frames = static_cast<std::uint64_t>(state.iterations());
  if (scene.movers.front()->calls - moverCalls != frames || scene.bodies.front()->calls - bodyCalls != frames) {
    state.SkipWithError("a frame did not make exactly one Update and one FixedUpdate per component");
    return;
  }
  state.counters["per_call"] = bench::secondsEach(static_cast<double>(frames) * kCallsPerFrame);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

// The floor: the same virtual hooks on the same objects, in the engine's order (physics first).
void plainFrames(benchmark::State& state, const std::vector<engine::Component*>& fixed,
                 const std::vector<engine::Component*>& frame) {
  for (auto _ : state) {
    for (engine::Component* component : fixed) component->FixedUpdate();
    for (engine::Component* component : frame) component->Update();
  }
  state.counters["per_call"] = bench::secondsEach(static_cast<double>(state.iterations()) * kCallsPerFrame);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  Scene scene;
  // Same objects and order as the world's step lists: creation order is enabling order here.
  std::vector<engine::Component*> fixed(scene.bodies.begin(), scene.bodies.end());
  std::vector<engine::Component*> frame(scene.movers.begin(), scene.movers.end());

  benchmark::RegisterBenchmark("engine_frame", [&](benchmark::State& state) { engineFrames(state, scene); });
  benchmark::RegisterBenchmark("plain_vector", [&](benchmark::State& state) { plainFrames(state, fixed, frame); });

  bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  if (!reporter.ranAll({"engine_frame", "plain_vector"})) return 0;
  auto& engine = reporter.figures["engine_frame"].counters;
  const double engineNs = engine["per_call"] * 1e9;
  const double plainNs = reporter.figures["plain_vector"].counters["per_call"] * 1e9;
  std::printf("per call: engine %.2f ns, plain %.2f ns, ratio %.2f; allocations per steady-state frame: %g\n", engineNs,
              plainNs, engineNs / plainNs, engine["allocs_per_frame"]);
  return 0;
}
