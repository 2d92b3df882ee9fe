/*
 * Each call logs first and then invokes its own event list, so the log line precedes whatever the
 * bound handlers do. Calls and lists are independent of one another.
 */
#include "games/tiles/tesk_manager.h"

#include <string>

#include "engine/log.h"
#include "games/tiles/single_instance.h"

namespace Tesk {

// Claims `instance`, which callers such as the player controller look up and test for null before
// reporting.
void TeskManager::Awake() { claimSingleInstance(*this, instance, isPersistant); }

void TeskManager::EndLevel() {
  engine::log::info("Go to next level");
  nextLevelEvents.invoke();
}

void TeskManager::SmashPot(glm::vec3 potLocation) {
  engine::log::info("Pot smashed");
  potSmashEvents.invoke(potLocation);
}

void TeskManager::PickupCoin(glm::vec3 coinLocation) {
  engine::log::info("Coin picked up");
  coinPickupEvents.invoke(coinLocation);
}

void TeskManager::PlayerLifeLost(int currentLives) {
  engine::log::info("Player loses a life and now has " + std::to_string(currentLives) + " lives");
  lifeLostEvents.invoke(currentLives);
}

void TeskManager::PlayerDead() {
  engine::log::info("Player Dead");
  playerDeadEvents.invoke();
}

}  // namespace Tesk
