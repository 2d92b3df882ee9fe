#pragma once
// A pooled bullet: flies straight along its forward axis for maxDistanceInTiles cells, or until
// it touches a collider not tagged "Shooter", then goes back to the pool. Its trigger collider is
// tagged "DungeonWeapon", so the character it reaches is hurt.
#include "engine/component.h"
#include "engine/reflection.h"

namespace Tesk {

class Bullet : public engine::Component {
 public:
  float moveSpeed = 4;           // units per second
  float maxDistanceInTiles = 2;  // cells
  float currentMoveDistance = 0;

  void OnEnable() override { currentMoveDistance = 0; }
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

  static void Reflect(engine::Reflection<Bullet>& r);

 private:
  void park();
};

}  // namespace Tesk
