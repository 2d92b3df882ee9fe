#pragma once
// A deadly obstacle (trains and the hazards of the track pieces): hitting the player's car ends
// the level with a crash; hitting a computer car stops driving it. It moves nothing itself; its
// motion is the template's animation.
#include "engine/component.h"
#include "engine/reflection.h"

class TrainControl : public engine::Component {
 public:
  void Start() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  static void Reflect(engine::Reflection<TrainControl>&) {}
};
