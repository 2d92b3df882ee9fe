// Cost per frame of the engine's moving looks, particle bursts and animators, and heap
// allocations per steady frame (which must be none: particle pieces are made on an effect's first
// burst and reused by every later one; animators resolve their parts once).
//
// Particle scene: 20 effects of 24 tumbling cubes each, 0.5 s lifetime, at 60 frames a second;
// each effect bursts again as soon as its last piece is parked, so steady frames include bursts.
// Animator scene: 50 characters of three animated parts (idle, walk and hop states); every frame
// one character hops, by trigger, and hops end back in idle by themselves.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/allocation_counter.h"
#include "bench/summary_reporter.h"
#include "engine/animation/animator.h"
#include "engine/effects/particle_effect.h"
#include "engine/world.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kEffects = 20;
constexpr int kPiecesEach = 24;
// Two seconds of play. The longest effect lifetime is 0.69 s, so the first bursts, which make the
// pieces, fall well before measuring starts.
constexpr int kWarmupFrames = 120;

// Bursts its effect again whenever the last burst is over.
class Repeater : public engine::Component {
 public:
  // Must be set before the world first steps, since Update uses it unchecked.
  engine::ParticleEffect* effect = nullptr;
  std::uint64_t bursts = 0;
  void Update() override {
    // A burst still in flight is left alone, so `bursts` counts only the plays started here.
    if (effect->isAlive()) return;
    effect->Play();
    ++bursts;
  }
};

// Particle scene, warmed up on construction and then shared by every run of its benchmark, so
// effects carry on from wherever the previous run left them.
struct Scene {
  engine::World world;
  std::vector<Repeater*> repeaters;

  Scene() {
    for (int i = 0; i < kEffects; ++i) {
      engine::Node* node = world.createNode("Effect" + std::to_string(i));
      node->transform().localPosition = {static_cast<float>(i), 0, 0};
      auto* effect = node->addComponent<engine::ParticleEffect>();
      effect->count = kPiecesEach;
      effect->spin = 360;
      // From 0.50 s for the first effect to 0.69 s for the last, about 30 to 41 frames.
      effect->startLifetime = 0.5f + 0.01f * static_cast<float>(i);  // bursts fall on different frames
      // Leaves even the first burst to the Repeater, so its count covers them all.
      effect->playAutomatically = false;
      auto* repeater = node->addComponent<Repeater>();
      repeater->effect = effect;
      repeaters.push_back(repeater);
    }
    for (int i = 0; i < kWarmupFrames; ++i) world.step(kFrameSeconds);
  }

  // A running total that includes the warm-up; a caller measuring a run takes the difference of
  // two readings.
  std::uint64_t bursts() const {
    std::uint64_t total = 0;
    for (const Repeater* repeater : repeaters) total += repeater->bursts;
    return total;
  }
};

constexpr int kCharacters = 50;

// Builds a clip that leaves the rest pose, peaks at half its length and returns. Equal first and
// last keys let a looping clip start over without a jump. The offset is a hundredth of the angle:
// a 30 degree swing moves the part by 0.3.
std::shared_ptr<engine::AnimationClip> swing(const char* name, engine::WrapMode mode, float seconds, glm::vec3 to) {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = name;
  clip->wrapMode = mode;
  clip->rotation = {{0, glm::vec3(0)}, {seconds / 2, to}, {seconds, glm::vec3(0)}};
  clip->position = {{0, glm::vec3(0)}, {seconds / 2, to * 0.01f}, {seconds, glm::vec3(0)}};
  return clip;
}

// Gives three parts the same motion, each through a clip of its own. The part paths must match the
// node names Crowd creates below each character.
engine::AnimatorState threeParts(const char* name, engine::WrapMode mode, float seconds, float swingDegrees) {
  engine::AnimatorState state{name, 1, {}};
  for (const char* part : {"Body", "Body/LegL", "Body/LegR"})
    state.motions.push_back({part, swing(name, mode, seconds, {swingDegrees, 0, 0})});
  return state;
}

// Animator scene. `frames` runs on through the warm-up and every later run, so the turn to hop
// passes on without starting over.
struct Crowd {
  engine::World world;
  std::vector<engine::Animator*> animators;
  std::uint64_t frames = 0;

  Crowd() {
    for (int i = 0; i < kCharacters; ++i) {
      engine::Node* character = world.createNode("Character" + std::to_string(i));
      engine::Node* body = world.createNode("Body", character);
      world.createNode("LegL", body);
      world.createNode("LegR", body);
      auto* animator = character->addComponent<engine::Animator>();
      animator->states = {threeParts("Idle", engine::WrapMode::Loop, 1.2f, 4),
                          threeParts("Walk", engine::WrapMode::Loop, 0.5f, 30),
                          threeParts("Hop", engine::WrapMode::Once, 0.3f, 15)};
      // The names here tie the scene together: step() sets "Jump", the constructor sets "Walk",
      // and animatorFrames looks for the state "Hop".
      animator->transitions = {{"Idle", "Walk", "Walk"}, {"Walk", "Idle", "Idle"}, {"", "Jump", "Hop"}, {"Hop", "", "Idle"}};
      // Half of the crowd, the 25 even-numbered characters, is told to walk, so the measured
      // frames do not animate idle characters alone.
      if (i % 2 == 0) animator->SetTrigger("Walk");
      animators.push_back(animator);
    }
    // Warms up through step() rather than the world directly, so hops are exercised too: 120
    // frames over 50 characters give each at least two turns.
    for (int i = 0; i < kWarmupFrames; ++i) step();
  }

  void step() {
    // Characters take turns: frame 0 triggers character 0, frame 50 triggers it again. That is
    // 0.83 s apart, longer than the 0.3 s hop, so a hop has time to finish before its next
    // trigger.
    animators[frames % animators.size()]->SetTrigger("Jump");
    ++frames;
    world.step(kFrameSeconds);
  }
};

void animatorFrames(benchmark::State& state, Crowd& crowd) {
  // Started right before the loop and read right after it, so the allocations of filling in the
  // counters stay out of the figure.
  const bench::AllocationMeter meter;
  for (auto _ : state) crowd.step();
  const std::uint64_t allocations = meter.count();
  const auto frames = static_cast<std::uint64_t>(state.iterations());
  // step() has already advanced `frames`, hence the minus one: at 120 frames the last trigger went
  // to character 19. Its hop lasts about 18 frames, so it must still be in that state now;
  // otherwise the run timed animators that ignored their triggers.
  const engine::Animator* lastHopper = crowd.animators[(crowd.frames - 1) % crowd.animators.size()];
  if (!lastHopper->currentStateInfo(0).isName("Hop")) {
    state.SkipWithError("the hop trigger did not act");
    return;
  }
  state.counters["per_frame"] = bench::secondsEach(static_cast<double>(frames));
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

void effectFrames(benchmark::State& state, Scene& scene) {
  const std::uint64_t burstsBefore = scene.bursts();
  const bench::AllocationMeter meter;
  for (auto _ : state) scene.world.step(kFrameSeconds);
  const std::uint64_t allocations = meter.count();
  const auto frames = static_cast<std::uint64_t>(state.iterations());
  // The longest lifetime is about 42 frames, so a run of more than 60 must see a new burst.
  // Shorter runs, such as the library's first trial iterations, may rightly see none and are let
  // through.
  if (frames > 60 && scene.bursts() == burstsBefore) {
    state.SkipWithError("no effect burst again during the run");
    return;
  }
  state.counters["per_frame"] = bench::secondsEach(static_cast<double>(frames));
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  // Bursts come unevenly, so this average shows how much restarting the timed frames contained.
  state.counters["bursts_per_frame"] = static_cast<double>(scene.bursts() - burstsBefore) / static_cast<double>(frames);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  // Both scenes are built and warmed up before any timing, and must outlive the runs because the
  // benchmark lambdas hold them by reference.
  Scene scene;
  Crowd crowd;
  benchmark::RegisterBenchmark("particle_frame", [&](benchmark::State& state) { effectFrames(state, scene); });
  benchmark::RegisterBenchmark("animator_frame", [&](benchmark::State& state) { animatorFrames(state, crowd); });

  bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  // The summary reads figures from both benchmarks, so it is left out, still with exit code 0,
  // unless both ran.
  if (!reporter.ranAll({"particle_frame", "animator_frame"})) return 0;
  auto& figures = reporter.figures["particle_frame"].counters;
  // per_frame is in seconds; the factor 1e6 turns it into microseconds.
  std::printf("%d effects of %d pieces: %.2f us per frame, %.3f bursts per frame; allocations per steady-state frame: %g\n",
              kEffects, kPiecesEach, figures["per_frame"] * 1e6, figures["bursts_per_frame"], figures["allocs_per_frame"]);
  auto& animated = reporter.figures["animator_frame"].counters;
  std::printf("%d animators of 3 parts: %.2f us per frame; allocations per steady-state frame: %g\n", kCharacters,
              animated["per_frame"] * 1e6, animated["allocs_per_frame"]);
  return 0;
}
