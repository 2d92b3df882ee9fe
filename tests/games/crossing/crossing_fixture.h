#pragma once
// Worlds for the car crossing game's tests: with physics and input, headless, stepped at 1/60 s
// with physics at 50 Hz.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/engine_systems.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/world.h"
#include "games/crossing/game_manager.h"
#include "support/app_world.h"

namespace crossing_test {

inline constexpr float kFrame = 1.0f / 60.0f;

// A world without the app manager: the tests build their scene in code and set GameManager's
// Ready by hand (without the app manager it builds nothing and never counts down).
class VehicleWorld : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world->step(kFrame);
  }
  void stepSeconds(float seconds) { step(static_cast<int>(seconds / kFrame + 0.5f)); }

  // A static road box 14 m wide from z = -20 to z = 200, top at y = 0.
  engine::Node* addRoad();
  // A car body (1.8 x 1 x 3.6 m frictionless box, rotations frozen) resting on the road at x, z.
  engine::Node* addCar(const std::string& name, const std::string& tag, float x, float z);
  // A kinematic box obstacle of `size` centred at `position`.
  engine::Node* addObstacle(const std::string& name, const std::string& tag, glm::vec3 position, glm::vec3 size);

  std::optional<engine::World> world;
  std::unique_ptr<engine::EngineSystems> systems;
  std::unique_ptr<engine::PhysicsSystem> physics;
  GameManager* manager = nullptr;
};

// The app manager booted over the test game (support/test_game.h) whose Game scene holds a
// GameManager; the level templates are small tracks.
class GameWorld : public ::testing::Test, public testing_support::AppWorld {
 protected:
  GameWorld();
  // Boots, enters the Game scene on `level` and steps until the level is built.
  void enterGame(int level = 0);
  GameManager& gameManager() { return *GameManager::instance; }
  engine::Node* player() { return world->findWithTag("Player"); }

  std::optional<engine::PhysicsSystem> physics;
};

}  // namespace crossing_test
