/*
 * Eases a node toward a moving goal by changing its position alone.
 */
#include "games/crossing/smooth_follow.h"

#include <algorithm>

void SmoothFollow::FixedUpdate() {
  const engine::Node* followed = target.get();
  if (!followed) return;
  const glm::vec3 goal = followed->transform().position() + offset;
  const glm::vec3 now = transform().position();
  // At 0.125 a gap of 8 m closes by 1 m, then by 0.875 m; the clamp prevents overshooting the
  // goal.
  transform().setPosition(glm::mix(now, goal, std::clamp(smoothSpeed, 0.0f, 1.0f)));
}
