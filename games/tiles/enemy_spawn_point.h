#pragma once
// A lift that raises new enemies onto the board: every timeBetweenSpawns seconds, while fewer
// than numberOfEnemiesToSpawn of its enemies live, it makes a random enemy of spawnEnemyTypes
// on its lift, raises the lift (1 s), switches the enemy on, waits for it to step off and lowers
// the lift again (0.3 s). Its lights show spawnLight in the second half of each countdown.
//
// The new enemy stands on the lift (a child of the lift's ground marker), so it rises with it.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object.h"
#include "engine/task.h"
#include "games/tiles/level_tiles.h"

namespace engine {
struct Material;
}

namespace Tesk {

class TeskAIController;

class EnemySpawnPoint : public LevelTiles {
 public:
  static constexpr float kRaiseSeconds = 1;
  static constexpr float kLowerSeconds = 0.3f;
  static constexpr float kTopRestY = -4;  // local height of the lowered top

  engine::Ref<engine::Node> spawnPointTop;     // "ES_Top"
  float moveUpAmount = 4;
  engine::Ref<engine::Node> spawnPointLights;  // "ES_Lights" inside the top
  std::shared_ptr<engine::Material> spawnLight;
  std::shared_ptr<engine::Material> clearLight;
  engine::Ref<engine::Node> spawnLift;         // "ES_Lift" inside the top
  engine::Ref<GroundCollider> spawnLiftGroundCollider;
  std::vector<engine::Ref<engine::Node>> spawnEnemyTypes;  // enemy templates
  int numberOfEnemiesToSpawn = 2;
  std::vector<engine::Ref<TeskAIController>> activeSpawnedEnemies;
  float timeBetweenSpawns = 2;
  float currentTimeToSpawn = 0;
  bool spawning = false;
  bool spawnTopUp = false;
  engine::Ref<engine::Node> activeCharacter;  // the player

  void Initialize() override;
  void Start() override;
  void Update() override;
  // Forgets an enemy of this spawner (it was destroyed).
  void forget(const TeskAIController& enemy);

  static void Reflect(engine::Reflection<EnemySpawnPoint>& r);

 private:
  void spawn();
  void showLights(const std::shared_ptr<engine::Material>& material);
  engine::Task MoveTop(glm::vec3 target, float seconds, bool raising);

  bool outOfOrder_ = false;  // its fault is logged once
};

}  // namespace Tesk
