/*
 * Drives a computer car one physics step at a time: once GameManager reports Ready, a ray ahead
 * decides in FixedUpdate between cruising and standing still. Start has to find the rigid body and
 * draw the speed before that can work. A contact with the finish clears the manager's first flag,
 * which turns a later GameManager::GameWin into a loss, and ends this car's driving.
 */
#include "games/crossing/ai_control.h"

#include <chrono>

#include "engine/log.h"
#include "engine/physics/collision.h"
#include "engine/random.h"
#include "games/crossing/crossing_tags.h"
#include "games/crossing/game_manager.h"
#include "games/crossing/required_body.h"
#include "games/crossing/road_axis.h"

namespace {
constexpr int kMinSpeed = 20;
constexpr int kMaxSpeedExclusive = 27;
constexpr float kCruiseDrag = 0.3f;
}  // namespace

engine::Random& AIcontrol::speedRandom() {
  // Built on the first call and shared by all cars, so a seed fixes their speeds only if it is set
  // before their Start runs.
  static engine::Random random(static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  return random;
}

void AIcontrol::seedSpeeds(std::uint32_t seed) { speedRandom().seed(seed); }

void AIcontrol::Reflect(engine::Reflection<AIcontrol>& r) {
  r.field("speed", &AIcontrol::speed).field("BreakSpeed", &AIcontrol::BreakSpeed).field("DetectSpeed", &AIcontrol::DetectSpeed);
}

void AIcontrol::Start() {
  rigidbody = requireBody(*this, "the car does not drive");
  if (!rigidbody) {
    setEnabled(false);
    return;
  }
  speed = static_cast<float>(speedRandom().range(kMinSpeed, kMaxSpeedExclusive));
}

void AIcontrol::FixedUpdate() {
  const GameManager* manager = GameManager::instance.get();
  engine::Rigidbody* car = rigidbody.get();
  if (!manager || !manager->Ready || !car) return;
  // Triggers count: the lookouts that stand in front of hazards while they are deadly are triggers
  // tagged "Train", so that no car collides with them.
  if (!engine::Physics::Raycast(transform().position(), transform().forward(), DetectSpeed, engine::kAllLayers, &hit,
                                engine::QueryTriggers::Collide)) {
    // A clear road sets the full velocity again at each step, so the loss from drag cannot build
    // up from step to step.
    brakingForTrain_ = false;
    car->drag = kCruiseDrag;
    car->setVelocity(kRoadForward * speed);
    return;
  }
  const engine::Collider* seen = hit.collider.get();
  // When the ray meets something without the Train tag, drag, velocity and the braking flag stay
  // as the last step left them.
  if (!seen || seen->node().tag != crossing_tags::kTrain) return;
  if (!brakingForTrain_) engine::log::info("Train Hit");
  brakingForTrain_ = true;
  car->drag = BreakSpeed;
  car->setVelocity(glm::vec3(0));
}

void AIcontrol::OnCollisionEnter(const engine::Collision& collision) {
  const engine::Collider* other = collision.collider.get();
  if (!other || other->node().tag != crossing_tags::kFinish) return;
  if (engine::Rigidbody* car = rigidbody.get()) car->setVelocity(glm::vec3(0));
  if (GameManager* manager = GameManager::instance.get()) manager->first = false;
  // Still enabled, the next FixedUpdate with a clear ray would set the cruise velocity again.
  setEnabled(false);
}
