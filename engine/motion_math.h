#pragma once
// Helpers for moving and turning things a little each frame: a critically damped follow, a
// capped step towards a point, and the rotation that looks along a direction. Metres, seconds.
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Moves `current` towards `target` like a critically damped spring that takes about
// `smoothTime` seconds to get there, never overshooting it. `velocity` (m/s) is the caller's
// state between calls, updated here; `maxSpeed` caps the speed. A `deltaTime` of 0 or less
// leaves everything as it is; a smoothTime of 0, below or NaN is the shortest glide there is.
glm::vec3 smoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime, float maxSpeed = std::numeric_limits<float>::infinity());

// `current` moved straight towards `target` by at most `maxDistance` (a negative one moves away).
glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);

// The rotation that turns the node's forward (+Z) onto `forward` with its up (+Y) as close to
// `up` as it can be. A zero or non-finite forward is logged and gives no turn; an up along the
// forward is replaced by another axis.
glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});

}  // namespace engine
