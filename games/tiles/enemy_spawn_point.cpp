/*
 * Runs a spawner as a cycle of countdown, raising, waiting and lowering. Update drives the
 * countdown and notices when the lift is free, spawn() makes the enemy and starts the raise, and
 * the end of each MoveTop sets the flags for the next stage. spawning stays set from the making of
 * an enemy until the top is down again, so the lift serves one enemy at a time.
 */
#include "games/tiles/enemy_spawn_point.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/world.h"
#include "games/tiles/pattern_settings.h"
#include "games/tiles/tesk_ai_controller.h"

namespace Tesk {

void EnemySpawnPoint::Reflect(engine::Reflection<EnemySpawnPoint>& r) {
  r.inherit<LevelTiles>()
      .field("moveUpAmount", &EnemySpawnPoint::moveUpAmount)
      .field("spawnLight", &EnemySpawnPoint::spawnLight)
      .field("clearLight", &EnemySpawnPoint::clearLight)
      .field("spawnEnemyTypes", &EnemySpawnPoint::spawnEnemyTypes)
      .field("numberOfEnemiesToSpawn", &EnemySpawnPoint::numberOfEnemiesToSpawn)
      .field("timeBetweenSpawns", &EnemySpawnPoint::timeBetweenSpawns);
}

void EnemySpawnPoint::Initialize() {
  LevelTiles::Initialize();
  spawnPointTop = findPart("ES_Top", true);
  engine::Node* top = spawnPointTop.get();
  if (!top) return;
  top->transform().localPosition = {0, kTopRestY, 0};
  spawnPointLights = top->findChild("ES_Lights");
  spawnLift = top->findChild("ES_Lift");
  spawnLiftGroundCollider = spawnLift ? spawnLift->getComponentInChildren<GroundCollider>(true) : nullptr;
  if (GroundCollider* lift = spawnLiftGroundCollider.get()) lift->levelTile = &node();
}

void EnemySpawnPoint::Start() {
  LevelTiles::Start();
  currentTimeToSpawn = timeBetweenSpawns;
  // Looked up once. Update counts down and spawns only while this reference holds.
  activeCharacter = world()->findWithTag("Player");
}

void EnemySpawnPoint::Update() {
  // Enemies that no longer exist give up their place in the count here.
  std::erase_if(activeSpawnedEnemies, [](const auto& enemy) { return !enemy; });
  if (static_cast<int>(activeSpawnedEnemies.size()) < numberOfEnemiesToSpawn && !spawning && activeCharacter) {
    if (currentTimeToSpawn <= 0) {
      spawn();
    } else {
      // With a timeBetweenSpawns of 2 the lights change once less than 1 s is left.
      if (currentTimeToSpawn < timeBetweenSpawns * 0.5f) showLights(spawnLight);
      currentTimeToSpawn -= time().deltaTime;
    }
  }
  GroundCollider* lift = spawnLiftGroundCollider.get();
  if (spawnTopUp && lift && !lift->occupied) {
    // Cleared before the coroutine starts, or the next frame would start a second lowering from a
    // lower position.
    spawnTopUp = false;
    startCoroutine(MoveTop(spawnPointTop->transform().localPosition - glm::vec3(0, moveUpAmount, 0), kLowerSeconds, false));
  }
}

void EnemySpawnPoint::spawn() {
  engine::Node* top = spawnPointTop.get();
  GroundCollider* lift = spawnLiftGroundCollider.get();
  if (!top || !lift || spawnEnemyTypes.empty()) {
    if (!outOfOrder_)
      engine::log::error(describe() + (spawnEnemyTypes.empty() ? " has no spawnEnemyTypes" : " lacks its ES_Top or ES_Lift part") +
                         "; it spawns nothing");
    outOfOrder_ = true;
    // Restarting the countdown makes the next attempt wait a full interval instead of coming every
    // frame.
    currentTimeToSpawn = timeBetweenSpawns;
    return;
  }
  const auto pick = static_cast<std::size_t>(engine::Random::shared().range(0, static_cast<int>(spawnEnemyTypes.size())));
  engine::Node* original = spawnEnemyTypes[pick].get();
  if (!original) {
    engine::log::error(describe() + ": entry " + std::to_string(pick) + " of spawnEnemyTypes is missing");
    currentTimeToSpawn = timeBetweenSpawns;
    return;
  }
  spawning = true;
  engine::Node* enemy = world()->instantiate(*original, &lift->node());
  enemy->transform().setPosition(lift->node().transform().position() + glm::vec3(0, PatternSettings::playerYOffset, 0));
  auto* controller = enemy->getComponent<TeskAIController>();
  if (controller) {
    // The enemy stays switched off during the ride; MoveTop activates the last entry of the list
    // once the top is up.
    controller->activate = false;
    controller->mySpawnPoint = this;
    activeSpawnedEnemies.push_back(controller);
  } else {
    engine::log::error(describe() + ": \"" + original->name() + "\" has no TeskAIController");
  }
  // The target is relative to the current height: from -4 a moveUpAmount of 4 leads to 0, and
  // lowering subtracts the same amount.
  startCoroutine(MoveTop(top->transform().localPosition + glm::vec3(0, moveUpAmount, 0), kRaiseSeconds, true));
}

engine::Task EnemySpawnPoint::MoveTop(glm::vec3 target, float seconds, bool raising) {
  for (float t = 0; t < 1; t += time().deltaTime / seconds) {
    engine::Node* top = spawnPointTop.get();
    if (!top) co_return;
    // Blends from the current position, not from a fixed start, so the steps grow. Over 4 units, t
    // = 0.1 covers 0.4 and t = 0.2 then covers 0.72 of the 3.6 left. The exact target is set after
    // the loop.
    top->transform().localPosition = glm::mix(top->transform().localPosition, target, t);
    co_await engine::NextFrame{};
  }
  if (engine::Node* top = spawnPointTop.get()) top->transform().localPosition = target;
  if (raising) {
    spawnTopUp = true;
    // The list can be empty if the enemy was destroyed on the way up.
    if (!activeSpawnedEnemies.empty())
      if (TeskAIController* newest = activeSpawnedEnemies.back().get()) newest->activate = true;
  } else {
    // The countdown restarts only with the top down, so the gap between two spawns also includes
    // the raise, the wait and the lowering.
    spawning = false;
    showLights(clearLight);
    currentTimeToSpawn = timeBetweenSpawns;
  }
}

void EnemySpawnPoint::showLights(const std::shared_ptr<engine::Material>& material) {
  engine::Node* lights = spawnPointLights.get();
  if (!lights || !material) return;
  if (auto* renderer = lights->getComponent<engine::MeshRenderer>()) renderer->setSharedMaterial(material);
}

void EnemySpawnPoint::forget(const TeskAIController& enemy) {
  std::erase_if(activeSpawnedEnemies, [&](const auto& entry) { return entry.get() == &enemy; });
}

}  // namespace Tesk
