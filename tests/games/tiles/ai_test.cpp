// Enemy decisions: target points by type, the neighbour choice with its tie order and its
// refusals, never straight back, the decision delay, and no player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/random.h"
#include "games/tiles/tesk_ai_controller.h"
#include "tiles_fixture.h"

namespace tiles_test {
namespace {

using Tesk::TargetType;
using Tesk::TeskAIController;

// Each test lays its own cells under the pattern node. The base SetUp has to run first because it
// provides the world in which that node is created.
class AiTest : public TilesWorld {
 protected:
  void SetUp() override {
    TilesWorld::SetUp();
    pattern = world->createNode("Pattern");
  }
  // Both ends are included: -1 to 1 gives nine cells around the origin, and 0 to 0 gives a single
  // one.
  void addBoard(int from, int to) {
    for (int x = from; x <= to; ++x)
      for (int z = from; z <= to; ++z) addCell(*pattern, x, z);
  }
  // This is a bare node with the Player tag and no controller, so the target moves only when a
  // test moves it.
  engine::Node* addPlayerNode(glm::vec3 at) {
    engine::Node* player = world->createNode("Player");
    player->tag = "Player";
    player->transform().localPosition = at;
    return player;
  }
  TeskAIController* addEnemy(int x, int z) {
    auto* enemy = addCharacter<TeskAIController>(*pattern, x, z, "Enemy");
    enemy->activate = true;
    return enemy;
  }
  // The lookup depends on the tile's name, such as "Tile0_1" for x 0 and z 1. It gives null when
  // the pattern has no such tile, so a test that uses the result directly must have added the cell
  // first.
  Tesk::GroundCollider* marker(int x, int z) {
    engine::Node* tile = pattern->findChild("Tile" + std::to_string(x) + "_" + std::to_string(z));
    return tile ? tile->getComponentInChildren<Tesk::GroundCollider>() : nullptr;
  }
  engine::Node* pattern = nullptr;
};

struct ChoiceCase {
  const char* name;
  glm::vec3 target;
  // {0, 0} means there was no earlier step, so no neighbour is ruled out as straight back.
  glm::ivec2 lastStep;  // the stored direction
  glm::ivec2 expected;
};

class ChoiceTest : public AiTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChoiceTest, ClosestFreeNeighbourWinsAndTiesGoInOrder) {
  const ChoiceCase& c = GetParam();
  addBoard(-1, 1);
  auto* enemy = addEnemy(0, 0);
  // The enemy starts in this frame and, having no player, stays where it is. The fields are
  // written only afterwards, so starting up cannot overwrite them.
  step();
  enemy->targetPosition = c.target;
  // horizontal and vertical are input and output at once: GetMovementDirection reads the last step
  // from them, then replaces it with its choice.
  enemy->horizontal = c.lastStep.x;
  enemy->vertical = c.lastStep.y;
  enemy->GetMovementDirection();
  EXPECT_EQ(glm::ivec2(enemy->horizontal, enemy->vertical), c.expected);
}

// Together the tie cases fix the order -x, -z, +z, +x. A target at (-3, -3) gives -x over -z, and
// (3, 3) gives +z over +x. After a step right, with the target at -5 on x, going back is barred
// and -z wins over the equally distant +z.
INSTANTIATE_TEST_SUITE_P(
    Neighbours, ChoiceTest,
    ::testing::Values(ChoiceCase{"TowardsPlusX", {5, 0.5f, 0}, {0, 0}, {1, 0}},
                      ChoiceCase{"TowardsMinusZ", {0, 0.5f, -5}, {0, 0}, {0, -1}},
                      ChoiceCase{"DiagonalTieTakesTheEarlierCandidate", {-3, 0.5f, -3}, {0, 0}, {-1, 0}},
                      ChoiceCase{"DiagonalTiePlusPlus", {3, 0.5f, 3}, {0, 0}, {0, 1}},
                      ChoiceCase{"TargetOnTheEnemyTakesTheFirst", {0, 0.5f, 0}, {0, 0}, {-1, 0}},
                      ChoiceCase{"NeverStraightBackAfterStepRight", {-5, 0.5f, 0}, {1, 0}, {0, -1}},
                      ChoiceCase{"NeverStraightBackAfterStepUp", {0, 0.5f, -5}, {0, 1}, {-1, 0}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(AiTest, WallsReservedCellsHolesAndPlatformsAreRefused) {
  addCell(*pattern, 0, 0);
  addCell(*pattern, 1, 0);
  addBarrier(*pattern, 1, 0);
  addCell(*pattern, 0, 1);
  addCell(*pattern, -1, 0, "MovingPlatform");
  // (0, -1) is a hole.
  auto* enemy = addEnemy(0, 0);
  step();
  marker(0, 1)->occupied = true;
  // The target lies beyond the walled cell, so the nearest neighbour is one that must be refused,
  // not merely passed over.
  enemy->targetPosition = {5, 0.5f, 0};
  enemy->GetMovementDirection();
  EXPECT_EQ(glm::ivec2(enemy->horizontal, enemy->vertical), glm::ivec2(0, 0));
  // Only the reservation is lifted. The enemy then takes (0, 1) although it does not lead towards
  // the target, which shows that the other three sides are still refused.
  marker(0, 1)->occupied = false;
  enemy->GetMovementDirection();
  EXPECT_EQ(glm::ivec2(enemy->horizontal, enemy->vertical), glm::ivec2(0, 1));
}

TEST_F(AiTest, OnlyNeighbourBehindWaitsOneDecisionThenTurnsBack) {
  for (int x = 0; x <= 2; ++x) addCell(*pattern, x, 0);
  addPlayerNode({-9, 0.5f, 0});
  auto* enemy = addEnemy(2, 0);
  enemy->horizontal = 1;  // as if it had just stepped right into the dead end
  // With no delay the next decision falls in the very next frame, so the two decisions can be
  // checked one frame apart.
  enemy->movementDelay = 0;
  step();  // starts and decides in the same frame
  EXPECT_TRUE(enemy->idle) << "the one free cell lies straight back";
  // The refusal also clears the stored direction. The second decision therefore has no way back to
  // rule out, and the same cell becomes allowed.
  EXPECT_EQ(glm::ivec2(enemy->horizontal, enemy->vertical), glm::ivec2(0, 0));
  step();
  EXPECT_FALSE(enemy->idle);
  EXPECT_EQ(enemy->horizontal, -1);
}

TEST_F(AiTest, DecidesAtOnceThenWaitsTheDelayAfterEachStep) {
  for (int x = -6; x <= 0; ++x) addCell(*pattern, x, 0);
  addPlayerNode({-9, 0.5f, 0});
  auto* enemy = addEnemy(0, 0);
  std::vector<int> startFrames;
  // Starting from true lets a step that begins in frame 0 count as a start.
  bool wasIdle = true;
  for (int frame = 0; frame < 150; ++frame) {
    step();
    if (wasIdle && !enemy->idle) startFrames.push_back(frame);
    wasIdle = enemy->idle;
  }
  // The two entries are indexed below, so the test must stop here if fewer than two steps began.
  ASSERT_GE(startFrames.size(), 2u);
  EXPECT_EQ(startFrames[0], 0) << "the first decision is due at once";
  // A step of 0.4 s, then 0.8 s of waiting: 1.2 s between starts, to within two frames.
  const float gap = static_cast<float>(startFrames[1] - startFrames[0]) * kFrame;
  EXPECT_GE(gap, 1.2f - 1e-4f);
  EXPECT_LE(gap, 1.2f + 2 * kFrame + 1e-4f);
}

TEST_F(AiTest, WithoutAPlayerTheEnemyStaysIdle) {
  // Every neighbour is free, so staying idle can only come from having no player to go for.
  addBoard(-1, 1);
  auto* enemy = addEnemy(0, 0);
  step(60);
  EXPECT_TRUE(enemy->idle);
  EXPECT_EQ(enemy->transform().position(), glm::vec3(0, 0.5f, 0));
}

TEST_F(AiTest, TargetPointsByType) {
  addBoard(0, 0);
  engine::Node* player = addPlayerNode({3, 0.5f, 2});
  // A yaw of 90 degrees turns forward from +z to +x. Type2 aims four units along that direction,
  // so x becomes 3 + 4 = 7 while z stays 2.
  player->transform().setLocalEulerAngles({0, 90, 0});  // facing +x
  auto* enemy = addEnemy(0, 0);
  step();
  enemy->targetType = TargetType::Type1;
  EXPECT_EQ(enemy->GetTargetTile(), glm::vec3(3, 0.5f, 2));
  enemy->targetType = TargetType::Type2;
  const glm::vec3 ahead = enemy->GetTargetTile();
  EXPECT_NEAR(ahead.x, 7, 1e-4f);
  EXPECT_NEAR(ahead.z, 2, 1e-4f);
}

TEST_F(AiTest, Type3ClosesInFromAfarAndRoamsAroundThePlayerNearby) {
  addBoard(0, 0);
  engine::Node* player = addPlayerNode({20, 0.5f, 20});
  auto* enemy = addEnemy(0, 0);
  enemy->targetType = TargetType::Type3;
  step();
  EXPECT_EQ(enemy->GetTargetTile(), glm::vec3(20, 0.5f, 20)) << "more than eight cells away on both axes";

  // The x distance is still 20 but z is down to 5. One axis within eight is enough to switch from
  // heading for the player to roaming.
  player->transform().localPosition = {20, 0.5f, 5};  // within eight cells on z only
  // The fixed seed makes the two draws the same in every run, so the check that they differ cannot
  // fail by chance.
  engine::Random::shared().seed(7);
  const glm::vec3 first = enemy->GetTargetTile();
  const glm::vec3 second = enemy->GetTargetTile();
  EXPECT_NE(first, second) << "a fresh point each decision";
  for (const glm::vec3& p : {first, second}) {
    // The offset is measured from the player and not from the enemy: each point must lie within 8
    // of (20, 5) on the ground plane.
    const glm::vec2 off(p.x - 20, p.z - 5);
    EXPECT_LE(glm::length(off), 8 + 1e-4f);
    EXPECT_EQ(p.y, 0.5f);
  }
}

}  // namespace
}  // namespace tiles_test
