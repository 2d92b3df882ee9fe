#include "engine/motion_math.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace engine {

glm::vec3 smoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime, float maxSpeed) {
  if (!(deltaTime > 0)) return current;
  smoothTime = smoothTime > 1e-4f ? smoothTime : 1e-4f;  // NaN too: the shortest glide
  // The spring's exact decay e^-x, by a polynomial that is close for the x of game frames.
  const float omega = 2 / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);

  glm::vec3 change = current - target;
  const float maxChange = maxSpeed * smoothTime;
  const float distance = glm::length(change);
  if (distance > maxChange) change *= maxChange / distance;
  const glm::vec3 goal = current - change;

  const glm::vec3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  glm::vec3 result = goal + (change + temp) * decay;
  // Past the target: stop on it rather than swing back.
  if (glm::dot(target - current, result - target) > 0) {
    result = target;
    velocity = glm::vec3(0);
  }
  return result;
}

glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
  const glm::vec3 towards = target - current;
  const float distance = glm::length(towards);
  if (distance <= maxDistance || distance == 0) return target;
  return current + towards / distance * maxDistance;
}

glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up) {
  const float length = glm::length(forward);
  if (!(length > 0) || !std::isfinite(length)) {
    log::error("lookRotation: the direction to look along is zero or not finite; no turn is made");
    return {1, 0, 0, 0};
  }
  const glm::vec3 f = forward / length;
  glm::vec3 right = glm::cross(up, f);
  if (!(glm::length(right) > 1e-6f)) {
    // `up` is along `forward` (or unusable): any up at right angles will do.
    right = glm::cross(std::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1), f);
  }
  right = glm::normalize(right);
  const glm::vec3 trueUp = glm::cross(f, right);
  return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

}  // namespace engine
