/*
 * Builds and tears down the world that each tile test runs in, and makes the board pieces the
 * tests put in it. SetUp creates the world first, then the systems and physics that work on it,
 * then the pool node; the builders add nodes to that same world, so a derived fixture has to run
 * this SetUp before its own. Cells and walls hang under the pattern node, while a character stands
 * free in the world at a place worked out from the pattern. Nodes belong to the world, so the
 * pointers handed back end with it.
 */
#include "tiles_fixture.h"

#include "engine/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "games/tiles/pattern_settings.h"
#include "games/tiles/register_tiles.h"
#include "support/shipped_assets.h"

namespace tiles_test {

void TilesWorld::SetUp() {
  registerTilesComponents();
  // Input and the pattern settings are shared by the whole test process, so values left by an
  // earlier test are put back here, before the world exists.
  engine::Input::shared().reset();
  Tesk::PatternSettings::tiledSize = 1;
  Tesk::PatternSettings::playerYOffset = 0.5f;
  world.emplace(engine::WorldSettings{.assetsRoot = testing_support::shippedAssets()});
  world->time().fixedDeltaTime = kFrame;
  systems = std::make_unique<engine::EngineSystems>(*world);
  physics = std::make_unique<engine::PhysicsSystem>(*world);
  pool = world->createNode("Pool")->addComponent<Tesk::TeskObjectPool>();
}

// Undoes SetUp in reverse: physics and systems were built on *world, so they go before it does.
void TilesWorld::TearDown() {
  physics.reset();
  systems.reset();
  world.reset();
}

std::unique_ptr<engine::Node> TilesWorld::makeTemplate(const std::string& name) {
  auto root = std::make_unique<engine::Node>(name);
  root->adoptChild(std::make_unique<engine::Node>("Part"));
  return root;
}

Tesk::LevelTiles* TilesWorld::addCell(engine::Node& pattern, int x, int z, const std::string& tag) {
  engine::Node* root = world->createNode("Tile" + std::to_string(x) + "_" + std::to_string(z), &pattern);
  const float cell = Tesk::PatternSettings::tiledSize;
  root->transform().localPosition = {static_cast<float>(x) * cell, 0, static_cast<float>(z) * cell};
  engine::Node* visual = world->createNode("Visual", root);
  engine::Node* marker = world->createNode("Ground", visual);
  marker->tag = tag;
  marker->layer = kGroundLayer;
  auto* box = marker->addComponent<engine::BoxCollider>();
  box->size = {cell, 0.2f, cell};
  box->center = {0, -0.1f, 0};
  marker->addComponent<Tesk::GroundCollider>();
  auto* tile = root->addComponent<Tesk::LevelTiles>();
  tile->Initialize();
  return tile;
}

engine::Node* TilesWorld::addBarrier(engine::Node& pattern, int x, int z, const std::string& tag) {
  engine::Node* wall = world->createNode("Wall" + std::to_string(x) + "_" + std::to_string(z), &pattern);
  wall->tag = tag;
  wall->layer = kBarrierLayer;
  wall->transform().localPosition = {static_cast<float>(x), 0.5f, static_cast<float>(z)};
  wall->addComponent<engine::BoxCollider>()->size = {0.8f, 1, 0.8f};
  return wall;
}

engine::Node* TilesWorld::makeCharacterNode(engine::Node& pattern, int x, int z, const std::string& name) {
  engine::Node* body = world->createNode(name);
  body->layer = kCharacterLayer;
  const float cell = Tesk::PatternSettings::tiledSize;
  // The body has no parent, so the cell is turned into a world position through the pattern: cell
  // (2, 3) at cell size 1 is (2, 0.5, 3) in the pattern's own space.
  body->transform().setPosition(pattern.transform().transformPoint(
      {static_cast<float>(x) * cell, Tesk::PatternSettings::playerYOffset, static_cast<float>(z) * cell}));
  body->addComponent<engine::BoxCollider>()->size = glm::vec3(0.6f);
  auto* rigidbody = body->addComponent<engine::Rigidbody>();
  rigidbody->isKinematic = true;
  rigidbody->useGravity = false;
  return body;
}

}  // namespace tiles_test
