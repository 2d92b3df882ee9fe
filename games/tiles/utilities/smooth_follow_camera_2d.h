#pragma once
// A camera that glides after a target across the board: it follows the target's x (within
// optional bounds) and z, each plus an offset, with critically damped smoothing, and never
// changes its own height.
#include "engine/component.h"
#include "engine/reflection.h"

namespace Tesk {

class SmoothFollowCamera2D : public engine::Component {
 public:
  engine::Ref<engine::Node> target;  // none: the camera stays where it is
  glm::vec3 velocity{0};             // m/s, the smoothing's state
  glm::vec3 targetOffset{0};         // added to the target's x and z; y is not used
  float smoothTime = 0.15f;          // seconds
  bool horizontalMinEnabled = false;
  float horizontalMin = 0;           // lowest followed x (before the offset)
  bool horizontalMaxEnabled = false;
  float horizontalMax = 0;           // highest followed x (before the offset)

  // After every Update, so that it sees where the target went this frame.
  void LateUpdate() override;

  static void Reflect(engine::Reflection<SmoothFollowCamera2D>& r);
};

}  // namespace Tesk
