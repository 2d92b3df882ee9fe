#pragma once
// The player's car: holding the primary pointer drives it forward at `speed` once the level is
// ready; letting go sets the drag to BreakSpeed so the car coasts to a stop. Touching the
// finish wins the level.
#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflection.h"

class CarControl : public engine::Component {
 public:
  float speed = 0;        // metres per second while held
  float BreakSpeed = 0;   // linear drag after the pointer is let go
  engine::Ref<engine::Node> Blast;  // shown when the car wins
  engine::Ref<engine::AudioSource> engineStartAudio;
  engine::Ref<engine::AudioSource> breakDownAudio;
  bool GameWin = false;   // this car has reached the finish

  engine::Rigidbody* body() const { return rigidbody.get(); }

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  static void Reflect(engine::Reflection<CarControl>& r);

 private:
  bool mayDrive() const;

  engine::Ref<engine::Rigidbody> rigidbody;
  // A release is seen in the frame's Update and applied at the next physics step, so a frame
  // without a physics step (60 frames against 50 steps a second) does not lose it.
  bool releasePending_ = false;
};
