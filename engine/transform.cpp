/*
 * Computes world placement by walking up the parent chain on each call and stores local values
 * alone. World setters convert into the parent's space first and write the local field after the
 * result has passed the finite check, so a refused value leaves the node untouched. Euler angles
 * become a quaternion on the way in and are recovered from one on the way out.
 */
#include "engine/transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/log.h"
#include "engine/node.h"

namespace engine {

namespace {
bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(const glm::quat& q) { return std::isfinite(q.w) && finite(glm::vec3(q.x, q.y, q.z)); }
}  // namespace

// A NaN or infinity here would spread to every child, the renderer and the physics world.
void Transform::refuse(const char* setter) const {
  log::error(owner_.path() + ": " + setter +
             " refused a NaN or infinite value (or one a parent scaled to 0 cannot hold); the old value stays");
}

const Transform* Transform::parentTransform() const {
  Node* parent = owner_.parent();
  return parent ? &parent->transform() : nullptr;
}

glm::mat4 Transform::localMatrix() const {
  // Scale applies first, then rotation, then translation: with scale 2, no rotation and
  // localPosition x = 1, the local point x = 1 lands at x = 3 in the parent.
  glm::mat4 m = glm::translate(glm::mat4(1), localPosition) * glm::mat4_cast(localRotation);
  return glm::scale(m, localScale);
}

glm::mat4 Transform::localToWorldMatrix() const {
  const Transform* parent = parentTransform();
  return parent ? parent->localToWorldMatrix() * localMatrix() : localMatrix();
}

glm::vec3 Transform::position() const {
  const Transform* parent = parentTransform();
  return parent ? parent->transformPoint(localPosition) : localPosition;
}

void Transform::setPosition(const glm::vec3& worldPosition) {
  const Transform* parent = parentTransform();
  // Under an unrotated parent at x = 10 with scale 2, a world x of 14 is stored as 2. A parent
  // scaled to 0 has no inverse matrix and the division gives non-finite numbers, which is why
  // local is tested as well as the argument.
  glm::vec3 local = parent ? parent->inverseTransformPoint(worldPosition) : worldPosition;
  if (!finite(worldPosition) || !finite(local)) {
    refuse("setPosition");
    return;
  }
  localPosition = local;
}

void Transform::translate(const glm::vec3& worldOffset) {
  if (!finite(worldOffset)) {
    refuse("translate");
    return;
  }
  setPosition(position() + worldOffset);
}

glm::quat Transform::rotation() const {
  const Transform* parent = parentTransform();
  return parent ? parent->rotation() * localRotation : localRotation;
}

void Transform::setRotation(const glm::quat& worldRotation) {
  const Transform* parent = parentTransform();
  // Solves parent * local = world for local, so that rotation() gives worldRotation back; scale
  // plays no part.
  glm::quat local = parent ? glm::inverse(parent->rotation()) * worldRotation : worldRotation;
  if (!finite(worldRotation) || !finite(local)) {
    refuse("setRotation");
    return;
  }
  localRotation = local;
}

void Transform::rotate(const glm::vec3& degrees) {
  if (!finite(degrees)) {
    refuse("rotate");
    return;
  }
  // Multiplying on the right turns about the node's own axes; on the left it would turn about the
  // parent's.
  localRotation = localRotation * eulerToQuat(degrees);
}

glm::vec3 Transform::localEulerAngles() const { return quatToEuler(localRotation); }

void Transform::setLocalEulerAngles(const glm::vec3& degrees) {
  if (!finite(degrees)) {
    refuse("setLocalEulerAngles");
    return;
  }
  localRotation = eulerToQuat(degrees);
}

glm::vec3 Transform::eulerAngles() const { return quatToEuler(rotation()); }

void Transform::setEulerAngles(const glm::vec3& degrees) {
  if (!finite(degrees)) {
    refuse("setEulerAngles");
    return;
  }
  setRotation(eulerToQuat(degrees));
}

glm::vec3 Transform::lossyScale() const {
  const Transform* parent = parentTransform();
  return parent ? parent->lossyScale() * localScale : localScale;
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1));
}

glm::quat Transform::eulerToQuat(const glm::vec3& degrees) {
  glm::vec3 r = glm::radians(degrees);
  glm::quat yaw = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat pitch = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat roll = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return yaw * pitch * roll;
}

// Inverse of eulerToQuat; angles in [0, 360).
glm::vec3 Transform::quatToEuler(const glm::quat& q) {
  glm::mat3 m = glm::mat3_cast(q);
  // For R = Ry * Rx * Rz: m[2][1] = -sin(x) (column 2, row 1).
  float sinX = -m[2][1];
  // Rounding can push the sine slightly past 1, where asin returns NaN.
  sinX = std::fmax(-1.0f, std::fmin(1.0f, sinX));
  float x = std::asin(sinX);
  float y, z;
  // Past about 89.2 degrees of pitch, yaw and roll turn about nearly the same axis and cannot be
  // told apart. The other branch gives the whole turn to y, so (90, 30, 10) reads back as about
  // (90, 20, 0).
  if (std::fabs(sinX) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  auto wrap = [](float degrees) {
    // fmod keeps the sign, so -90 stays -90 and is then lifted to 270.
    float w = std::fmod(degrees, 360.0f);
    return w < 0 ? w + 360.0f : w;
  };
  glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
  return {wrap(d.x), wrap(d.y), wrap(d.z)};
}

}  // namespace engine
