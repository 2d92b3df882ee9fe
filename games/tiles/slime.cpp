/*
 * Counts down a firing delay and, while the target is straight ahead, in range and not behind a
 * barrier, launches a pooled bullet from the barrel. Start works out the world range and whether
 * the character hops. Update then tests the cheap conditions each frame and leaves the line cast
 * for last. The cast reuses the distance Update has just stored, so lineIsClear must follow that
 * measurement.
 */
#include "games/tiles/slime.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "games/tiles/bullet.h"
#include "games/tiles/pattern_settings.h"
#include "games/tiles/tesk_ai_controller.h"
#include "games/tiles/tesk_object_pool.h"

namespace Tesk {

namespace {

// How close to straight ahead the player must be: the cosine of the angle off the forward axis.
constexpr float kStraightAhead = 0.999f;

}  // namespace

void Slime::Reflect(engine::Reflection<Slime>& r) {
  r.field("characterController", &Slime::characterController)
      .field("attackTime", &Slime::attackTime)
      .field("attackTileRange", &Slime::attackTileRange)
      .field("bulletRange", &Slime::bulletRange)
      .field("bulletSpeed", &Slime::bulletSpeed)
      .field("barrel", &Slime::barrel)
      .field("bullet", &Slime::bullet);
}

void Slime::Start() {
  attackRange = PatternSettings::tiledSize * static_cast<float>(attackTileRange);
  timeToFire = attackTime;
  if (!characterController) characterController = node().getComponent<TeskAIController>();
  const TeskAIController* controller = characterController.get();
  characterJumping = controller && (controller->movementStyle == MovementStyle::DISCRETE_JUMP ||
                                    controller->movementStyle == MovementStyle::CONTINUOS_JUMP);
}

void Slime::Update() {
  // The countdown runs before the early returns, so a shot that falls due in mid-hop can go off in
  // the first frame back at rest.
  timeToFire -= time().deltaTime;
  TeskAIController* controller = characterController.get();
  if (!controller || !controller->target) return;
  if (!controller->idle && characterJumping) return;
  const glm::vec3 d = transform().position() - controller->target->transform().position();
  distanceToPlayer = glm::length(d);
  // d points from the player to the slime, so a player dead ahead gives a dot product of -1. The
  // limit of -0.999 allows about 2.5 degrees to either side. The distance > 0 test keeps the
  // division from running on a zero length.
  playerInRange = distanceToPlayer > 0 && glm::dot(transform().forward(), d / distanceToPlayer) <= -kStraightAhead &&
                  distanceToPlayer <= attackRange;
  if (playerInRange && timeToFire <= 0 && lineIsClear(*controller)) fire();
}

bool Slime::lineIsClear(const TeskAIController& controller) const {
  engine::Collider* own = controller.boxCollider.get();
  const bool switchOff = own && own->enabled() && (controller.barrierLayerMask >> own->node().layer & 1u);
  // The cast starts at the slime itself, whose own box could otherwise count as the barrier.
  if (switchOff) own->setEnabled(false);
  const glm::vec3 from = transform().position() + controller.barrierOffset;
  const bool blocked = engine::Physics::Linecast(from, from + transform().forward() * distanceToPlayer, controller.barrierLayerMask);
  if (switchOff) own->setEnabled(true);
  return !blocked;
}

void Slime::fire() {
  TeskObjectPool* pool = TeskObjectPool::instance.get();
  engine::Node* muzzle = barrel.get();
  if (!pool || !muzzle) {
    engine::log::error(describe() + (pool ? " has no barrel to shoot from" : " needs a TeskObjectPool for its bullets"));
    // Rearming on failure too limits the error to one message per attackTime.
    timeToFire = attackTime;
    return;
  }
  engine::Node* shot = pool->SpawnObject(bullet.get());
  timeToFire = attackTime;
  if (!shot) return;  // the pool logged the missing template
  shot->transform().localPosition = muzzle->transform().position();
  shot->setActive(true);
  if (auto* flight = shot->getComponent<Bullet>()) {
    flight->maxDistanceInTiles = static_cast<float>(bulletRange);
    flight->moveSpeed = bulletSpeed;
  }
  // A look rotation: forward along the barrel's, up as the barrel's (left-handed, +z forward).
  shot->transform().localRotation = glm::quatLookAtLH(muzzle->transform().forward(), muzzle->transform().up());
}

}  // namespace Tesk
