#pragma once
// A rigid body: moves its node by physics (dynamic) or follows its node and pushes dynamic
// bodies out of its way (kinematic). Its shape is made of the solid colliders on its node and
// below it (down to the next Rigidbody); its centre of mass is the node's origin. Bodies never
// fall asleep. Metres, seconds, kilograms; angular values in radians about world axes.
#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/physics/physics_handle.h"
#include "engine/reflection.h"

class btRigidBody;

namespace engine {

enum class ForceMode {
  Force,           // newtons, over the next step: velocity += force / mass × step
  Acceleration,    // m/s², over the next step: velocity += acceleration × step
  Impulse,         // newton seconds, at once: velocity += impulse / mass
  VelocityChange,  // m/s, at once: velocity += change
};

template <>
struct EnumNames<ForceMode> {
  static constexpr std::array<std::string_view, 4> names{"Force", "Acceleration", "Impulse", "VelocityChange"};
};

// Axes (world) along which the body does not move or about which it does not turn.
struct RigidbodyConstraints {
  bool freezePositionX = false;
  bool freezePositionY = false;
  bool freezePositionZ = false;
  bool freezeRotationX = false;
  bool freezeRotationY = false;
  bool freezeRotationZ = false;

  static void Reflect(Reflection<RigidbodyConstraints>& r);
};

class Rigidbody final : public Component {
 public:
  float mass = 1;             // kg, above 0
  float drag = 0;             // each step, velocity *= max(0, 1 - drag × step)
  float angularDrag = 0.05f;  // the same for the angular velocity
  bool useGravity = true;     // Physics::gravity pulls it
  bool isKinematic = false;   // moved by its node's transform (animation or code), not by forces
  RigidbodyConstraints constraints;

  // The setters, AddForce and MovePosition refuse NaN and infinity with an error line.
  // Linear velocity, m/s; zero while the body is not simulated (disabled, or no PhysicsSystem).
  glm::vec3 velocity() const;
  // Frozen axes stay at zero. A kinematic body's velocity comes from how its node moves.
  void setVelocity(const glm::vec3& velocity);
  glm::vec3 angularVelocity() const;  // radians per second
  void setAngularVelocity(const glm::vec3& velocity);
  // Pushes a dynamic body at its centre of mass; a kinematic one ignores forces.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  // Moves the body to `position` (world) at the next physics step; a kinematic one sweeps what
  // is in its way aside, as when its node moves.
  void MovePosition(const glm::vec3& position);

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(Reflection<Rigidbody>& r);

 private:
  friend class PhysicsScene;

  // The simulated body; nullptr (with an error line naming `operation`, if given) when none.
  btRigidBody* simulated(const char* operation) const;
  // False, with an error line naming `operation`, for a NaN or infinite component.
  bool usable(const glm::vec3& value, const char* operation) const;

  PhysicsHandle body_;
};

}  // namespace engine
