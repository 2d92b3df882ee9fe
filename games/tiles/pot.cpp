/*
 * Breaks pots and collects coins, both ending in a tile giving up its visual. Smash starts the
 * Break coroutine, which waits, spawns the shards, releases the jar and tells the level manager;
 * breaking_ spans that time. A coin does its work at once in its trigger callback. Both work
 * without a TeskManager, which is then simply not told.
 */
#include "games/tiles/pot.h"

#include "engine/effects/particle_effect.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/world.h"
#include "games/tiles/tesk_manager.h"
#include "games/tiles/timed_destroy.h"

namespace Tesk {

void Pot::Reflect(engine::Reflection<Pot>& r) {
  r.inherit<LevelTiles>().field("destructionPE", &Pot::destructionPE);
}

// A second smash while the first is under way would break an empty tile: it is ignored.
void Pot::Smash(float delay) {
  if (breaking_ || !myTile) return;
  breaking_ = true;
  startCoroutine(Break(delay));
}

engine::Task Pot::Break(float delay) {
  co_await engine::WaitForSeconds{delay};
  // Read after the wait, so the shards appear where the pot is when it breaks.
  const glm::vec3 at = transform().position();
  if (engine::Node* original = destructionPE.get()) {
    engine::Node* shards = world()->instantiate(*original);
    shards->transform().localPosition = {at.x, kBreakHeight, at.z};
    auto* burst = shards->getComponentInChildren<engine::ParticleEffect>(true);
    auto* expiry = shards->getComponent<TimedDestroy>();
    // Makes the shards last as long as their particles; without both components the template's own
    // delay stands.
    if (burst && expiry) expiry->delay = burst->startLifetime;
  }
  releaseVisual();
  breaking_ = false;
  if (TeskManager* manager = TeskManager::instance.get()) manager->SmashPot(at + glm::vec3(0, kBreakHeight, 0));
}

void Coin::OnTriggerEnter(engine::Collider& other) {
  if (other.node().tag != "Player") return;
  engine::Node* visual = node().parent();
  engine::Node* tileRoot = visual ? visual->parent() : nullptr;
  auto* tile = tileRoot ? tileRoot->getComponent<LevelTiles>() : nullptr;
  if (!tile) {
    engine::log::error("Coin \"" + node().path() + "\" does not sit two levels below a tile; it cannot be taken");
    return;
  }
  // The coin sits inside the visual released below, so its position is reported first.
  if (TeskManager* manager = TeskManager::instance.get()) manager->PickupCoin(transform().position());
  tile->myTile = visual;
  tile->releaseVisual();
}

}  // namespace Tesk
