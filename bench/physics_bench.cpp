// Cost of a frame of an engine scene with physics, against the floor of doing the same work by
// hand with Bullet, and heap allocations per steady-state frame.
//
// Scene: 1,000 nodes whose component bounces them inside a 100 × 100 m area every frame, 200
// static unit boxes on a 20 × 10 grid over that area, and a component casting 100 rays across
// the grid at every physics step. One physics step (50 Hz) per frame, no rendering.
// Floor: a loop over 1,000 plain positions, a Bullet world holding the same boxes stepped once,
// and the same 100 ray tests.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "bench/allocation_counter.h"
#include "bench/summary_reporter.h"
#include "engine/component.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/world.h"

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
  const bench::AllocationMeter meter;
  for (auto _ : state) scene.world.step(kFrameSeconds);
  const std::uint64_t allocations = meter.count();
  if (scene.scanner->hits != expectedHits) {
    state.SkipWithError("the engine's rays hit something else than Bullet's own");
    return;
  }
  const auto frames = static_cast<double>(state.iterations());
  state.counters["per_frame"] = bench::secondsEach(frames);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["hits"] = scene.scanner->hits;
}

void rawFrames(benchmark::State& state, RawScene& scene) {
  for (auto _ : state) scene.frame();
  benchmark::DoNotOptimize(scene.positions.data());
  state.counters["per_frame"] = bench::secondsEach(static_cast<double>(state.iterations()));
  state.counters["hits"] = scene.hits;
}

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

  bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  if (!reporter.ranAll({"engine_frame", "raw_bullet_frame"})) return 0;
  auto& engine = reporter.figures["engine_frame"].counters;
  const double engineUs = engine["per_frame"] * 1e6;
  const double rawUs = reporter.figures["raw_bullet_frame"].counters["per_frame"] * 1e6;
  std::printf("per frame: engine %.1f us, raw Bullet floor %.1f us, ratio %.2f; allocations per steady-state frame: %g\n",
              engineUs, rawUs, engineUs / rawUs, engine["allocs_per_frame"]);
  return 0;
}
