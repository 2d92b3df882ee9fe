#pragma once
// The tile game's level manager: turns game happenings into one log line and a designer-bound
// event that the active game mode's handlers listen to. Any list may be empty.
//
// The single live manager survives scene loads when isPersistant is set; a scene that binds its
// lists to its own game mode keeps isPersistant off, or its bindings would outlive their targets.
#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/event_list.h"
#include "engine/object.h"
#include "engine/reflection.h"
#include "games/tiles/argument_event.h"

namespace Tesk {

class TeskManager : public engine::Component {
 public:
  static inline engine::Ref<TeskManager> instance;
  bool isPersistant = true;

  engine::EventList nextLevelEvents;  // the player reached the goal
  MyVector3Event potSmashEvents;      // with the pot's world position
  MyVector3Event coinPickupEvents;    // with the coin's world position
  MyIntEvent lifeLostEvents;          // with the lives left
  engine::EventList playerDeadEvents;

  void Awake() override;

  void EndLevel();
  void SmashPot(glm::vec3 potLocation);
  void PickupCoin(glm::vec3 coinLocation);
  void PlayerLifeLost(int currentLives);
  void PlayerDead();

  static void Reflect(engine::Reflection<TeskManager>& r) {
    r.field("isPersistant", &TeskManager::isPersistant)
        .field("nextLevelEvents", &TeskManager::nextLevelEvents)
        .field("potSmashEvents", &TeskManager::potSmashEvents)
        .field("coinPickupEvents", &TeskManager::coinPickupEvents)
        .field("lifeLostEvents", &TeskManager::lifeLostEvents)
        .field("playerDeadEvents", &TeskManager::playerDeadEvents)
        .operation("EndLevel", &TeskManager::EndLevel)
        .operation("PlayerLifeLost", &TeskManager::PlayerLifeLost)
        .operation("PlayerDead", &TeskManager::PlayerDead);
  }
};

}  // namespace Tesk
