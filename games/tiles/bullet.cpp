/*
 * Adds up the distance a bullet covers frame by frame and gives its node to the object pool when
 * the range is spent or a trigger contact ends the flight. Both endings meet in park().
 */
#include "games/tiles/bullet.h"

#include "engine/physics/collider.h"
#include "games/tiles/pattern_settings.h"
#include "games/tiles/tesk_object_pool.h"

namespace Tesk {

void Bullet::Reflect(engine::Reflection<Bullet>& r) {
  r.field("moveSpeed", &Bullet::moveSpeed).field("maxDistanceInTiles", &Bullet::maxDistanceInTiles);
}

void Bullet::Update() {
  // The range is tested before the step, so the last step may carry the bullet past it by up to
  // one frame's travel.
  if (currentMoveDistance < maxDistanceInTiles * PatternSettings::tiledSize) {
    const float travel = moveSpeed * time().deltaTime;
    currentMoveDistance += travel;
    transform().localPosition += transform().forward() * travel;
    return;
  }
  park();
}

void Bullet::OnTriggerEnter(engine::Collider& other) {
  if (other.node().tag != "Shooter") park();
}

void Bullet::park() {
  node().setParent(nullptr, true);
  currentMoveDistance = 0;
  if (TeskObjectPool* pool = TeskObjectPool::instance.get()) {
    pool->ReleaseObject(&node());
  } else {
    node().setActive(false);  // nothing to park it in: it only stops
  }
}

}  // namespace Tesk
