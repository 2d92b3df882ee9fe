/*
 * Reacts once to a contact with a collider tagged Dead: it places the effect, plays the camera
 * animation, gives the car's mesh parts physics of their own and plays the crash sound. The
 * effect, animation and clip are optional and skipped when unset. hasHit_ makes this a one-time
 * event, as nothing here resets it.
 */
#include "games/crossing/car_crash_script.h"

#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/world.h"
#include "games/crossing/crossing_tags.h"
#include "kelto/audio/audio_player.h"

namespace {

// The box that holds a built-in mesh, in the mesh's own units (see primitive_mesh.h).
glm::vec3 meshBox(engine::Primitive mesh) {
  switch (mesh) {
    case engine::Primitive::Cube:
    case engine::Primitive::Sphere:
      return glm::vec3(1);
    case engine::Primitive::Cylinder:
    case engine::Primitive::Capsule:
      return {1, 2, 1};
    case engine::Primitive::Plane:
      // The plane lies flat in x and z and the quad stands in x and y, so 0.01 gives each box a
      // little thickness.
      return {10, 0.01f, 10};
    case engine::Primitive::Quad:
      return {1, 1, 0.01f};
  }
  // Reached only by a value outside the cases above, which gets a unit cube.
  return glm::vec3(1);
}

}  // namespace

void CarCrashScript::Reflect(engine::Reflection<CarCrashScript>& r) {
  r.field("cameraAnimation", &CarCrashScript::cameraAnimation)
      .field("carCrashEffect", &CarCrashScript::carCrashEffect)
      .field("carCrashClip", &CarCrashScript::carCrashClip);
}

void CarCrashScript::OnCollisionEnter(const engine::Collision& collision) {
  const engine::Collider* other = collision.collider.get();
  if (hasHit_ || !other || other->node().tag != crossing_tags::kDead) return;
  // Set before the car breaks up, so further contacts return at the check above.
  hasHit_ = true;
  if (carCrashEffect) {
    engine::Transform& effect = world()->instantiate(*carCrashEffect)->transform();
    // Without contact points, the effect appears at the car's own position.
    effect.setPosition(collision.contacts.empty() ? transform().position() : collision.contacts.front().point);
    // This glm constructor takes w first, so the rotation is the identity.
    effect.setRotation(glm::quat(1, 0, 0, 0));
  }
  if (cameraAnimation) cameraAnimation->Play();
  breakApart();
  using KeltoKit::Audio::AudioPlayer;
  if (carCrashClip && AudioPlayer::IsInstanceExists()) AudioPlayer::instance()->PlaySFX(carCrashClip, 1.0f, false);
}

void CarCrashScript::breakApart() {
  std::vector<engine::MeshRenderer*> parts;
  node().getComponentsInChildren(parts);
  // The list is complete before any component is added. Parts that already have a collider or a
  // body keep them.
  for (engine::MeshRenderer* part : parts) {
    engine::Node& piece = part->node();
    if (!piece.getComponent<engine::Collider>()) piece.addComponent<engine::BoxCollider>()->size = meshBox(part->mesh);
    if (!piece.getComponent<engine::Rigidbody>()) piece.addComponent<engine::Rigidbody>();
  }
}
