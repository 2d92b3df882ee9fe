#pragma once
// Position, rotation and scale of a node, local to its parent. World values are derived from
// the parent chain on demand, so they are always current and never cached stale.
// The setters refuse NaN and infinity (and a world value that a parent scaled to 0 cannot
// express) with one error line, keeping the old value; the local fields are plain data.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Node;

class Transform {
 public:
  explicit Transform(Node& owner) : owner_(owner) {}

  glm::vec3 localPosition{0};
  glm::quat localRotation{1, 0, 0, 0};
  glm::vec3 localScale{1};

  Node& node() const { return owner_; }

  glm::mat4 localMatrix() const;
  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

  glm::vec3 position() const;
  void setPosition(const glm::vec3& worldPosition);
  glm::quat rotation() const;
  void setRotation(const glm::quat& worldRotation);
  // Euler angles in degrees, applied Z, then X, then Y (roll, pitch, yaw) as game designers expect.
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(const glm::vec3& degrees);
  glm::vec3 eulerAngles() const;
  void setEulerAngles(const glm::vec3& degrees);
  glm::vec3 lossyScale() const;

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  void translate(const glm::vec3& worldOffset);
  // Rotates by euler degrees about the node's own axes.
  void rotate(const glm::vec3& degrees);

  glm::vec3 transformPoint(const glm::vec3& local) const;
  glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 transformDirection(const glm::vec3& local) const { return rotation() * local; }

  static glm::quat eulerToQuat(const glm::vec3& degrees);
  static glm::vec3 quatToEuler(const glm::quat& rotation);

 private:
  const Transform* parentTransform() const;
  void refuse(const char* setter) const;
  Node& owner_;
};

}  // namespace engine
