#pragma once
// An enemy add-on (beside a TeskAIController) that shoots a pooled bullet at the player when the
// player stands straight ahead within attackTileRange cells and no barrier lies between them,
// at most once every attackTime seconds, never in mid-hop.
#include <limits>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/reflection.h"

namespace Tesk {

class TeskAIController;

class Slime : public engine::Component {
 public:
  engine::Ref<TeskAIController> characterController;
  float attackTime = 1;      // seconds between shots
  int attackTileRange = 2;   // cells
  int bulletRange = 3;       // cells
  float bulletSpeed = 10;    // units per second
  engine::Ref<engine::Node> barrel;
  engine::Ref<engine::Node> bullet;  // bullet template
  bool playerInRange = false;
  float attackRange = 0;     // world units
  float timeToFire = 0;
  bool characterJumping = false;
  float distanceToPlayer = std::numeric_limits<float>::max();

  void Start() override;
  void Update() override;

  static void Reflect(engine::Reflection<Slime>& r);

 private:
  bool lineIsClear(const TeskAIController& controller) const;
  void fire();
};

}  // namespace Tesk
