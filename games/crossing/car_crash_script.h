#pragma once
// The break-apart of a car: the first time it hits a deadly obstacle, every mesh part of the car
// gets a collider and a rigid body of its own and falls loose. It does not end the level.
#include <memory>

#include "engine/animation/animation.h"
#include "engine/audio/audio_clip.h"
#include "engine/component.h"
#include "engine/reflection.h"

class CarCrashScript : public engine::Component {
 public:
  engine::Ref<engine::Animation> cameraAnimation;  // camera shake
  engine::Ref<engine::Node> carCrashEffect;        // template created at the crash point
  std::shared_ptr<const engine::AudioClip> carCrashClip;

  bool hasHit() const { return hasHit_; }

  void OnCollisionEnter(const engine::Collision& collision) override;

  static void Reflect(engine::Reflection<CarCrashScript>& r);

 private:
  void breakApart();

  bool hasHit_ = false;
};
