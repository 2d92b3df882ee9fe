// Ray casts and line tests: the nearest hit, all hits, layer masks, triggers, distances, rays
// from inside a collider, bodies' parts, what queries see between steps, and bad input.
#include <cmath>
#include <limits>

#include "tests/engine/physics_test_support.h"

namespace engine::testing {
namespace {

// Adds a row of static boxes to the physics world. Their faces lie at x = 4.5 and 5.5, 9.5 and
// 10.5, 14.5 and 15.5, which the expected distances build on. Most tests query without stepping
// first, since a new collider is visible at once.
class PhysicsQueryTest : public PhysicsTest {
 protected:
  // Unit boxes centred at x = 5, 10 and 15 on the x axis.
  PhysicsQueryTest() {
    for (int i = 1; i <= 3; ++i) row.push_back(staticBox("Box" + std::to_string(i), {5.0f * static_cast<float>(i), 0, 0}));
  }
  // Ordered by x: row[0] is nearest to the origin, and row[i] is centred at 5 × (i + 1).
  std::vector<BoxCollider*> row;
};

TEST_F(PhysicsQueryTest, RaycastFindsTheNearestCollider) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {2, 0, 0}, 100, kAllLayers, &hit));  // direction need not be unit
  EXPECT_EQ(hit.collider.get(), row[0]);
  // The distance is in world units to the near face at x = 4.5, not a multiple of the given
  // direction, which would make it 2.25.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  EXPECT_NEAR(glm::length(hit.point - glm::vec3(4.5f, 0, 0)), 0, 1e-4f);
  EXPECT_NEAR(glm::length(hit.normal - glm::vec3(-1, 0, 0)), 0, 1e-4f);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}));
  // At y = 2 the ray passes above the boxes, whose tops are at y = 0.5.
  EXPECT_FALSE(Physics::Raycast({0, 2, 0}, {1, 0, 0}));
}

TEST_F(PhysicsQueryTest, RaycastAllListsEveryColliderNearestFirst) {
  std::vector<RaycastHit> hits = Physics::RaycastAll({20, 0, 0}, {-1, 0, 0});
  // An ASSERT, because a fourth hit would make the unsigned 2 - i below wrap round and index far
  // outside the row.
  ASSERT_EQ(hits.size(), 3u);
  for (std::size_t i = 0; i < hits.size(); ++i) {
    // Cast from x = 20 towards the origin, the ray meets the row backwards, at the faces x = 15.5,
    // 10.5 and 5.5: distances 4.5, 9.5 and 14.5.
    EXPECT_EQ(hits[i].collider.get(), row[2 - i]);
    EXPECT_NEAR(hits[i].distance, 4.5f + 5.0f * static_cast<float>(i), 1e-3f);
  }
  // A limit of 12 keeps the hits at 4.5 and 9.5 and drops the one at 14.5.
  EXPECT_EQ(Physics::RaycastAll({20, 0, 0}, {-1, 0, 0}, 12).size(), 2u);
}

TEST_F(PhysicsQueryTest, MaxDistanceBoundsTheRay) {
  struct Case {
    float maxDistance;
    bool hits;
  };
  // The nearest face is 4.5 away, so 4.4 falls short and 4.6 reaches it. Zero and negative lengths
  // hit nothing, and infinity is a valid length, unlike NaN.
  for (Case c : {Case{4.4f, false}, Case{4.6f, true}, Case{0, false}, Case{-1, false},
                 Case{std::numeric_limits<float>::infinity(), true}})
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {1, 0, 0}, c.maxDistance), c.hits) << c.maxDistance;
}

TEST_F(PhysicsQueryTest, LayerMasksPickTheLayersHit) {
  row[0]->node().layer = 3;
  row[1]->node().layer = 5;
  row[2]->node().layer = 31;
  struct Case {
    // Bit n lets layer n through. With bits 5 and 31 set, the box on layer 3 is skipped and the
    // nearer of the other two, row[1], is hit.
    LayerMask mask;
    int hitIndex;  // -1: nothing
  };
  for (Case c : {Case{kAllLayers, 0}, Case{1u << 5, 1}, Case{(1u << 5) | (1u << 31), 1}, Case{1u << 31, 2},
                 Case{1u << 7, -1}, Case{0, -1}}) {
    RaycastHit hit;
    const bool hitSomething = Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, c.mask, &hit);
    ASSERT_EQ(hitSomething, c.hitIndex >= 0) << std::hex << c.mask;
    if (hitSomething) {
      EXPECT_EQ(hit.collider.get(), row[static_cast<std::size_t>(c.hitIndex)]) << std::hex << c.mask;
    }
  }
}

TEST_F(PhysicsQueryTest, TriggersAreIgnoredUnlessAskedFor) {
  // The zone ends at x = 2.5, in front of the first box, so it is the nearest hit as soon as
  // triggers count.
  BoxCollider* zone = staticBox("Zone", {2, 0, 0});
  zone->isTrigger = true;
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, kAllLayers, &hit));
  EXPECT_EQ(hit.collider.get(), row[0]);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, kAllLayers, &hit, QueryTriggers::Collide));
  EXPECT_EQ(hit.collider.get(), zone);
  EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}).size(), 3u);
  EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100, kAllLayers, QueryTriggers::Collide).size(), 4u);
}

TEST_F(PhysicsQueryTest, LinecastTestsTheSegmentBetweenTwoPoints) {
  RaycastHit hit;
  EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {4, 0, 0}));
  ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {6, 0, 0}, kAllLayers, &hit));
  EXPECT_EQ(hit.collider.get(), row[0]);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  // The segment runs from its first point to its second: from x = 12 it meets the second box at x
  // = 10.5, although the first box is nearer to the end point.
  ASSERT_TRUE(Physics::Linecast({12, 0, 0}, {0, 0, 0}, kAllLayers, &hit));
  EXPECT_EQ(hit.collider.get(), row[1]);
  EXPECT_FALSE(Physics::Linecast({4.9f, 0, 0}, {4.9f, 0, 0}));  // a point inside a box
  EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {20, 0, 0}, 1u << 4));
}

TEST_F(PhysicsQueryTest, ARayFromInsideAColliderDoesNotHitIt) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({5, 0, 0}, {1, 0, 0}, 100, kAllLayers, &hit));
  EXPECT_EQ(hit.collider.get(), row[1]);
}

TEST_F(PhysicsQueryTest, RaysHitTheRightPartOfABody) {
  Rigidbody* car = body<BoxCollider>("Car", {0, 5, 0}, true);
  // The roof's centre is at y = 5 + 2 = 7 and its top at 7.5; the car's own box below ends at y =
  // 5.5. The hit must name the collider that was struck, not just the body.
  BoxCollider* roof = collider("Roof", {0, 2, 0}, &car->node());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, 100, kAllLayers, &hit));
  EXPECT_EQ(hit.collider.get(), roof);
  EXPECT_NEAR(hit.distance, 20 - 7.5f, 1e-3f);
  // Layers are filtered by the node of the collider, not by the body's node: masking out layer 6
  // removes the roof and leaves the car. The change counts without a step.
  roof->node().layer = 6;
  ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, 100, ~(1u << 6), &hit));
  EXPECT_EQ(hit.collider.get(), car->node().getComponent<BoxCollider>());
  EXPECT_NEAR(hit.distance, 20 - 5.5f, 1e-3f);
}

TEST_F(PhysicsQueryTest, QueriesSeeCollidersAsSoonAsTheyAreEnabledAndStopSeeingThemAtOnce) {
  BoxCollider* wall = staticBox("Wall", {2, 0, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, kAllLayers, &hit));
  EXPECT_EQ(hit.collider.get(), wall);
  // Neither enabling nor disabling needs a step before a query sees it, in contrast to the moves
  // and size edits below.
  wall->setEnabled(false);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, kAllLayers, &hit));
  EXPECT_EQ(hit.collider.get(), row[0]);
  // A static collider moved by code is seen where it went after the next step.
  row[0]->transform().localPosition.y = 3;
  // The first box now spans y = 2.5 to 3.5, so a ray along y = 0 passes beneath it.
  steps(1);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, kAllLayers, &hit));
  EXPECT_EQ(hit.collider.get(), row[1]);
  // So is a size edit.
  EXPECT_FALSE(Physics::Raycast({10, 5, 3}, {0, -1, 0}, 10));
  // The box used to end at z = 0.5, out of reach of the ray at z = 3. With a depth of 7 it spans z
  // = -3.5 to 3.5, which takes in both probes, at 3 and at -3.4.
  row[1]->size = {1, 1, 7};
  steps(1);
  EXPECT_TRUE(Physics::Raycast({10, 5, 3}, {0, -1, 0}, 10));
  EXPECT_TRUE(Physics::Raycast({10, 5, -3.4f}, {0, -1, 0}, 10));
}

TEST_F(PhysicsQueryTest, BadRaysAreReportedAndHitNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    glm::vec3 origin, direction;
    float maxDistance;
  };
  for (Case c : {Case{{0, 0, 0}, {0, 0, 0}, 100}, Case{{nan, 0, 0}, {1, 0, 0}, 100}, Case{{0, 0, 0}, {1, nan, 0}, 100},
                 Case{{0, 0, 0}, {1, 0, 0}, nan}}) {
    // A new capture for each case, so that an earlier case's error cannot satisfy the check.
    LogCapture capture;
    RaycastHit hit;
    // A marker value: a rejected ray must leave the caller's hit untouched.
    hit.distance = 123;
    EXPECT_FALSE(Physics::Raycast(c.origin, c.direction, c.maxDistance, kAllLayers, &hit));
    EXPECT_EQ(hit.distance, 123);
    EXPECT_TRUE(capture.has(LogLevel::Error, "Physics::Raycast: the ray needs a finite origin"));
  }
}

// Built on EngineTest directly, so no PhysicsSystem exists and the physics components are not
// registered; its tests do both as needed.
class NoPhysicsTest : public EngineTest {};

TEST_F(NoPhysicsTest, QueriesWithoutAPhysicsSystemHitNothingAndSaySo) {
  registerPhysicsComponents();
  world.createNode("Wall")->addComponent<BoxCollider>();
  LogCapture capture;
  // The wall stands in the ray's path, so the miss comes from the absent system and not from the
  // aim.
  EXPECT_FALSE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}));
  EXPECT_TRUE(capture.has(LogLevel::Warning, "Physics::Raycast: no PhysicsSystem runs"));
}

TEST_F(NoPhysicsTest, ASystemCreatedLaterPicksUpWhatIsAlreadyEnabled) {
  registerPhysicsComponents();
  world.createNode("Wall")->addComponent<BoxCollider>();
  // Created after the wall was enabled, and no step runs before the ray, so the system must
  // collect existing colliders on construction.
  PhysicsSystem physics(world);
  EXPECT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}));
}

}  // namespace
}  // namespace engine::testing
