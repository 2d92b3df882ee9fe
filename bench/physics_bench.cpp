// Cost of a frame of an engine scene with physics, against the floor of doing the same work by
// hand with Bullet, and heap allocations per steady-state frame.
//
// Scene: 1,000 nodes whose component bounces them inside a 100 × 100 m area every frame, 200
// static unit boxes on a 20 × 10 grid over that area, and a component casting 100 rays across
// the grid at every physics step. One physics step (50 Hz) per frame, no rendering.
// Floor: a loop over 1,000 plain positions, a Bullet world holding the same boxes stepped once,
// and the same 100 ray tests.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <unistd.h>  // isatty

#include <btBulletDynamicsCommon.h>

#include "engine/component.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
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

void* allocateOrNull(std::size_t size, std::size_t alignment) noexcept {
  try {
    return allocate(size, alignment);
  } catch (...) {
    return nullptr;
  }
}

constexpr std::size_t kPlain = alignof(std::max_align_t);

}  // namespace

void* operator new(std::size_t size) { return allocate(size, kPlain); }
void* operator new[](std::size_t size) { return allocate(size, kPlain); }
void* operator new(std::size_t size, std::align_val_t alignment) { return allocate(size, static_cast<std::size_t>(alignment)); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocate(size, static_cast<std::size_t>(alignment)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size, kPlain); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size, kPlain); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocateOrNull(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocateOrNull(size, static_cast<std::size_t>(alignment));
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

// ---- the work, shared by both sides ----------------------------------------------------------

namespace {

constexpr float kFrameSeconds = 0.02f;  // equals the physics step: one step a frame
constexpr float kArea = 100;            // metres, along x and z
constexpr int kMovers = 1000;
constexpr int kColumns = 20;
constexpr int kRows = 10;
constexpr int kRays = 100;
constexpr float kRayLength = 110;
constexpr int kWarmupFrames = 10;

glm::vec3 boxCentre(int column, int row) {
  return {(static_cast<float>(column) + 0.5f) * kArea / kColumns, 0, (static_cast<float>(row) + 0.5f) * kArea / kRows};
}

// Slanted rays from the left edge across the grid: some cross boxes, some slip between them.
glm::vec3 rayOrigin(int ray) { return {-1, 0, static_cast<float>(ray) + 0.5f}; }
const glm::vec3 kRayDirection = glm::normalize(glm::vec3(1, 0, 0.05f));

glm::vec3 startPosition(int mover) {
  return {static_cast<float>(mover % 100), 0, static_cast<float>(mover / 10 % 100)};
}
glm::vec3 startVelocity(int mover) {
  return {static_cast<float>(mover % 7) - 3, 0, static_cast<float>(mover % 5) - 2};
}

// One frame of bouncing inside the area: reflects the velocity at its edges.
void bounce(glm::vec3& position, glm::vec3& velocity, float seconds) {
  position += velocity * seconds;
  for (int axis : {0, 2}) {
    if (position[axis] < 0 || position[axis] > kArea) {
      velocity[axis] = -velocity[axis];
      position[axis] = glm::clamp(position[axis], 0.0f, kArea);
    }
  }
}

// ---- engine scene ----------------------------------------------------------------------------

class Bouncer : public engine::Component {
 public:
  glm::vec3 velocity{0};
  void Update() override { bounce(transform().localPosition, velocity, time().deltaTime); }
};

class Scanner : public engine::Component {
 public:
  int hits = 0;  // in the last physics step
  void FixedUpdate() override {
    hits = 0;
    engine::RaycastHit hit;
    for (int ray = 0; ray < kRays; ++ray)
      if (engine::Physics::Raycast(rayOrigin(ray), kRayDirection, kRayLength, engine::kAllLayers, &hit)) ++hits;
  }
};

struct EngineScene {
  engine::World world;
  engine::PhysicsSystem physics{world};
  Scanner* scanner = nullptr;

  EngineScene() {
    world.time().fixedDeltaTime = kFrameSeconds;
    for (int column = 0; column < kColumns; ++column)
      for (int row = 0; row < kRows; ++row) {
        engine::Node* box = world.createNode("Box" + std::to_string(column) + "_" + std::to_string(row));
        box->transform().localPosition = boxCentre(column, row);
        box->addComponent<engine::BoxCollider>();
      }
    for (int i = 0; i < kMovers; ++i) {
      engine::Node* node = world.createNode("Mover" + std::to_string(i));
      node->transform().localPosition = startPosition(i);
      node->addComponent<Bouncer>()->velocity = startVelocity(i);
    }
    scanner = world.createNode("Scanner")->addComponent<Scanner>();
    for (int i = 0; i < kWarmupFrames; ++i) world.step(kFrameSeconds);
  }
};

// ---- the floor: the same work by hand --------------------------------------------------------

struct RawScene {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> velocities;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld bullet{&dispatcher, &broadphase, &solver, &configuration};
  btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
  std::vector<std::unique_ptr<btCollisionObject>> boxes;
  int hits = 0;

  RawScene() {
    // Bullet's cheapest setup for still boxes: asleep, bounds updated only when moved.
    bullet.setForceUpdateAllAabbs(false);
    for (int column = 0; column < kColumns; ++column)
      for (int row = 0; row < kRows; ++row) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(&box);
        glm::vec3 centre = boxCentre(column, row);
        object->getWorldTransform().setOrigin(btVector3(centre.x, centre.y, centre.z));
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        object->forceActivationState(ISLAND_SLEEPING);
        bullet.addCollisionObject(object.get());
        boxes.push_back(std::move(object));
      }
    for (int i = 0; i < kMovers; ++i) {
      positions.push_back(startPosition(i));
      velocities.push_back(startVelocity(i));
    }
  }
  ~RawScene() {
    for (auto& object : boxes) bullet.removeCollisionObject(object.get());
  }

  void frame() {
    for (std::size_t i = 0; i < positions.size(); ++i) bounce(positions[i], velocities[i], kFrameSeconds);
    hits = 0;
    for (int ray = 0; ray < kRays; ++ray) {
      glm::vec3 from = rayOrigin(ray);
      glm::vec3 to = from + kRayDirection * kRayLength;
      btVector3 a(from.x, from.y, from.z);
      btVector3 b(to.x, to.y, to.z);
      btCollisionWorld::ClosestRayResultCallback nearest(a, b);
      bullet.rayTest(a, b, nearest);
      if (nearest.hasHit()) ++hits;
    }
    bullet.stepSimulation(kFrameSeconds, 0);
  }
};

// ---- benchmarks ------------------------------------------------------------------------------

void engineFrames(benchmark::State& state, EngineScene& scene, int expectedHits) {
  const std::uint64_t allocationsBefore = allocationCount.load(std::memory_order_relaxed);
  for (auto _ : state) scene.world.step(kFrameSeconds);
  const std::uint64_t allocations = allocationCount.load(std::memory_order_relaxed) - allocationsBefore;
  if (scene.scanner->hits != expectedHits) {
    state.SkipWithError("the engine's rays hit something else than Bullet's own");
    return;
  }
  const auto frames = static_cast<double>(state.iterations());
  state.counters["per_frame"] = benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["hits"] = scene.scanner->hits;
}

void rawFrames(benchmark::State& state, RawScene& scene) {
  for (auto _ : state) scene.frame();
  benchmark::DoNotOptimize(scene.positions.data());
  state.counters["per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["hits"] = scene.hits;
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

  EngineScene engineScene;
  RawScene rawScene;
  rawScene.frame();

  benchmark::RegisterBenchmark("engine_frame",
                               [&](benchmark::State& state) { engineFrames(state, engineScene, rawScene.hits); });
  benchmark::RegisterBenchmark("raw_bullet_frame", [&](benchmark::State& state) { rawFrames(state, rawScene); });

  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  auto engine = reporter.counters.find("engine_frame");
  auto raw = reporter.counters.find("raw_bullet_frame");
  if (engine == reporter.counters.end() || raw == reporter.counters.end()) return 0;
  const double engineUs = engine->second["per_frame"] * 1e6;
  const double rawUs = raw->second["per_frame"] * 1e6;
  std::printf("per frame: engine %.1f us, raw Bullet floor %.1f us, ratio %.2f; allocations per steady-state frame: %g\n",
              engineUs, rawUs, engineUs / rawUs, engine->second["allocs_per_frame"]);
  return 0;
}
