#pragma once
// A computer car: once the level is ready it drives forward at a random speed and stops while a
// train (or a hazard's lookout) is within DetectSpeed metres ahead. Reaching the finish takes the
// win from the player.
#include <cstdint>

#include "engine/component.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/random.h"
#include "engine/reflection.h"

class AIcontrol : public engine::Component {
 public:
  float speed = 25;        // metres per second; drawn from 20 to 26 when the car starts
  float BreakSpeed = 1.2f; // linear drag while braking for a train
  float DetectSpeed = 40;  // length of the look-ahead ray, metres

  // The generator the speeds are drawn from: seeded from the clock, so that races differ from run
  // to run, until seedSpeeds() makes them repeat (the --seed flag).
  static engine::Random& speedRandom();
  static void seedSpeeds(std::uint32_t seed);

  engine::Rigidbody* body() const { return rigidbody.get(); }

  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  static void Reflect(engine::Reflection<AIcontrol>& r);

 private:
  engine::Ref<engine::Rigidbody> rigidbody;
  engine::RaycastHit hit;
  bool brakingForTrain_ = false;  // "Train Hit" is written once per stop, not at every step
};
