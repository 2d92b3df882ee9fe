// Weapon stands and the armed tiles on them, bullets, slimes and enemy spawners, with the phase
// timings designers build boards around. Cells are 1 unit; frames 0.02 s.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "games/tiles/bullet.h"
#include "games/tiles/chopping_block.h"
#include "games/tiles/enemy_spawn_point.h"
#include "games/tiles/shooter.h"
#include "games/tiles/slime.h"
#include "games/tiles/tesk_ai_controller.h"
#include "games/tiles/weapon_stand.h"
#include "tiles_fixture.h"

namespace tiles_test {
namespace {

using namespace Tesk;
using Facing = WeaponStand::Direction;

// Adds the pattern node that cells, armed tiles and spawners hang from. Derived fixtures call this
// SetUp first, since their own boards need the pattern.
class WeaponsTest : public TilesWorld {
 protected:
  void SetUp() override {
    TilesWorld::SetUp();
    pattern = world->createNode("Pattern");
  }
  float seconds() const { return static_cast<float>(world->time().time); }
  // A tile root at (x, z) with a WeaponStand and tile class T, its visual holding `standName`
  // with a child `partName`.
  template <class T>
  T* armedTile(int x, int z, const char* standName, const char* partName, std::vector<Facing> cycle) {
    // The tree below the root and the stand with its cycle are in place before T is added, so what
    // T looks for on its node is already there.
    engine::Node* root = world->createNode("Armed", pattern);
    root->transform().localPosition = {static_cast<float>(x), 0, static_cast<float>(z)};
    engine::Node* visual = world->createNode("Visual", root);
    engine::Node* standPart = world->createNode(standName, visual);
    world->createNode(partName, standPart)->transform().localPosition = {0, 0.5f, 0};
    root->addComponent<WeaponStand>()->standCycle = std::move(cycle);
    return root->addComponent<T>();
  }
  // The caller owns the template and the weapons hold a bare pointer to it, so it has to stay
  // alive while they can fire. The pool makes the copies that fly.
  std::unique_ptr<engine::Node> bulletTemplate() {
    auto shot = std::make_unique<engine::Node>("Bullet");
    // Kept inactive so that the template itself neither flies nor hits anything; a copy used by
    // hand has to be switched on.
    shot->setActive(false);
    shot->tag = "DungeonWeapon";
    auto* box = shot->addComponent<engine::BoxCollider>();
    // A trigger on a kinematic body reports what it touches without being pushed about by the
    // physics.
    box->isTrigger = true;
    box->size = glm::vec3(0.2f);
    auto* body = shot->addComponent<engine::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    shot->addComponent<Bullet>();
    return shot;
  }
  std::vector<engine::Node*> liveBullets() const {
    std::vector<engine::Node*> found;
    for (auto* flight : world->findObjectsOfType<Bullet>()) found.push_back(&flight->node());
    return found;
  }
  engine::Node* pattern = nullptr;
};

// ---- stands

struct TurnCase {
  const char* name;
  std::vector<Facing> cycle;
  bool singleDirection;
  // One entry for each RotateStand call, in degrees about the up axis; more entries than facings
  // check that the cycle wraps round.
  std::vector<float> angles;  // of the first turns
};

class StandTurnTest : public WeaponsTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(StandTurnTest, TurnsByTheFacingsOfItsCycle) {
  engine::Node* root = world->createNode("Stand");
  auto* stand = root->addComponent<WeaponStand>();
  stand->standCycle = GetParam().cycle;
  stand->rotateInSingleDirection = GetParam().singleDirection;
  // The part to turn is given by hand, because this stand is tested without a weapon tile beside
  // it.
  stand->stand = world->createNode("Part", root);
  EXPECT_FLOAT_EQ(stand->rotationTime, 0.3f);
  for (float angle : GetParam().angles) {
    stand->RotateStand();
    // The angle is settled by the call itself, before a frame has passed.
    EXPECT_FLOAT_EQ(stand->rotateByYAngle, angle);
    // RotateStand has to clear inPosition, or this would count 0 frames and miss the expected
    // time.
    const int frames = stepUntil([&] { return stand->inPosition; });
    // rotationTime is the time for a quarter turn, and longer turns take longer in proportion: 180
    // degrees takes 0.6 s and 270 takes 0.9 s, or 45 frames.
    EXPECT_NEAR(static_cast<float>(frames) * kFrame, 0.3f * std::abs(angle) / 90, kFrame + 1e-4f);
  }
}

// Clockwise the facings run FRONT, RIGHT, BACK, LEFT, each 90 degrees on. With FRONT and RIGHT
// alone, a stand may swing back by -90, or, held to a single direction, go on round by 270; the
// angles for either way add up to a full return.
INSTANTIATE_TEST_SUITE_P(
    Cycles, StandTurnTest,
    ::testing::Values(TurnCase{"LeftToFrontClockwise", {Facing::LEFT, Facing::FRONT}, true, {90}},
                      TurnCase{"FrontToBack", {Facing::FRONT, Facing::BACK}, true, {180}},
                      TurnCase{"PingPong", {Facing::FRONT, Facing::RIGHT}, false, {90, -90, 90, -90}},
                      TurnCase{"SingleDirection", {Facing::FRONT, Facing::RIGHT}, true, {90, 270, 90}},
                      TurnCase{"FullRound", {Facing::FRONT, Facing::RIGHT, Facing::BACK, Facing::LEFT}, true,
                               {90, 90, 90, 90}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(WeaponsTest, TurnEndsOnTheNewFacingAboutTheUpAxis) {
  engine::Node* root = world->createNode("Stand");
  auto* stand = root->addComponent<WeaponStand>();
  stand->standCycle = {Facing::RIGHT, Facing::LEFT};
  engine::Node* part = world->createNode("Part", root);
  stand->stand = part;
  // Puts the part at the first facing of the cycle at once, with no step. Rounding the rotated
  // axes removes the small float errors, so they can be compared exactly.
  stand->UpdateStandDirection();
  EXPECT_EQ(glm::round(part->transform().localRotation * glm::vec3(1, 0, 0)), glm::vec3(0, 0, -1));
  const glm::vec3 tiltedUp = glm::round(part->transform().localRotation * glm::vec3(0, 1, 0));
  EXPECT_EQ(tiltedUp.y, 0) << "the model lies tilted";
  stand->RotateStand();
  // 0.8 s, enough for the 0.6 s that a half turn takes.
  step(40);
  EXPECT_EQ(glm::round(part->transform().localRotation * glm::vec3(1, 0, 0)), glm::vec3(0, 0, 1));
  // A half turn about the world's up axis reverses a level vector. Had the part turned about its
  // own tilted up axis, this vector would have stayed as it was.
  EXPECT_EQ(glm::round(part->transform().localRotation * glm::vec3(0, 1, 0)), -tiltedUp) << "turned half round, still tilted";
}

// ---- shooters and bullets

struct ShotCase {
  const char* name;
  bool halfPhase;
  // Seconds from the start of the world. Shots are 2 s apart, and a half-phase shooter is 1 s
  // behind a plain one.
  std::vector<float> times;
};

class ShotTimingTest : public WeaponsTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(ShotTimingTest, SingleFacingShooterFiresOncePerPhase) {
  auto original = bulletTemplate();
  auto* shooter = armedTile<Shooter>(0, 0, "Shooter_Stand", "Shooter_Barrel", {Facing::FRONT});
  shooter->bullet = original.get();
  shooter->halfPhase = GetParam().halfPhase;
  // At the bullet's 4 units a second, 0.1 is covered in about two frames, so the bullet is back in
  // the pool for the next shot.
  shooter->bulletDistance = 0.1f;  // each shot is parked again long before the next
  std::vector<float> shots;
  step();  // the shooter starts (a half-phase one disarmed)
  // 290 frames and the starting step make 5.82 s: past the plain shooter's third shot at 5 s, but
  // short of a half-phase shot at 6 s.
  for (int frame = 0; frame < 290; ++frame) {
    const bool armed = shooter->fireBullet;
    step();
    // fireBullet is true while a shot is due and drops when it is fired, so the fall across one
    // step marks the shot.
    if (armed && !shooter->fireBullet) shots.push_back(seconds());
  }

  ASSERT_EQ(shots.size(), GetParam().times.size());
  // The one-frame pulse and the frame that resets the timer put each phase up to three frames
  // behind the one before.
  for (std::size_t i = 0; i < shots.size(); ++i)
    EXPECT_NEAR(shots[i], GetParam().times[i], 0.02f + 0.03f * GetParam().times[i]) << "shot " << i;
  EXPECT_EQ(pool->instanceCount("Bullet"), 1u) << "one pooled bullet serves every shot";
}

INSTANTIATE_TEST_SUITE_P(Phases, ShotTimingTest,
                         ::testing::Values(ShotCase{"Plain", false, {1, 3, 5}}, ShotCase{"HalfPhase", true, {2, 4}}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(WeaponsTest, ShotLeavesTheBarrelSidewaysAndFliesTwoCells) {
  auto original = bulletTemplate();
  auto* shooter = armedTile<Shooter>(0, 0, "Shooter_Stand", "Shooter_Barrel", {Facing::FRONT});
  shooter->bullet = original.get();
  // Ends on the frame that fires, so the bullet is caught at the start of its flight.
  stepUntil([&] { return !shooter->fireBullet; });
  std::vector<engine::Node*> flying = liveBullets();
  ASSERT_EQ(flying.size(), 1u);
  engine::Node* shot = flying[0];
  EXPECT_EQ(shot->parent(), &shooter->node());
  EXPECT_EQ(glm::round(shot->transform().forward()), glm::vec3(1, 0, 0)) << "the barrel's yaw + 90";
  // The shot's own node is watched, since the pool switches a bullet off and keeps it, rather than
  // destroying it.
  const int frames = stepUntil([&] { return !shot->activeSelf(); });
  // Two cells at 4 units a second is 0.5 s, or 25 frames, give or take two.
  EXPECT_NEAR(static_cast<float>(frames) * kFrame, 2.0f / 4, kFrame * 2);
  EXPECT_EQ(shot->parent(), &pool->node());
}

TEST_F(WeaponsTest, BulletStopsAtAnythingButItsShooter) {
  auto original = bulletTemplate();
  // Taken straight from the pool and not fired, with the trigger called by hand, so neither a
  // flight nor a physics step plays a part in the result.
  engine::Node* shot = pool->SpawnObject(original.get());
  shot->setActive(true);
  auto* flight = shot->getComponent<Bullet>();
  engine::Node* own = world->createNode("Barrel");
  // The tag is what spares the bullet; the untagged wall below stops it.
  own->tag = "Shooter";
  flight->OnTriggerEnter(*own->addComponent<engine::BoxCollider>());
  EXPECT_TRUE(shot->activeSelf());
  engine::Node* wall = world->createNode("Wall");
  flight->OnTriggerEnter(*wall->addComponent<engine::BoxCollider>());
  EXPECT_FALSE(shot->activeSelf());
  EXPECT_EQ(shot->parent(), &pool->node());
  EXPECT_EQ(flight->currentMoveDistance, 0);
}

// ---- chopping blocks

TEST_F(WeaponsTest, AxeChopsDownAtAThirdAndUpAtTwoThirdsOfEachPhase) {
  auto* block = armedTile<ChoppingBlock>(0, 0, "AxeStand", "AxeHandle", {Facing::FRONT});
  engine::Node* handle = block->node().findByPath("Visual/AxeStand/AxeHandle");
  std::vector<std::pair<float, bool>> swings;
  float downAt = -1;
  float fullyDownAt = -1;
  // 200 frames are 4 s, which covers two phases of 2 s.
  for (int frame = 0; frame < 200; ++frame) {
    const bool was = block->axeDown;
    step();
    // Each change of axeDown is noted with its time and its new state, so a missing or extra swing
    // shows up in the count.
    if (block->axeDown != was) swings.push_back({seconds(), block->axeDown});
    if (block->axeDown && downAt < 0) downAt = seconds();
    // The x part of the handle's forward axis is 1 when it points along +x, a quarter turn from
    // +z; above 0.9999 it is within one degree of that.
    const float yaw = (handle->transform().localRotation * glm::vec3(0, 0, 1)).x;
    // The first frame that gets there is kept; -1 stands for not seen yet, here and in downAt.
    if (downAt >= 0 && fullyDownAt < 0 && yaw > 0.9999f) fullyDownAt = seconds();
  }
  ASSERT_EQ(swings.size(), 4u);
  // A third and two thirds of 2 s are about 0.67 and 1.33. The second pair is the same with one
  // phase and one frame, 2.02 s, added.
  const float expected[] = {0.66f, 1.34f, 2.68f, 3.36f};  // the second phase starts a frame late
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(swings[i].first, expected[i], 0.03f) << "swing " << i;
    EXPECT_EQ(swings[i].second, i % 2 == 0);
  }
  // axeDown changes when the swing begins, and the blade needs 0.15 s more to arrive.
  EXPECT_NEAR(fullyDownAt - downAt, 0.15f, kFrame + 1e-4f);
}

// ---- slimes

class SlimeTest : public WeaponsTest {
 protected:
  void SetUp() override {
    WeaponsTest::SetUp();
    // Four cells in a row along +z, the way the slime faces, so there is ground from the slime to
    // the farthest place a test puts the player.
    for (int z = 0; z <= 3; ++z) addCell(*pattern, 0, z);
    original = bulletTemplate();
    player = world->createNode("Player");
    // The slime is not given this node by the fixture; the tag is its one link to the player.
    player->tag = "Player";
    enemy = addCharacter<TeskAIController>(*pattern, 0, 0, "Slime");
    enemy->activate = false;  // it stays and faces +z
    slime = enemy->node().addComponent<Slime>();
    slime->characterController = enemy;
    slime->bullet = original.get();
    // Ahead of the enemy's own box: a bullet born inside it would hit the slime itself.
    slime->barrel = world->createNode("Barrel", &enemy->node());
    // The slime's box reaches 0.3 from its centre and the bullet's 0.1 from its own, so a bullet
    // born at 0.45 starts at 0.35, clear of the box.
    slime->barrel->transform().localPosition = {0, 0, 0.45f};
  }
  int shotsIn(int frames) {
    int shots = 0;
    for (int i = 0; i < frames; ++i) {
      const float before = slime->timeToFire;
      step();
      // The timer runs down between shots and is set again by one, so a rise over a step counts as
      // a shot. This works even after the bullet has gone back to the pool.
      if (slime->timeToFire > before) ++shots;
    }
    return shots;
  }
  // Outlives the slime that points to it: TearDown drops the world before the fixture's members
  // are destroyed.
  std::unique_ptr<engine::Node> original;
  engine::Node* player = nullptr;
  TeskAIController* enemy = nullptr;
  Slime* slime = nullptr;
};

TEST_F(SlimeTest, ShootsAtAPlayerStraightAheadInRangeOncePerAttackTime) {
  // Exactly attackRange away, so the edge of the range must count as inside.
  player->transform().localPosition = {0, 0.5f, 2};
  step();
  EXPECT_FLOAT_EQ(slime->attackRange, 2);
  // 160 frames are 3.2 s, enough for the third shot and not for a fourth.
  EXPECT_EQ(shotsIn(160), 3) << "at 1, 2 and 3 s";
  EXPECT_TRUE(slime->playerInRange);
  std::vector<engine::Node*> flying = liveBullets();
  ASSERT_FALSE(flying.empty());
  EXPECT_EQ(glm::round(flying[0]->transform().forward()), glm::vec3(0, 0, 1));
}

TEST_F(SlimeTest, HoldsFireOffAxisOutOfRangeOrBehindABarrier) {
  // Half a cell to the side: near enough, but not on the line the slime fires along.
  player->transform().localPosition = {0.5f, 0.5f, 2};
  step();
  // 80 frames are 1.6 s, longer than the 1 s attack time, so a slime that was free to fire would
  // have done so.
  EXPECT_EQ(shotsIn(80), 0);
  EXPECT_FALSE(slime->playerInRange);
  player->transform().localPosition = {0, 0.5f, 3};
  EXPECT_EQ(shotsIn(80), 0);
  player->transform().localPosition = {0, 0.5f, 2};
  // Cell (0, 1) lies halfway between the slime and the player, who is back at the place where the
  // first test has him hit.
  addBarrier(*pattern, 0, 1);
  step();
  EXPECT_EQ(shotsIn(80), 0);
  EXPECT_TRUE(slime->playerInRange) << "in range, but the shot is withheld";
}

// ---- spawners

class SpawnerTest : public WeaponsTest {
 protected:
  void SetUp() override {
    WeaponsTest::SetUp();
    engine::Node* eye = world->createNode("Camera");
    eye->transform().localPosition = {0, 20, 0};
    eye->transform().setLocalEulerAngles({90, 0, 0});
    eye->addComponent<engine::Camera>();
    // A path leading from the spawner at x = 0 towards the player, so an enemy has ground to walk
    // on once it leaves the lift.
    for (int x = -3; x <= -1; ++x) addCell(*pattern, x, 0);
    engine::Node* root = world->createNode("Spawner", pattern);
    engine::Node* visual = world->createNode("Visual", root);
    engine::Node* top = world->createNode("ES_Top", visual);
    world->createNode("ES_Lights", top);
    engine::Node* lift = world->createNode("ES_Lift", top);
    // The lift is ground like a cell, with its top at the node's origin, so a character can stand
    // on it and ride up.
    lift->layer = kGroundLayer;
    auto* box = lift->addComponent<engine::BoxCollider>();
    box->size = {1, 0.2f, 1};
    box->center = {0, -0.1f, 0};
    lift->addComponent<GroundCollider>();
    // Added once the tree is complete. The test does not set spawnPointTop, so the spawner has to
    // find its parts among these nodes itself.
    spawner = root->addComponent<EnemySpawnPoint>();

    enemyTemplate = std::make_unique<engine::Node>("Walker");
    enemyTemplate->layer = kCharacterLayer;
    enemyTemplate->addComponent<engine::BoxCollider>()->size = glm::vec3(0.6f);
    auto* body = enemyTemplate->addComponent<engine::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    auto* walker = enemyTemplate->addComponent<TeskAIController>();
    walker->groundLayerMask = 1u << kGroundLayer;
    walker->barrierLayerMask = 1u << kBarrierLayer;
    // The template is active, so an enemy found inactive on the lift was held back by the spawner.
    walker->activate = true;
    walker->movementDelay = 0.2f;
    spawner->spawnEnemyTypes = {enemyTemplate.get()};

    engine::Node* player = world->createNode("Player");
    player->tag = "Player";
    // Far beyond the end of the path, so the way to the player stays along -x however far an enemy
    // walks.
    player->transform().localPosition = {-20, 0.5f, 0};
  }
  EnemySpawnPoint* spawner = nullptr;
  std::unique_ptr<engine::Node> enemyTemplate;
};

TEST_F(SpawnerTest, FirstEnemyAfterTwoSecondsRaisedOnTheLiftThenSentOff) {
  step();
  // The top starts 4 units down, lowered by the first step.
  EXPECT_EQ(spawner->spawnPointTop->transform().localPosition, glm::vec3(0, -4, 0));
  stepUntil([&] { return seconds() >= 1.9f; });
  EXPECT_TRUE(spawner->activeSpawnedEnemies.empty());
  stepUntil([&] { return !spawner->activeSpawnedEnemies.empty(); });
  EXPECT_NEAR(seconds(), 2.0f, 0.05f);
  TeskAIController* first = spawner->activeSpawnedEnemies[0].get();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->activate) << "it waits for the top of the lift";
  EXPECT_EQ(first->mySpawnPoint.get(), spawner);
  // The limit of 100 frames keeps a lift that does not rise from hanging the test; the check of
  // spawnTopUp afterwards tells arrival from running out of frames.
  const int rise = stepUntil([&] { return spawner->spawnTopUp; }, 100);
  EXPECT_NEAR(static_cast<float>(rise) * kFrame, 1.0f, 2 * kFrame);
  EXPECT_TRUE(spawner->spawnTopUp);
  EXPECT_TRUE(first->activate);
  // With the lift's top back at y = 0, the character's centre is at playerYOffset, 0.5.
  EXPECT_NEAR(first->transform().position().y, 0.5f, 1e-3f) << "standing on the raised lift";
  // The lift goes down again after the enemy has left it, so by then the enemy must have moved at
  // least 0.4 from the centre.
  stepUntil([&] { return !spawner->spawnTopUp; }, 200);
  EXPECT_LT(first->transform().position().x, -0.4f) << "it stepped off towards the player";
  stepUntil([&] { return !spawner->spawning; }, 100);
  EXPECT_EQ(spawner->spawnPointTop->transform().localPosition, glm::vec3(0, -4, 0));
}

TEST_F(SpawnerTest, NeverMoreThanTwoLiveAndADeathFreesAPlace) {
  std::size_t most = 0;
  // 20 s, time for far more than two enemies if nothing held the spawner back; the highest count
  // is kept, so a brief third enemy would show.
  for (int frame = 0; frame < 1000; ++frame) {
    step();
    most = std::max(most, spawner->activeSpawnedEnemies.size());
  }
  EXPECT_EQ(most, 2u);
  ASSERT_EQ(spawner->activeSpawnedEnemies.size(), 2u);
  world->destroy(&spawner->activeSpawnedEnemies[0]->node());
  // The list drops a destroyed enemy within one step; the replacement comes later, after the
  // spawner's wait and rise.
  step();
  EXPECT_EQ(spawner->activeSpawnedEnemies.size(), 1u);
  stepUntil([&] { return spawner->activeSpawnedEnemies.size() == 2; }, 400);
  EXPECT_EQ(spawner->activeSpawnedEnemies.size(), 2u);
}

TEST_F(SpawnerTest, SpawnerWithNothingToSpawnSaysSoOnce) {
  spawner->spawnEnemyTypes.clear();
  engine::LogCapture capture;
  // 8 s, four times the wait before a first enemy, so an error repeated at each attempt would be
  // counted more than once.
  step(400);
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "has no spawnEnemyTypes"), 1);
  EXPECT_TRUE(spawner->activeSpawnedEnemies.empty());
}

}  // namespace
}  // namespace tiles_test
