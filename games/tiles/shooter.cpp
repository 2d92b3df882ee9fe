#include "games/tiles/shooter.h"

#include <cmath>

#include "engine/log.h"
#include "games/tiles/bullet.h"
#include "games/tiles/tesk_object_pool.h"
#include "games/tiles/weapon_stand.h"

namespace Tesk {

namespace {

// The yaw in degrees of a rotation made of a yaw after any tilt about x (the stand models lie
// tilted -90 degrees about x, where Euler angles are ambiguous): read from where it sends +x,
// which the tilt leaves alone.
float yawOf(const glm::quat& rotation) {
  const glm::vec3 right = rotation * glm::vec3(1, 0, 0);
  return glm::degrees(std::atan2(right.x, right.z)) - 90;
}

}  // namespace

void Shooter::Reflect(engine::Reflection<Shooter>& r) {
  r.inherit<LevelTiles>()
      .field("bullet", &Shooter::bullet)
      .field("bulletDistance", &Shooter::bulletDistance)
      .field("bulletMinSpeed", &Shooter::bulletMinSpeed)
      .field("halfPhase", &Shooter::halfPhase);
}

void Shooter::Initialize() {
  LevelTiles::Initialize();
  weaponStand = node().getComponent<WeaponStand>();
  engine::Node* standPart = findPart("Shooter_Stand", true);
  if (weaponStand) {
    weaponStand->stand = standPart;
  } else {
    engine::log::error(describe() + " needs a WeaponStand on its node; it never fires");
  }
  barrel = standPart ? standPart->findChild("Shooter_Barrel") : nullptr;
  InspectorUpdate();
}

void Shooter::InspectorUpdate() {
  if (WeaponStand* standing = weaponStand.get()) standing->UpdateStandDirection();
}

void Shooter::Start() {
  Initialize();
  if (halfPhase && weaponStand) {
    weaponStand->currentTimeInPosition = weaponStand->phaseTime * 0.5f;
    fireBullet = false;
  }
}

void Shooter::Update() {
  WeaponStand* standing = weaponStand.get();
  if (!standing) return;
  if (!standing->inPosition) {
    fireBullet = true;
  } else if (standing->currentTimeInPosition >= standing->phaseTime * 0.5f && fireBullet) {
    Fire();
  }
}

void Shooter::Fire() {
  fireBullet = false;
  TeskObjectPool* pool = TeskObjectPool::instance.get();
  engine::Node* muzzle = barrel.get();
  if (!pool || !muzzle) {
    engine::log::error(describe() + (pool ? " has no \"Shooter_Barrel\" part" : " needs a TeskObjectPool for its bullets"));
    return;
  }
  engine::Node* shot = pool->SpawnObject(bullet.get());
  if (!shot) return;  // the pool logged the missing template
  shot->transform().setPosition(muzzle->transform().position());
  shot->transform().setRotation(engine::Transform::eulerToQuat({0, yawOf(muzzle->transform().rotation()) + 90, 0}));
  shot->setActive(true);
  if (auto* flight = shot->getComponent<Bullet>()) {
    flight->maxDistanceInTiles = bulletDistance;
    flight->moveSpeed = bulletMinSpeed;
  }
  shot->setParent(&node(), true);
}

}  // namespace Tesk
