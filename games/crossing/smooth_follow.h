#pragma once
// A follow camera rig: each physics step its node covers `smoothSpeed` of the way to the
// target's position plus `offset`.
#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/reflection.h"

class SmoothFollow : public engine::Component {
 public:
  engine::Ref<engine::Node> target;
  float smoothSpeed = 0.125f;  // fraction of the remaining distance per physics step, 0..1
  glm::vec3 offset{0};         // metres, world

  void FixedUpdate() override;

  static void Reflect(engine::Reflection<SmoothFollow>& r) {
    r.field("target", &SmoothFollow::target).field("smoothSpeed", &SmoothFollow::smoothSpeed).field("offset", &SmoothFollow::offset);
  }
};
