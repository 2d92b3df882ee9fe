#pragma once
// Worlds for the tile game's tests: headless, with physics, over the shipped assets, stepped at
// 1/50 s so that every frame holds exactly one physics step. Boards are built in code: a pattern
// node holding tile roots one cell (PatternSettings::tiledSize, 1 unless a test changes it)
// apart, each with a visual tile carrying a ground marker.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/engine_systems.h"
#include "engine/physics/physics_system.h"
#include "engine/world.h"
#include "games/tiles/level_tiles.h"
#include "games/tiles/tesk_character_controller.h"
#include "games/tiles/tesk_object_pool.h"

namespace tiles_test {

inline constexpr float kFrame = 0.02f;
inline constexpr int kGroundLayer = 8;
inline constexpr int kBarrierLayer = 9;
inline constexpr int kCharacterLayer = 10;

class TilesWorld : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world->step(kFrame);
  }

  // A detached template root named `name` with one child, for the pool.
  std::unique_ptr<engine::Node> makeTemplate(const std::string& name);
  // A tile root at cell (x, z) of `pattern` with a visual child holding a ground marker tagged
  // `tag` (at the tile's origin, with a cell-wide box 0.2 high on the ground layer whose top is at y = 0).
  Tesk::LevelTiles* addCell(engine::Node& pattern, int x, int z, const std::string& tag = "Untagged");
  // A wall box on the barrier layer at cell (x, z) of `pattern`, tagged `tag`.
  engine::Node* addBarrier(engine::Node& pattern, int x, int z, const std::string& tag = "Untagged");

  // A character of class C (a TeskCharacterController) standing on cell (x, z) of `pattern`: a
  // 0.6 box on the character layer with a kinematic body, probing the ground and barrier layers.
  // It lands on its cell at its Start, in the next step().
  template <class C = Tesk::TeskCharacterController>
  C* addCharacter(engine::Node& pattern, int x, int z, const std::string& name = "Character") {
    engine::Node* body = makeCharacterNode(pattern, x, z, name);
    auto* character = body->addComponent<C>();
    character->groundLayerMask = 1u << kGroundLayer;
    character->barrierLayerMask = 1u << kBarrierLayer;
    return character;
  }
  engine::Node* makeCharacterNode(engine::Node& pattern, int x, int z, const std::string& name);
  // Steps frames until `done` holds, at most `limit` frames; answers the frames stepped.
  template <class Done>
  int stepUntil(Done&& done, int limit = 1000) {
    int frames = 0;
    while (!done() && frames < limit) {
      step();
      ++frames;
    }
    return frames;
  }

  std::optional<engine::World> world;
  std::unique_ptr<engine::EngineSystems> systems;
  std::unique_ptr<engine::PhysicsSystem> physics;
  Tesk::TeskObjectPool* pool = nullptr;
};

}  // namespace tiles_test
