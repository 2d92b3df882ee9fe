/*
 * Each LateUpdate builds a goal from the target's position and moves the camera one smoothDamp
 * step towards it. velocity carries over between frames, so a step continues the motion of the one
 * before.
 */
#include "games/tiles/utilities/smooth_follow_camera_2d.h"

#include <algorithm>

#include "engine/motion_math.h"

namespace Tesk {

void SmoothFollowCamera2D::Reflect(engine::Reflection<SmoothFollowCamera2D>& r) {
  r.field("target", &SmoothFollowCamera2D::target)
      .field("targetOffset", &SmoothFollowCamera2D::targetOffset)
      .field("smoothTime", &SmoothFollowCamera2D::smoothTime)
      .field("horizontalMinEnabled", &SmoothFollowCamera2D::horizontalMinEnabled)
      .field("horizontalMin", &SmoothFollowCamera2D::horizontalMin)
      .field("horizontalMaxEnabled", &SmoothFollowCamera2D::horizontalMaxEnabled)
      .field("horizontalMax", &SmoothFollowCamera2D::horizontalMax);
}

void SmoothFollowCamera2D::LateUpdate() {
  const engine::Node* followed = target.get();
  if (!followed) return;
  const glm::vec3 seen = followed->transform().position();
  float x = seen.x;
  // With horizontalMax 10 and an x offset of 2, a target at 15 gives a goal of 12. The maximum is
  // applied last, so it wins if the bounds cross.
  if (horizontalMinEnabled) x = std::max(x, horizontalMin);
  if (horizontalMaxEnabled) x = std::min(x, horizontalMax);
  const glm::vec3 here = transform().position();
  const glm::vec3 goal(x + targetOffset.x, here.y, seen.z + targetOffset.z);
  glm::vec3 next = engine::smoothDamp(here, goal, velocity, smoothTime, time().deltaTime);
  // The height is written back exactly, whatever the smoothing made of y.
  next.y = here.y;
  transform().setPosition(next);
}

}  // namespace Tesk
