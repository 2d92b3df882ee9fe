// Cost of the world's per-frame component dispatch, against the floor of calling the same
// virtual hooks on a plain vector of the same objects, and heap allocations per steady frame.
//
// Scene: 100 roots, each with 9 children of 10 children (10,000 nodes); 5,000 components
// override Update and 1,000 override FixedUpdate. Frames are stepped at exactly one physics step
// each, so a frame makes 6,000 hook calls.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include <unistd.h>  // isatty

#include "engine/component.h"
#include "engine/world.h"

// ---- counting global allocator ---------------------------------------------------------------
// Every form of operator new is replaced so that no allocation escapes the count; the deletes
// are replaced with them so each block goes back to the allocator it came from.

namespace {

std::atomic<std::uint64_t> allocationCount{0};

void* allocate(std::size_t size, std::size_t alignment) {
  allocationCount.fetch_add(1, std::memory_order_relaxed);
  if (size == 0) size = 1;  // new must return a distinct pointer even for zero bytes
  // aligned_alloc wants the size to be a multiple of the alignment.
  if (alignment > alignof(std::max_align_t)) size = (size + alignment - 1) / alignment * alignment;
  for (;;) {
    void* block = alignment > alignof(std::max_align_t) ? std::aligned_alloc(alignment, size) : std::malloc(size);
    if (block) return block;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size, alignof(std::max_align_t)); }
void* operator new[](std::size_t size) { return allocate(size, alignof(std::max_align_t)); }
void* operator new(std::size_t size, std::align_val_t alignment) { return allocate(size, static_cast<std::size_t>(alignment)); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocate(size, static_cast<std::size_t>(alignment)); }

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size, alignof(std::max_align_t));
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size, alignof(std::max_align_t));
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  try {
    return allocate(size, static_cast<std::size_t>(alignment));
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  try {
    return allocate(size, static_cast<std::size_t>(alignment));
  } catch (...) {
    return nullptr;
  }
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }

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
  const std::uint64_t allocationsBefore = allocationCount.load(std::memory_order_relaxed);
  for (auto _ : state) scene.world.step(kFrameSeconds);
  const std::uint64_t allocations = allocationCount.load(std::memory_order_relaxed) - allocationsBefore;

  const auto frames = static_cast<std::uint64_t>(state.iterations());
  if (scene.movers.front()->calls - moverCalls != frames || scene.bodies.front()->calls - bodyCalls != frames) {
    state.SkipWithError("a frame did not make exactly one Update and one FixedUpdate per component");
    return;
  }
  state.counters["per_call"] = benchmark::Counter(static_cast<double>(frames) * kCallsPerFrame,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

// The floor: the same virtual hooks on the same objects, in the engine's order (physics first).
void plainFrames(benchmark::State& state, const std::vector<engine::Component*>& fixed,
                 const std::vector<engine::Component*>& frame) {
  for (auto _ : state) {
    for (engine::Component* component : fixed) component->FixedUpdate();
    for (engine::Component* component : frame) component->Update();
  }
  state.counters["per_call"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kCallsPerFrame,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Prints as usual and keeps each benchmark's counters for the closing summary.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  // The library only picks colours for its own default reporter; match its "auto" choice so
  // piped output carries no escape codes.
  SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (!run.error_occurred && run.run_type == Run::RT_Iteration) {
        for (const auto& [name, counter] : run.counters) counters[run.run_name.function_name][name] = counter.value;
      }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, std::map<std::string, double>> counters;
};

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

  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  auto engine = reporter.counters.find("engine_frame");
  auto plain = reporter.counters.find("plain_vector");
  if (engine == reporter.counters.end() || plain == reporter.counters.end()) return 0;
  const double engineNs = engine->second["per_call"] * 1e9;
  const double plainNs = plain->second["per_call"] * 1e9;
  std::printf("per call: engine %.2f ns, plain %.2f ns, ratio %.2f; allocations per steady-state frame: %g\n", engineNs,
              plainNs, engineNs / plainNs, engine->second["allocs_per_frame"]);
  return 0;
}
