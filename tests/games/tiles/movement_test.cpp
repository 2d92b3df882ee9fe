// Character movement on the grid: step timing, cell reservation, barriers and smashing, the
// landing table, falling, damage and invincibility. Frames are 0.02 s; cells 1 unit apart.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/effects/particle_effect.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "games/tiles/tile_interfaces.h"
#include "games/tiles/timed_destroy.h"
#include "tiles_fixture.h"

namespace tiles_test {
namespace {

using Tesk::GroundCollider;
using Tesk::MovementStyle;
using Tesk::TeskCharacterController;

// Its direction (1, 0) and time 0.35 differ from the (0, 1) step and the 0.4 s used to reach it in
// the landing test, so values taken from the tile can be told from the character's own. Despite
// its name, GetMoveSpeed supplies a duration: it ends up in moveTime.
class DriveTile : public Tesk::LevelTiles, public Tesk::IDriveableTile {
 public:
  int GetHorizontal() const override { return 1; }
  int GetVertical() const override { return 0; }
  float GetMoveSpeed() const override { return 0.35f; }
};

class SwitchTile : public Tesk::LevelTiles, public Tesk::ISwitchable {
 public:
  // A count and not a flag, so that switching twice on one landing would fail the test.
  int switched = 0;
  void SwitchOn() override { ++switched; }
};

class SmashTile : public Tesk::LevelTiles, public Tesk::ISmashable {
 public:
  // Keeps the delay of each call, so a test can check both how often the tile was smashed and with
  // what value.
  std::vector<float> delays;
  void Smash(float delay) override { delays.push_back(delay); }
};

class MovementTest : public TilesWorld {
 protected:
  void SetUp() override {
    TilesWorld::SetUp();
    pattern = world->createNode("Pattern");
  }
  // Finds a cell's marker by the tile's name, such as "Tile1_0", and searches below it because the
  // marker sits on a child. Returns null if no tile has that name, so a tile built by hand under
  // another name can't be found this way.
  GroundCollider* marker(int x, int z) {
    engine::Node* tile = pattern->findChild("Tile" + std::to_string(x) + "_" + std::to_string(z));
    return tile ? tile->getComponentInChildren<GroundCollider>() : nullptr;
  }
  // Both ends are included: addRow(0, 0) lays one cell and addRow(0, 2) three.
  void addRow(int fromX, int toX, int z = 0) {
    for (int x = fromX; x <= toX; ++x) addCell(*pattern, x, z);
  }
  // Sets the input and attempts the step as a controller would. No frame is run, so checks right
  // after it see what AttemptMove did by itself.
  void move(TeskCharacterController& character, int h, int v) {
    character.horizontal = h;
    character.vertical = v;
    character.AttemptMove();
  }
  glm::vec3 at(const TeskCharacterController& character) const { return character.transform().position(); }
  // The world direction the character faces, rounded to whole units.
  glm::vec3 facing(const TeskCharacterController& character) const { return glm::round(character.transform().forward()); }

  engine::Node* pattern = nullptr;
};

TEST_F(MovementTest, FirstLandingHoldsTheCellUnderTheCharacter) {
  addRow(0, 1);
  auto* character = addCharacter(*pattern, 0, 0);
  // The character takes its cell during a frame, not on creation, so the tests run at least one
  // before moving it.
  step();
  EXPECT_TRUE(character->idle);
  EXPECT_EQ(character->parentGroundCollider.get(), marker(0, 0));
  EXPECT_TRUE(marker(0, 0)->occupied);
  // The character becomes a child of the marker's node, so it is carried along if the tile moves.
  EXPECT_EQ(character->node().parent(), &marker(0, 0)->node());
  EXPECT_FALSE(marker(1, 0)->occupied);
}

TEST_F(MovementTest, StepTakesMoveTimeAndFreesTheOldCellHalfWay) {
  addRow(0, 1);
  auto* character = addCharacter(*pattern, 0, 0);
  step();
  move(*character, 1, 0);
  EXPECT_FALSE(character->idle);
  EXPECT_TRUE(marker(1, 0)->occupied) << "the target is reserved before moving";
  // One 0.02 s frame of a 0.4 s step over 1 unit covers 0.05.
  EXPECT_NEAR(at(*character).x, 0.05f, 1e-4f) << "the first position is applied in the starting frame";

  // The starting frame counts too, so 9 frames have been travelled: 0.18 / 0.4 = 0.45, just short
  // of half way. Two more give 0.55, and the old cell is released between the two checks.
  step(8);  // 0.18 s of travel
  EXPECT_TRUE(marker(0, 0)->occupied);
  step(2);  // 0.22 s
  EXPECT_FALSE(marker(0, 0)->occupied);
  EXPECT_FALSE(character->idle);

  // 19 frames make 0.38 s, or 0.95 of the way; three more reach 0.44 s, past the end of the step.
  step(8);  // 0.38 s
  EXPECT_FALSE(character->idle);
  step(3);  // past 0.4 s
  EXPECT_TRUE(character->idle);
  // Compared exactly: the step must end on the cell's centre, with no remainder that could add up
  // over many steps.
  EXPECT_EQ(at(*character), glm::vec3(1, 0.5f, 0));
  EXPECT_EQ(character->parentGroundCollider.get(), marker(1, 0));
  EXPECT_EQ(character->prevHorizontal, 1);
  EXPECT_EQ(facing(*character), glm::vec3(1, 0, 0));
}

struct StyleCase {
  MovementStyle style;
  // True if the character may end slightly past the cell's centre.
  bool overshoots;
  // True if characterBase rises during the step.
  bool hops;
};

class StepEndTest : public MovementTest, public ::testing::WithParamInterface<StyleCase> {};

// 0.45 s steps in 0.02 s frames end with t a little over 1, the case the continuous walk keeps.
TEST_P(StepEndTest, OnlyTheContinuousWalkKeepsTheOvershoot) {
  addRow(0, 1);
  auto* character = addCharacter(*pattern, 0, 0);
  character->movementStyle = GetParam().style;
  // 22 frames make 0.44 s and 23 make 0.46, so the last t is about 1.022. A moveTime that is a
  // whole number of frames would not show the overshoot clearly.
  character->moveTime = 0.45f;
  character->jumpHeight = 0.5f;
  // The hop is applied to this child's local height, which leaves the character's own position to
  // the movement along the grid.
  engine::Node* base = world->createNode("Base", &character->node());
  character->characterBase = base;
  step();
  move(*character, 1, 0);
  step(5);
  // Both sides are booleans, so one line demands a hop from the jump styles and none from the
  // walks.
  EXPECT_EQ(base->transform().localPosition.y > 0.1f, GetParam().hops);
  stepUntil([&] { return character->idle; });
  const float x = at(*character).x;
  if (GetParam().overshoots) {
    EXPECT_GT(x, 1.0f);
    // The overshoot has to stay below what one frame covers, 0.02 / 0.45 or about 0.044 units.
    EXPECT_LT(x, 1.0f + 0.02f / 0.45f);
  } else {
    EXPECT_FLOAT_EQ(x, 1.0f);
  }
  EXPECT_EQ(base->transform().localPosition, glm::vec3(0));
}

INSTANTIATE_TEST_SUITE_P(Styles, StepEndTest,
                         ::testing::Values(StyleCase{MovementStyle::DISCRETE_JUMP, false, true},
                                           StyleCase{MovementStyle::DISCRETE_WALK, false, false},
                                           StyleCase{MovementStyle::CONTINUOS_JUMP, false, true},
                                           StyleCase{MovementStyle::CONTINUOS_WALK, true, false}));

TEST_F(MovementTest, SecondCharacterIsRefusedTheReservedCell) {
  addRow(0, 2);
  auto* first = addCharacter(*pattern, 0, 0, "First");
  auto* second = addCharacter(*pattern, 2, 0, "Second");
  step();
  // Both characters want the middle cell. The first call reserves it at once, so the second is
  // refused within the same frame, before either has arrived.
  move(*first, 1, 0);
  move(*second, -1, 0);
  EXPECT_TRUE(second->idle);
  // A refused step clears the input and the target, so nothing is left over to be tried again.
  EXPECT_EQ(second->horizontal, 0);
  EXPECT_EQ(second->targetGroundCollider.get(), nullptr);
  EXPECT_EQ(facing(*second), glm::vec3(-1, 0, 0)) << "it still faces the refused step";
  stepUntil([&] { return first->idle; });
  EXPECT_EQ(at(*first), glm::vec3(1, 0.5f, 0));
  EXPECT_EQ(at(*second), glm::vec3(2, 0.5f, 0));
  EXPECT_EQ(second->node().parent(), &marker(2, 0)->node());
}

TEST_F(MovementTest, BarrierRefusesTheStep) {
  addRow(0, 1);
  addBarrier(*pattern, 1, 0);
  auto* character = addCharacter(*pattern, 0, 0);
  step(2);
  move(*character, 1, 0);
  EXPECT_TRUE(character->idle);
  // The barrier has to be noticed before the cell is reserved; otherwise a refused step would
  // leave the cell blocked for others.
  EXPECT_FALSE(marker(1, 0)->occupied);
  // 0.6 s is longer than a whole step, so a move that started late would show up here.
  step(30);
  EXPECT_EQ(at(*character), glm::vec3(0, 0.5f, 0));
}

TEST_F(MovementTest, SmashHopsTowardsThePotAndBackInHalfAStep) {
  addRow(0, 0);
  engine::Node* potRoot = world->createNode("Pot", pattern);
  potRoot->transform().localPosition = {1, 0, 0};
  // The smashable component is on the root while the collider that is hit sits two levels below,
  // so the character has to search upwards from the collider.
  auto* pot = potRoot->addComponent<SmashTile>();
  engine::Node* visual = world->createNode("Visual", potRoot);
  engine::Node* jar = addBarrier(*pattern, 1, 0, "Smashable");
  // The local position is set after the change of parent because it is relative to the new one:
  // with the pot's root at x = 1, the jar stands at (1, 0.5, 0).
  jar->setParent(visual, false);
  jar->transform().localPosition = {0, 0.5f, 0};

  auto* character = addCharacter(*pattern, 0, 0);
  character->canSmash = true;
  character->jumpHeight = 0.4f;
  character->characterBase = world->createNode("Base", &character->node());
  step(2);
  move(*character, 1, 0);
  // An ASSERT, since the next line reads the first delay. One entry also means the pot is smashed
  // once per attempt, within the call itself.
  ASSERT_EQ(pot->delays.size(), 1u);
  EXPECT_FLOAT_EQ(pot->delays[0], 0.175f);
  EXPECT_FALSE(character->idle);
  // The input is cleared while the hop is still running, so it does not turn into another attempt
  // afterwards.
  EXPECT_EQ(character->horizontal, 0);

  float farthest = 0;
  // The condition also samples the position after each frame, because the turning point is passed
  // between start and end and can't be read afterwards.
  const int frames = stepUntil([&] {
    farthest = std::max(farthest, at(*character).x);
    return character->idle;
  });
  EXPECT_GE(frames, 9);
  EXPECT_LE(frames, 11) << "about 0.2 s";
  // The character goes out about half a cell and comes back: it must get beyond 0.4 but not past
  // 0.5, then end exactly where it began.
  EXPECT_GT(farthest, 0.4f);
  EXPECT_LE(farthest, 0.5f);
  EXPECT_EQ(at(*character), glm::vec3(0, 0.5f, 0));
  EXPECT_EQ(facing(*character), glm::vec3(1, 0, 0));
  // The character never gives up its own cell during the hop, so no other can take it before the
  // return.
  EXPECT_TRUE(marker(0, 0)->occupied);
}

TEST_F(MovementTest, SmashableWithoutCanSmashIsAPlainBarrier) {
  addRow(0, 1);
  addBarrier(*pattern, 1, 0, "Smashable");
  auto* character = addCharacter(*pattern, 0, 0);
  step(2);
  move(*character, 1, 0);
  EXPECT_TRUE(character->idle);
}

// ---- landing table

struct LandingCase {
  // Also picks the tile's class in the test and names the instance.
  const char* tag;
  // The input expected after the landing. The step arrives with (0, 1), so that pair means the
  // input was left alone.
  int horizontal;
  int vertical;
  bool skipTurn;
  bool onMovingPlatform;
  bool onSlidingGround;
  // The step time in seconds expected after the landing, 0.4 unless the tile supplies another.
  float moveTime;
  int switched;
};

class LandingTest : public MovementTest, public ::testing::WithParamInterface<LandingCase> {};

// Every case steps (0, +1) from (0, 0) onto (0, 1), whose marker carries the case's tag.
TEST_P(LandingTest, TheLandingCellsTagDecidesWhatComesNext) {
  const LandingCase& c = GetParam();
  addCell(*pattern, 0, 0);
  engine::Node* root = world->createNode("Tile0_1", pattern);
  root->transform().localPosition = {0, 0, 1};
  // Two of the tags need a tile that implements the matching interface; the others get the plain
  // base. The branches meet in a base pointer, which is why the button is recovered with
  // dynamic_cast below.
  Tesk::LevelTiles* tile = std::string(c.tag) == "SlidingPlatform" ? root->addComponent<DriveTile>()
                           : std::string(c.tag) == "ButtonTile"    ? root->addComponent<SwitchTile>()
                                                                   : root->addComponent<Tesk::LevelTiles>();
  engine::Node* visual = world->createNode("Visual", root);
  engine::Node* ground = world->createNode("Ground", visual);
  ground->tag = c.tag;
  ground->layer = kGroundLayer;
  auto* box = ground->addComponent<engine::BoxCollider>();
  box->size = {1, 0.2f, 1};
  // The box is 0.2 thick and centred at -0.1, so its top face lies at height 0.
  box->center = {0, -0.1f, 0};
  ground->addComponent<GroundCollider>();
  // Called last, when the ground child, its collider and its marker are all in place.
  tile->Initialize();

  auto* character = addCharacter(*pattern, 0, 0);
  step();
  move(*character, 0, 1);
  stepUntil([&] { return character->idle; });
  EXPECT_EQ(character->horizontal, c.horizontal);
  EXPECT_EQ(character->vertical, c.vertical);
  EXPECT_EQ(character->skipTurn, c.skipTurn);
  EXPECT_EQ(character->onMovingPlatform, c.onMovingPlatform);
  EXPECT_EQ(character->onSlidingGround, c.onSlidingGround);
  EXPECT_FLOAT_EQ(character->moveTime, c.moveTime);
  auto* button = dynamic_cast<SwitchTile*>(tile);
  // For tiles that are not a button the cast gives null and the count is taken as 0, so one check
  // serves the whole table.
  EXPECT_EQ(button ? button->switched : 0, c.switched);
  EXPECT_EQ(character->parentGroundCollider.get(), ground->getComponent<GroundCollider>());
}

// ChangeDirection turns (0, 1) into (0, -1), SlidingPlatform replaces it with the tile's (1, 0)
// and its 0.35 s, and both set skipTurn. MovingPlatform clears the input. Goal expects the same
// result as Untagged.
INSTANTIATE_TEST_SUITE_P(Tags, LandingTest,
                         ::testing::Values(LandingCase{"Untagged", 0, 1, false, false, false, 0.4f, 0},
                                           LandingCase{"MovingPlatform", 0, 0, false, true, false, 0.4f, 0},
                                           LandingCase{"ChangeDirection", 0, -1, true, false, false, 0.4f, 0},
                                           LandingCase{"SlidingPlatform", 1, 0, true, false, true, 0.35f, 0},
                                           LandingCase{"ButtonTile", 0, 1, false, false, false, 0.4f, 1},
                                           LandingCase{"Goal", 0, 1, false, false, false, 0.4f, 0}),
                         [](const auto& test) { return std::string(test.param.tag); });

TEST_F(MovementTest, SlidingStepUsesTheTilesTimeOnceThenTheCharactersOwn) {
  addCell(*pattern, 0, 0);
  engine::Node* root = world->createNode("Slide", pattern);
  root->transform().localPosition = {1, 0, 0};
  auto* slide = root->addComponent<DriveTile>();
  engine::Node* ground = world->createNode("Ground", world->createNode("Visual", root));
  ground->tag = "SlidingPlatform";
  ground->layer = kGroundLayer;
  ground->addComponent<engine::BoxCollider>()->size = {1, 0.2f, 1};
  ground->addComponent<GroundCollider>();
  slide->Initialize();
  addCell(*pattern, 2, 0);

  auto* character = addCharacter(*pattern, 0, 0);
  step();
  move(*character, 1, 0);
  stepUntil([&] { return character->idle; });
  ASSERT_TRUE(character->onSlidingGround);
  // No input is set here: the landing has already stored the tile's direction (1, 0), which takes
  // the character on to x = 2.
  character->AttemptMove();  // the forced step, as a controller would make it
  const int frames = stepUntil([&] { return character->idle; });
  // 0.35 s is 17.5 frames, so the step can't end exactly on time. The tolerance is one frame and a
  // little for rounding, which admits 17 or 18 frames.
  EXPECT_NEAR(static_cast<float>(frames) * kFrame, 0.35f, 0.021f);
  EXPECT_EQ(at(*character), glm::vec3(2, 0.5f, 0));
  // The tile's 0.35 s applies to the forced step alone; after it the character's own time is back.
  EXPECT_FLOAT_EQ(character->moveTime, 0.4f);
  EXPECT_FALSE(marker(0, 0)->occupied);
  EXPECT_FALSE(ground->getComponent<GroundCollider>()->occupied);
}

TEST_F(MovementTest, SteppingOffTheBoardFallsAndDies) {
  addRow(0, 0);
  auto* character = addCharacter(*pattern, 0, 0);
  character->fallSpeed = 50;
  step();
  move(*character, 1, 0);
  // Unlike a barrier, an empty cell does not refuse the step: the character sets off with no
  // target and falls once it is there.
  EXPECT_FALSE(character->idle) << "a step into nothing is allowed";
  EXPECT_EQ(character->targetGroundCollider.get(), nullptr);
  stepUntil([&] { return at(*character).y < 0; });
  EXPECT_FALSE(character->idle);
  // Taken while the character still exists. After the fall the raw pointer must not be used, so
  // the checks below go through this reference and the marker.
  engine::Ref<engine::Node> body = &character->node();
  // 70 frames are 1.4 s, which leaves a margin over the 1 s that the fall takes.
  step(70);  // 50 units at 50 per second
  EXPECT_FALSE(body);
  EXPECT_FALSE(marker(0, 0)->occupied);
}

// ---- damage

class DamageTest : public MovementTest {
 protected:
  // Builds a trigger box with the given tag. The tests that hand it straight to OnTriggerEnter
  // check the damage rules without relying on the physics step. The node owns the box.
  engine::Collider& weapon(const char* tag = "DungeonWeapon") {
    engine::Node* node = world->createNode(std::string("Weapon") + tag);
    node->tag = tag;
    auto* box = node->addComponent<engine::BoxCollider>();
    box->isTrigger = true;
    return *box;
  }
};

TEST_F(DamageTest, OneLifeDiesOnTheFirstWeaponHitWithTheEffectAtHeightTwo) {
  addRow(0, 0);
  auto* character = addCharacter(*pattern, 0, 0);
  auto effect = std::make_unique<engine::Node>("DeathEffect");
  effect->addComponent<engine::ParticleEffect>()->startLifetime = 0.3f;
  // Deliberately far longer than the particle lifetime: if the shown effect kept 5 s, it would
  // still be there at the end of the test.
  effect->addComponent<Tesk::TimedDestroy>()->delay = 5;
  // A raw pointer to a template outside the world; the test keeps ownership, so the template has
  // to outlive the character's death.
  character->deathPE = effect.get();
  step();
  engine::Ref<engine::Node> body = &character->node();
  character->OnTriggerEnter(weapon());
  step();
  EXPECT_FALSE(body);
  EXPECT_FALSE(marker(0, 0)->occupied);
  // The template was never put in the world, so a node found by this name is the one created at
  // the character's death.
  engine::Node* shown = world->find("DeathEffect");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->transform().position(), glm::vec3(0, 2, 0));
  EXPECT_FLOAT_EQ(shown->getComponent<Tesk::TimedDestroy>()->delay, 0.3f) << "the effect's particle lifetime";
  engine::Ref<engine::Node> shownRef = shown;
  // 0.3 s is 15 frames, so 16 are enough for the shown effect to remove itself.
  step(16);
  EXPECT_FALSE(shownRef);
}

TEST_F(DamageTest, OnlyWeaponsHurtAndInvincibilityCoversTheWindow) {
  addRow(0, 0);
  auto* character = addCharacter(*pattern, 0, 0);
  character->lives = 3;
  step();
  character->OnTriggerEnter(weapon("Untagged"));
  EXPECT_EQ(character->lives, 3);

  engine::Collider& axe = weapon();
  character->OnTriggerEnter(axe);
  EXPECT_EQ(character->lives, 2);
  EXPECT_TRUE(character->invincible);
  step(50);  // 1.0 s
  character->OnTriggerEnter(axe);
  EXPECT_EQ(character->lives, 2) << "two hits within 1.5 s cost one life";
  // Counted from the first hit, 80 frames make 1.6 s. The hit ignored at 1.0 s must not restart
  // the window, or the character would stay invincible until 2.5 s.
  step(30);  // 1.6 s
  EXPECT_FALSE(character->invincible);
  character->OnTriggerEnter(axe);
  EXPECT_EQ(character->lives, 1);
}

TEST_F(DamageTest, RealTriggerOverlapHitsTheCharacter) {
  addRow(0, 0);
  auto* character = addCharacter(*pattern, 0, 0);
  character->lives = 2;
  step();
  engine::Collider& spikes = weapon();
  // Moved to the character's height so that the colliders overlap; here the physics step has to
  // deliver the hit.
  spikes.node().transform().setPosition({0, 0.5f, 0});
  step(3);
  // Three frames of overlap cost one life, not three.
  EXPECT_EQ(character->lives, 1);
  EXPECT_TRUE(character->invincible);
}

TEST_F(DamageTest, BlinkShowsWhiteThenTheOwnMaterialUntilInvincibilityEnds) {
  addRow(0, 0);
  auto* character = addCharacter(*pattern, 0, 0);
  character->lives = 3;
  character->flashWhiteOnDamage = true;
  // Shorter than in the other damage tests, so the blinking runs out within the frames stepped
  // below.
  character->invincibleTime = 0.5f;
  auto* part = world->createNode("Body", &character->node())->addComponent<engine::MeshRenderer>();
  part->material.color = engine::Color{1, 0, 0, 1};
  auto white = std::make_shared<engine::Material>();
  white->color = engine::Color{1, 1, 1, 1};
  character->whiteMaterial = white;
  character->meshParts = {part};
  step();

  character->OnTriggerEnter(weapon());
  // The swap happens within the hit itself, before a frame has run. The comparison is of pointers:
  // the part has to use this very material, not one that is equally white.
  EXPECT_EQ(part->sharedMaterial, white);
  step(7);  // 0.14 s: past the white phase
  EXPECT_EQ(part->drawnMaterial().color, (engine::Color{1, 0, 0, 1}));
  step(14);  // 0.42 s: the second white phase (each wait starts when the last one ended)
  EXPECT_EQ(part->sharedMaterial, white);
  // Brings the total to 61 frames, or 1.22 s, well past the 0.5 s of invincibility. The blinking
  // must end with the part's own material in place, whichever phase was showing when time ran out.
  step(40);
  EXPECT_FALSE(character->invincible);
  EXPECT_FALSE(part->materialSwapped());
  EXPECT_EQ(part->drawnMaterial().color, (engine::Color{1, 0, 0, 1}));
}

}  // namespace
}  // namespace tiles_test
