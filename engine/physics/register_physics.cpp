/*
 * Binds three collider types and Rigidbody to fixed name strings; scene files use these, so
 * renaming one breaks saved scenes.
 */
#include "engine/physics/register_physics.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflection.h"

namespace engine {

void registerPhysicsComponents() {
  registerComponent<BoxCollider>("BoxCollider");
  registerComponent<SphereCollider>("SphereCollider");
  registerComponent<CapsuleCollider>("CapsuleCollider");
  registerComponent<Rigidbody>("Rigidbody");
}

}  // namespace engine
