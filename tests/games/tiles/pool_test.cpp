// The pool hands out the last parked instance of a template's name, else a new copy named as
// the template; tiles take their visual from their own child or from the pool.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "tiles_fixture.h"

namespace tiles_test {
namespace {

using Tesk::TeskObjectPool;

// Checks the life of pooled instances and how level tiles get and give back their visual. A
// template goes to SpawnObject, which returns a detached instance; the caller activates and
// parents it, and ReleaseObject hides it and parks it under the pool's node for reuse. Tiles sit
// on top of this: one with a child of its own keeps that child, and one without takes a visual
// from the pool. Both sides share the single pool of the fixture, and nodes marked for destruction
// are gone only after a step().
class PoolTest : public TilesWorld {};

// The final count is 2 although both instances are out by then, so instanceCount covers those
// handed out as well as those parked.
TEST_F(PoolTest, ShownInstanceIsNotHandedOutAgainAndAReleasedOneIs) {
  auto original = makeTemplate("Floor");
  engine::Node* first = pool->SpawnObject(original.get());
  ASSERT_NE(first, nullptr);
  first->setActive(true);
  engine::Node* second = pool->SpawnObject(original.get());
  EXPECT_NE(first, second);
  EXPECT_EQ(first->name(), "Floor");
  EXPECT_EQ(second->name(), "Floor");

  pool->ReleaseObject(first);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(first->parent(), &pool->node());
  EXPECT_EQ(pool->SpawnObject(original.get()), first);
  EXPECT_EQ(pool->instanceCount("Floor"), 2u);
}

// The release order is 2, 0, 1, and the instance expected back is made[2]: the last one made, but
// the first one released. "Latest" therefore does not mean the most recent call to ReleaseObject.
TEST_F(PoolTest, TheLatestParkedInstanceWins) {
  auto original = makeTemplate("Floor");
  engine::Node* made[3];
  // The reference is needed so that each spawned node is stored in the array itself.
  for (auto& node : made) {
    node = pool->SpawnObject(original.get());
    node->setActive(true);
  }
  pool->ReleaseObject(made[2]);
  pool->ReleaseObject(made[0]);
  pool->ReleaseObject(made[1]);
  EXPECT_EQ(pool->SpawnObject(original.get()), made[2]);
}

// A new copy takes its active state from the template, while a recycled one arrives inactive even
// if the template is active. A caller that wants the object visible must therefore activate it
// itself, and must give it a parent, since both kinds come without one.
TEST_F(PoolTest, NewInstanceKeepsTheTemplatesActiveStateAndEveryInstanceComesDetached) {
  auto hidden = makeTemplate("Bullet");
  hidden->setActive(false);
  engine::Node* fresh = pool->SpawnObject(hidden.get());
  EXPECT_FALSE(fresh->activeSelf());
  EXPECT_EQ(fresh->parent(), nullptr);

  auto shown = makeTemplate("Floor");
  engine::Node* made = pool->SpawnObject(shown.get());
  EXPECT_TRUE(made->activeSelf());
  pool->ReleaseObject(made);
  engine::Node* recycled = pool->SpawnObject(shown.get());
  EXPECT_EQ(recycled, made);
  EXPECT_FALSE(recycled->activeSelf());
  EXPECT_EQ(recycled->parent(), nullptr);
}

// Once an instance is parented elsewhere, it dies with that parent without passing through
// ReleaseObject. The pool must then forget it, or a later spawn would return a dead node. A second
// instance is parked first, so the pool has a live one to offer as well.
TEST_F(PoolTest, InstanceDestroyedWithItsOwnerIsNeverHandedOut) {
  auto original = makeTemplate("Floor");
  engine::Node* owner = world->createNode("Pattern");
  engine::Node* lost = pool->SpawnObject(original.get());
  lost->setParent(owner);
  pool->ReleaseObject(pool->SpawnObject(original.get()));
  world->destroy(owner);
  // destroy() takes effect during the step, so before it the lost instance would still exist.
  step();
  engine::Node* handed = pool->SpawnObject(original.get());
  ASSERT_NE(handed, nullptr);
  EXPECT_FALSE(handed->destroyRequested());
}

// Null is tolerated on both calls: each logs one error, the spawn returns null and nothing ends up
// under the pool's node.
TEST_F(PoolTest, MissingTemplateOrInstanceLogsOneLineAndChangesNothing) {
  engine::LogCapture capture;
  EXPECT_EQ(pool->SpawnObject(nullptr), nullptr);
  pool->ReleaseObject(nullptr);
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "template that does not exist"), 1);
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "release an object that does not exist"), 1);
  EXPECT_EQ(capture.lines().size(), 2u);
  EXPECT_EQ(pool->node().childCount(), 0u);
}

// The first pool keeps the static instance pointer; a later one removes the whole node it sits on,
// not just its component. It is therefore unwise to put a second pool on a node that holds
// anything else.
TEST_F(PoolTest, SecondPoolDestroysItsOwnNode) {
  engine::Node* other = world->createNode("OtherPool");
  other->addComponent<TeskObjectPool>();
  step();
  EXPECT_EQ(TeskObjectPool::instance.get(), pool);
  EXPECT_EQ(world->find("OtherPool"), nullptr);
  EXPECT_NE(world->find("Pool"), nullptr);
}

// ---- tile initialisation

class TileInitTest : public TilesWorld {};

// The tile has both a child and a template, and the child wins: the pool's count for "Floor" stays
// 0. The ground marker inside the visual points back to the tile's node, which leads from a marker
// to its tile.
TEST_F(TileInitTest, TileWithAChildUsesItAndNeverAsksThePool) {
  engine::Node* pattern = world->createNode("Pattern");
  Tesk::LevelTiles* tile = addCell(*pattern, 2, 3);
  auto original = makeTemplate("Floor");
  tile->levelTileTemplate = original.get();
  engine::Node* visual = tile->node().child(0);
  EXPECT_EQ(tile->myTile.get(), visual);
  auto* marker = visual->getComponentInChildren<Tesk::GroundCollider>();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->levelTile.get(), &tile->node());

  // Moves the child first, so that the check after Initialize can tell whether its placement was
  // kept. A pooled visual, in contrast, is put back to the origin.
  visual->transform().localPosition = {0, 1, 0};
  tile->Initialize();
  EXPECT_EQ(tile->myTile.get(), visual);
  EXPECT_EQ(visual->transform().localPosition, glm::vec3(0, 1, 0));
  EXPECT_EQ(tile->node().childCount(), 1u);
  EXPECT_EQ(pool->instanceCount("Floor"), 0u);
}

// The template is hidden, shifted and mirrored on purpose, and none of that may show in the tile.
// The visual is activated, its position becomes zero and each scale component loses its sign: (-1,
// 2, -0.5) turns into (1, 2, 0.5), so the size survives but the mirroring does not.
TEST_F(TileInitTest, EmptyTileShowsAPooledVisualUnmirroredAtItsOrigin) {
  auto original = makeTemplate("Floor");
  original->setActive(false);
  original->transform().localPosition = {3, 4, 5};
  original->transform().localScale = {-1, 2, -0.5f};
  engine::Node* root = world->createNode("Tile");
  auto* tile = root->addComponent<Tesk::LevelTiles>();
  tile->levelTileTemplate = original.get();
  // The tile initialises itself in the step, so the template has to be assigned before it.
  step();
  engine::Node* visual = tile->myTile.get();
  ASSERT_NE(visual, nullptr);
  EXPECT_EQ(visual->parent(), root);
  EXPECT_TRUE(visual->activeSelf());
  EXPECT_EQ(visual->transform().localPosition, glm::vec3(0));
  EXPECT_EQ(visual->transform().localScale, glm::vec3(1, 2, 0.5f));
  EXPECT_EQ(pool->instanceCount("Floor"), 1u);
}

// releaseVisual clears myTile in both cases, but what happens to the node depends on its origin:
// the pooled visual is hidden and parked at once, the tile's own child is destroyed by the next
// step.
TEST_F(TileInitTest, ReleasedVisualIsParkedOnlyIfThePoolMadeIt) {
  auto original = makeTemplate("Floor");
  engine::Node* pooledRoot = world->createNode("Pooled");
  auto* pooled = pooledRoot->addComponent<Tesk::LevelTiles>();
  pooled->levelTileTemplate = original.get();
  engine::Node* pattern = world->createNode("Pattern");
  Tesk::LevelTiles* own = addCell(*pattern, 0, 0);
  step();
  engine::Node* pooledVisual = pooled->myTile.get();
  // A Ref turns empty when its node is destroyed, which is what the check after the step reads; a
  // raw pointer would dangle there.
  engine::Ref<engine::Node> ownVisual = own->myTile;
  pooled->releaseVisual();
  own->releaseVisual();
  EXPECT_FALSE(pooled->myTile);
  EXPECT_FALSE(own->myTile);
  EXPECT_EQ(pooledVisual->parent(), &pool->node());
  EXPECT_FALSE(pooledVisual->activeSelf());
  step();
  EXPECT_FALSE(ownVisual);
  EXPECT_EQ(pool->SpawnObject(original.get()), pooledVisual);
}

// With neither source the tile stays without a visual, so myTile may be null after Initialize. The
// error names the node, which makes the faulty tile easy to find.
TEST_F(TileInitTest, TileWithNothingToShowLogsWhy) {
  engine::LogCapture capture;
  engine::Node* root = world->createNode("Bare");
  auto* tile = root->addComponent<Tesk::LevelTiles>();
  tile->Initialize();
  EXPECT_EQ(tile->myTile.get(), nullptr);
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "\"Bare\" has no child and no levelTileTemplate"), 1);
}

}  // namespace
}  // namespace tiles_test
