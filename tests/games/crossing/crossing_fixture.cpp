/*
 * Builds the two kinds of world the crossing tests run in. VehicleWorld puts a world, its systems
 * and physics together by hand, and tests then add roads, cars and obstacles in code. GameWorld
 * instead writes JSON templates and a scene as assets, boots the app over them and enters a level
 * by raising the game's own events. Both first register the components and reset the state shared
 * across the process, so a test does not inherit input or settings from the one before.
 */
#include "crossing_fixture.h"

#include "engine/input.h"
#include "engine/physics/physics.h"
#include "engine/render/render_settings.h"
#include "games/crossing/register_crossing.h"
#include "kelto/events/game_event.h"
#include "support/test_game.h"

namespace crossing_test {

namespace {

// These three outlive any single world. The crash sequence, for one, leaves a skybox in
// RenderSettings, which would still be set when the next test checks for it.
void resetShared() {
  engine::Input::shared().reset();
  engine::Physics::gravity = glm::vec3(0, -9.81f, 0);
  engine::RenderSettings::current() = engine::RenderSettings{};
}

}  // namespace

void VehicleWorld::SetUp() {
  registerCrossingComponents();
  resetShared();
  // The world has to exist first, since the systems and physics are both constructed from a
  // reference to it.
  world.emplace();
  systems = std::make_unique<engine::EngineSystems>(*world);
  physics = std::make_unique<engine::PhysicsSystem>(*world);
  manager = world->createNode("GameManager")->addComponent<GameManager>();
  step();
}

void VehicleWorld::TearDown() {
  // Reverse order of SetUp: physics and systems refer to the world, so they go before it.
  physics.reset();
  systems.reset();
  world.reset();
}

engine::Node* VehicleWorld::addRoad() {
  engine::Node* road = world->createNode("Road");
  // Centre and size give the extent: z runs from 90 - 110 = -20 to 90 + 110 = 200, and the top is
  // at -0.5 + 0.5 = 0.
  road->transform().localPosition = {0, -0.5f, 90};
  road->addComponent<engine::BoxCollider>()->size = {14, 1, 220};
  return road;
}

engine::Node* VehicleWorld::addCar(const std::string& name, const std::string& tag, float x, float z) {
  engine::Node* car = world->createNode(name);
  car->tag = tag;
  // Half the box's height of 1, so the underside sits exactly on the road's top at y = 0.
  car->transform().localPosition = {x, 0.5f, z};
  auto* body = car->addComponent<engine::Rigidbody>();
  body->mass = 1000;
  // With rotation frozen a collision can push the car but not tip or turn it. Unlike the car in
  // kCarTemplate, this one may also move sideways.
  body->constraints.freezeRotationX = body->constraints.freezeRotationY = body->constraints.freezeRotationZ = true;
  auto* shape = car->addComponent<engine::BoxCollider>();
  shape->size = {1.8f, 1, 3.6f};
  shape->friction = 0;  // a car rolls on its wheels: only drag slows it
  return car;
}

engine::Node* VehicleWorld::addObstacle(const std::string& name, const std::string& tag, glm::vec3 position,
                                        glm::vec3 size) {
  engine::Node* obstacle = world->createNode(name);
  obstacle->tag = tag;
  obstacle->transform().localPosition = position;
  auto* body = obstacle->addComponent<engine::Rigidbody>();
  // A kinematic body is not moved by forces or contacts, so a car that hits the obstacle cannot
  // push it away.
  body->isKinematic = true;
  body->useGravity = false;
  obstacle->addComponent<engine::BoxCollider>()->size = size;
  return obstacle;
}

// ---- GameWorld ---------------------------------------------------------------------------------

namespace {

// A track: road from z = -20 to 60, finish line across it at z = 40, a wall behind.
constexpr const char* kLevelTemplate = R"({"name": "TestLevel", "children": [
  {"name": "Road", "position": [0, -0.5, 20], "components": [{"class": "BoxCollider", "size": [14, 1, 80]}]},
  {"name": "FinishLine", "tag": "Finish", "position": [0, 0.5, 40],
   "components": [{"class": "BoxCollider", "size": [14, 1, 0.3]}]}
]})";

// Same body and box as addCar makes, plus the scripts and a frozen x position that keeps the car
// in its lane. The "Player" tag is what GameWorld::player() looks up, and Blast starts inactive.
constexpr const char* kCarTemplate = R"({"name": "PlayerCar", "tag": "Player", "components": [
  {"class": "Rigidbody", "mass": 1000, "constraints": {"freezeRotationX": true, "freezeRotationY": true,
   "freezeRotationZ": true, "freezePositionX": true}},
  {"class": "BoxCollider", "size": [1.8, 1, 3.6], "friction": 0},
  {"class": "CarControl", "speed": 20, "BreakSpeed": 3, "Blast": {"ref": "PlayerCar/Blast"}},
  {"class": "CarCrashScript"}],
  "children": [{"name": "Blast", "active": false},
               {"name": "Body", "components": [{"class": "MeshRenderer"}]}]})";

// Starting states are the opposite of what the tests expect later: the two result panels begin
// active, the game over camera disabled, the show car kinematic and the shake clip not playing.
// Level n plays Levels[n + 1], so level 0 builds TestLevel and entry 0 is skipped.
constexpr const char* kGameScene = R"({"nodes": [
  {"name": "Game", "components": [{"class": "DummyGame"}]},
  {"name": "GameManager", "components": [{"class": "GameManager",
    "gameOverSkybox": {"asset": "sky_crash.json"},
    "gameCameraAnimation": {"ref": "MainCamera", "component": "Animation"},
    "gameOverCamera": {"ref": "GameOverCamera", "component": "Camera"},
    "transitionRotate": {"ref": "GameOverCamera", "component": "RotationTransition"},
    "gameOverCarRoot": {"ref": "ShowCar"},
    "GameOverUI": {"ref": "Hud/GameOverUI"}, "GameWinUI": {"ref": "Hud/GameWinUI"},
    "CurrentLevelText": {"ref": "Hud/Current", "component": "Text"},
    "NextLevelText": {"ref": "Hud/Next", "component": "Text"},
    "Go": {"ref": "Hud/Go"}, "pauseButtonPath": "Hud/Pause",
    "carHitEffect": {"asset": "templates/Effect.json"},
    "Levels": [{"asset": "templates/Unused.json"}, {"asset": "templates/TestLevel.json"},
               {"asset": "templates/TestLevel.json"}]}]},
  {"name": "PlayerCar", "template": "templates/PlayerCar.json", "position": [0, 0.5, 0]},
  {"name": "MainCamera", "components": [{"class": "Camera"}, {"class": "Animation", "playAutomatically": false,
    "clips": [{"name": "Shake", "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.3, "value": [0, 0, 0]}]}]}]},
  {"name": "GameOverCamera", "components": [{"class": "Camera", "enabled": false, "depth": 1},
    {"class": "RotationTransition"}]},
  {"name": "ShowCar", "position": [300, 50, 0], "components": [{"class": "Rigidbody", "isKinematic": true},
    {"class": "BoxCollider"}]},
  {"name": "Hud", "children": [
    {"name": "Current", "components": [{"class": "Text"}]}, {"name": "Next", "components": [{"class": "Text"}]},
    {"name": "Go", "active": false}, {"name": "Pause"}, {"name": "GameOverUI"}, {"name": "GameWinUI"}]}
]})";

}  // namespace

GameWorld::GameWorld() : AppWorld(kFrame) {
  testing_support::registerTestGame();
  registerCrossingComponents();
  resetShared();
  testing_support::writeTestGame(assets);
  writeAsset("templates/Unused.json", R"({"name": "Unused"})");
  writeAsset("templates/TestLevel.json", kLevelTemplate);
  writeAsset("templates/PlayerCar.json", kCarTemplate);
  writeAsset("templates/Effect.json", R"({"name": "HitEffect"})");
  writeAsset("sky_crash.json", R"({"topColor": "#200000"})");
  writeAsset("scenes/Game.json", kGameScene);
}

void GameWorld::enterGame(int level) {
  bootApp();
  // Physics needs the booted world. As a member of the derived class it is destroyed before the
  // base class that holds that world.
  physics.emplace(*world);
  // The level is chosen before the start event, so the choice is in place by the time the Game
  // scene loads.
  KeltoKit::Manager::GameEvent::LevelSelected(level);
  KeltoKit::Manager::GameEvent::GameStarted();
  step(2);  // the scene loads at the end of the first frame, GameManager starts in the second
}

}  // namespace crossing_test
