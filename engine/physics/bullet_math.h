#pragma once
// Internal to engine/physics: conversions between GLM and Bullet values (both single precision).
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

inline btVector3 toBullet(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBullet(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform toBullet(const glm::quat& rotation, const glm::vec3& position) {
  return btTransform(toBullet(rotation), toBullet(position));
}
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

}  // namespace engine
