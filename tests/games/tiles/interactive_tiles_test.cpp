// Interactive tiles: buttons and doors, spikes, fire, moving platforms, sliding floors, pots and
// coins, with the timings and edge cases their designers rely on. Cells are 1 unit; frames 0.02 s.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/effects/particle_effect.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "games/tiles/button_tile.h"
#include "games/tiles/door.h"
#include "games/tiles/fire_tile.h"
#include "games/tiles/moving_platform.h"
#include "games/tiles/pot.h"
#include "games/tiles/sliding_ground.h"
#include "games/tiles/spikes.h"
#include "games/tiles/tesk_manager.h"
#include "games/tiles/tesk_player_controller.h"
#include "games/tiles/timed_destroy.h"
#include "tiles_fixture.h"

namespace tiles_test {
namespace {

using namespace Tesk;

// Builds small boards out of bare tiles, runs them frame by frame and checks positions, flags and
// events. makeTile makes a root with a visual child and a ground marker in it, and the test hangs
// named parts on that visual before the first step, when the tile looks for them. Players are
// moved without input: a test sets `horizontal`, calls AttemptMove and steps until the player is
// idle, and the landing triggers the tile. CountingSwitch takes the place of a door and counts its
// SwitchOn calls. PotTest adds a manager whose events are recorded in lists.
class CountingSwitch : public LevelTiles, public ISwitchable {
 public:
  int switched = 0;
  void SwitchOn() override { ++switched; }
};

class TilesTest : public TilesWorld {
 protected:
  void SetUp() override {
    TilesWorld::SetUp();
    pattern = world->createNode("Pattern");
    // A TeskPlayerController works out its screen directions from a camera at its Start, so even
    // these tests without swipes provide one.
    engine::Node* eye = world->createNode("Camera");
    eye->transform().localPosition = {0, 20, 0};
    eye->transform().setLocalEulerAngles({90, 0, 0});
    eye->addComponent<engine::Camera>();
  }
  // A tile root of class T at cell (x, z) whose visual holds a ground marker tagged `tag`; the
  // test adds parts to visual(tile) before the first step (the tile initialises at its Start).
  template <class T>
  T* makeTile(int x, int z, const std::string& tag = "Untagged") {
    engine::Node* root = world->createNode("Tile" + std::to_string(x) + "_" + std::to_string(z), pattern);
    root->transform().localPosition = {static_cast<float>(x), 0, static_cast<float>(z)};
    engine::Node* visual = world->createNode("Visual", root);
    // The marker is the visual's first child, and tests that move it into a part fetch it as
    // child(0). Parts must therefore be added after it.
    addMarker(*visual, tag);
    return root->addComponent<T>();
  }
  engine::Node* addMarker(engine::Node& parent, const std::string& tag) {
    engine::Node* ground = world->createNode("Ground", &parent);
    ground->tag = tag;
    ground->layer = kGroundLayer;
    auto* box = ground->addComponent<engine::BoxCollider>();
    box->size = {1, 0.2f, 1};
    // A box 0.2 high centred at -0.1 has its top face at y = 0, the level on which characters
    // stand.
    box->center = {0, -0.1f, 0};
    ground->addComponent<GroundCollider>();
    return ground;
  }
  // Relies on the visual being the first child of the tile's root, as makeTile creates it.
  static engine::Node& visual(LevelTiles& tile) { return *tile.node().child(0); }
  engine::Node* part(LevelTiles& tile, const std::string& name) { return world->createNode(name, &visual(tile)); }
  // Unlike a step-by-step setup this does not run a frame, so a test can go on changing tiles and
  // player before their Start.
  TeskPlayerController* addPlayer(int x, int z) {
    auto* player = addCharacter<TeskPlayerController>(*pattern, x, z, "Player");
    player->node().tag = "Player";
    player->activate = true;
    return player;
  }
  void stepSeconds(float seconds) { step(static_cast<int>(seconds / kFrame + 0.5f)); }

  engine::Node* pattern = nullptr;
};

// ---- buttons and doors

TEST_F(TilesTest, ButtonLightsOnceAndSwitchesItsTilesInOrderOnlyOnce) {
  addCell(*pattern, 0, 0);
  auto* button = makeTile<ButtonTile>(1, 0);
  engine::Node* knob = part(*button, "Button");
  visual(*button).child(0)->setParent(knob);  // the marker sits in the button part
  // The landing player recognises a button by the tag of the ground it stands on. The path also
  // confirms that the marker now sits under the knob.
  visual(*button).findByPath("Button/Ground")->tag = "ButtonTile";
  auto* renderer = knob->addComponent<engine::MeshRenderer>();
  button->onMaterial = std::make_shared<engine::Material>();
  button->offMaterial = std::make_shared<engine::Material>();
  auto* first = makeTile<CountingSwitch>(3, 3);
  auto* second = makeTile<CountingSwitch>(4, 4);
  button->switchConnectedTiles = {first, second};
  auto* player = addPlayer(0, 0);
  step();
  EXPECT_EQ(button->myGroundCollider.get(), knob->getComponentInChildren<GroundCollider>());

  // Walks the player from (0, 0) to (1, 0); the button is switched by the landing and not by a
  // call from the test.
  player->horizontal = 1;
  player->AttemptMove();
  stepUntil([&] { return player->idle; });
  EXPECT_TRUE(button->switchedOn);
  EXPECT_EQ(renderer->sharedMaterial, button->onMaterial);
  EXPECT_EQ(first->switched, 1);
  EXPECT_EQ(second->switched, 1);

  button->SwitchOn();  // a second landing
  EXPECT_EQ(first->switched, 1);

  // Disabling the tile puts back the flag and the off material, so a reused tile starts unpressed.
  // The next SwitchOn then passes the signal on again, and the count goes from 1 to 2.
  button->node().setActive(false);
  EXPECT_FALSE(button->switchedOn);
  EXPECT_EQ(renderer->sharedMaterial, button->offMaterial);
  button->node().setActive(true);
  button->SwitchOn();
  EXPECT_EQ(first->switched, 2) << "a button works once per enabling";
}

// Without a child named "Button" the tile has nothing to light, and SwitchOn neither sets the flag
// nor reaches the connected tiles.
TEST_F(TilesTest, ButtonWithoutItsPartCannotBeSwitched) {
  auto* button = makeTile<ButtonTile>(0, 0);
  auto* door = makeTile<CountingSwitch>(1, 0);
  button->switchConnectedTiles = {door};
  step();
  button->SwitchOn();
  EXPECT_FALSE(button->switchedOn);
  EXPECT_EQ(door->switched, 0);
}

TEST_F(TilesTest, DoorSlidesDownAndSnapsOnceWithinATenthOfAUnit) {
  auto* door = makeTile<Door>(0, 0);
  engine::Node* panel = part(*door, "Door");
  panel->transform().localPosition = {0, 2, 0};
  step();
  door->SwitchOn();
  EXPECT_TRUE(door->doorOpened);
  std::vector<float> heights;
  // Records one height per frame. The exact comparison with 0 can succeed because the door writes
  // that value when it snaps; an approach that just eased nearer might not hit it.
  stepUntil([&] {
    heights.push_back(panel->transform().localPosition.y);
    return heights.back() == 0.0f;
  });
  // Guards the index three from the end used below. The last height is the snap to 0, the one
  // before it must already be within 0.1, and the one before that must not be, so the snap comes
  // at the first opportunity.
  ASSERT_GE(heights.size(), 3u);
  EXPECT_GT(heights[heights.size() - 2], 0.0f);
  EXPECT_LE(heights[heights.size() - 2], 0.1f) << "it snaps from within 0.1 units";
  EXPECT_GT(heights[heights.size() - 3], 0.1f);
  for (std::size_t i = 1; i < heights.size(); ++i) EXPECT_LT(heights[i], heights[i - 1]);

  // Disabling closes the door: the panel returns to the height of 2 it had before it was opened.
  door->node().setActive(false);
  EXPECT_FALSE(door->doorOpened);
  EXPECT_EQ(panel->transform().localPosition, glm::vec3(0, 2, 0));
}

// ---- spikes and fire

TEST_F(TilesTest, SpikesRiseAtTwoFallAtFourRiseAtSixAtTheirSpeeds) {
  auto* spikes = makeTile<Spikes>(0, 0);
  engine::Node* blades = part(*spikes, "Spikes");
  // A height of 1 is neither the lowered 0 nor the raised 2, so the check after the first frame
  // proves that the tile placed the blades itself.
  blades->transform().localPosition = {0, 1, 0};
  step();
  EXPECT_EQ(blades->transform().localPosition.y, 0) << "placed down as spikeUp says";
  auto height = [&] { return blades->transform().localPosition.y; };
  // 97 frames plus the first one make 1.96 s, just short of the change at 2 s.
  stepSeconds(1.94f);
  EXPECT_EQ(height(), 0);
  EXPECT_FALSE(spikes->spikeUp);
  stepSeconds(0.1f);  // 2.06 s
  EXPECT_TRUE(spikes->spikeUp);
  EXPECT_GT(height(), 0);
  EXPECT_LT(height(), 2) << "rising takes 2 / 15 s";
  stepSeconds(0.1f);  // 2.16 s
  EXPECT_EQ(height(), 2);
  // At 4.1 s the fall has lasted 0.1 of its 0.2 s, so the blades are about half way down; the 0.14
  // s that follow see them to the bottom.
  stepSeconds(1.94f);  // 4.1 s
  EXPECT_FALSE(spikes->spikeUp);
  EXPECT_GT(height(), 0) << "falling takes 2 / 10 s";
  stepSeconds(0.14f);
  EXPECT_EQ(height(), 0);
  stepSeconds(1.9f);  // 6.14 s
  EXPECT_TRUE(spikes->spikeUp);
}

TEST_F(TilesTest, FireFlaresAndDiesDownEachPhase) {
  auto* vent = makeTile<FireTile>(0, 0);
  engine::Node* flames = part(*vent, "Fire");
  step();
  EXPECT_FALSE(flames->activeSelf());
  // With the first frame included this ends at 2.04 s, and the next wait at 4.04 s, each shortly
  // after a change of phase.
  stepSeconds(2.02f);
  EXPECT_TRUE(flames->activeSelf());
  stepSeconds(2.0f);
  EXPECT_FALSE(flames->activeSelf());
}

// ---- moving platforms

TEST_F(TilesTest, PlatformShuttlesBetweenItsEndsPausingAtEach) {
  auto* platform = makeTile<MovingPlatform>(0, 0);
  platform->positiveMoves = 2;
  platform->negativeMoves = 1;
  engine::Node* base = part(*platform, "Base");
  base->transform().localPosition = {0.3f, 0, 0};
  engine::Node* rail = part(*platform, "Rail");
  step();
  EXPECT_EQ(rail->transform().localScale.x, 400);
  // The ends lie at -1 and 2, and the rail is centred between them: (2 - 1) / 2 = 0.5.
  EXPECT_FLOAT_EQ(rail->transform().localPosition.x, 0.5f);
  // Runs of frames at one x: the stops. 2 units at 4 per second, a 0.3 s pause, 3 units back...
  std::vector<std::pair<float, int>> stops;
  // 200 frames are 4 s. Three stops with the travel between them take about 2.9 s, so at least
  // three complete pauses are recorded.
  for (int frame = 0; frame < 200; ++frame) {
    step();
    const float x = base->transform().localPosition.x;
    // Exact equality is enough, since a waiting platform keeps the very same x from frame to
    // frame.
    if (!stops.empty() && stops.back().first == x) {
      ++stops.back().second;
    } else {
      stops.push_back({x, 1});
    }
  }
  // A moving platform has a new x each frame and makes runs of one. A pause of 0.3 s is at least
  // 15 frames, so the limit of five keeps just the stops.
  std::erase_if(stops, [](const auto& stop) { return stop.second < 5; });
  ASSERT_GE(stops.size(), 3u);
  EXPECT_EQ(stops[0].first, 2);
  EXPECT_EQ(stops[1].first, -1);
  EXPECT_EQ(stops[2].first, 2);
  // The pause counts from the frame that finds the platform arrived, one after it got there.
  for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
    // At 0.02 s a frame the bounds allow 15 to 17 frames. The loop leaves out the last stop, which
    // the end of the recording may have cut short.
    EXPECT_GE(static_cast<float>(stops[i].second) * kFrame, 0.3f) << "stop " << i;
    EXPECT_LE(static_cast<float>(stops[i].second) * kFrame, 0.3f + 2 * kFrame + 1e-4f) << "stop " << i;
  }
}

TEST_F(TilesTest, VerticalPlatformTurnsItsTile) {
  auto* platform = makeTile<MovingPlatform>(0, 0);
  platform->movingDirection = MovingPlatform::Direction::Vertical;
  step();
  // The platform moves along its tile's own x axis, so with the tile's forward on +x that axis
  // lies along the board's z. Rounding removes the float error of the turn.
  EXPECT_EQ(glm::round(platform->transform().forward()), glm::vec3(1, 0, 0));
}

TEST_F(TilesTest, CharacterOnAPlatformRidesIt) {
  addCell(*pattern, 0, 0);
  auto* platform = makeTile<MovingPlatform>(1, 0, "MovingPlatform");
  platform->positiveMoves = 1;
  engine::Node* base = part(*platform, "Base");
  // The ground marker goes under the base so that the surface the player stands on travels with
  // it.
  visual(*platform).child(0)->setParent(base, false);
  auto* player = addPlayer(0, 0);
  platform->moveSpeed = 0.5f;  // slow, so the player lands before it leaves
  step();
  player->horizontal = 1;
  player->AttemptMove();
  stepUntil([&] { return player->idle; });
  EXPECT_TRUE(player->onMovingPlatform);
  const float landed = player->transform().position().x;
  const float platformAtLanding = base->transform().localPosition.x;
  // 40 frames are 0.8 s, and at 0.5 units a second the platform covers 0.4 units, clear of the 0.3
  // asked for below. Both starting values were read in the same frame, so the two distances can be
  // compared.
  step(40);
  const float carried = base->transform().localPosition.x - platformAtLanding;
  EXPECT_GT(carried, 0.3f);
  EXPECT_NEAR(player->transform().position().x - landed, carried, 1e-3f);
}

// ---- sliding floors

struct SlideLook {
  const char* name;
  bool corner;
  // A plain number, because the table serves two different enums and also carries 9, which neither
  // of them names.
  int direction;
  glm::vec3 forward;
  glm::vec3 scale;
  glm::ivec2 push;
};

class SlideLookTest : public TilesTest, public ::testing::WithParamInterface<SlideLook> {};

TEST_P(SlideLookTest, DirectionGivesTheTurnTheMirroringAndThePush) {
  const SlideLook& c = GetParam();
  SlidingGround* slide = nullptr;
  if (c.corner) {
    auto* corner = makeTile<SlidingGroundCorner>(0, 0, "SlidingPlatform");
    corner->currentDirection = static_cast<SlidingGroundCorner::Direction>(c.direction);
    slide = corner;
  } else {
    auto* straight = makeTile<SlidingGroundStraight>(0, 0, "SlidingPlatform");
    straight->currentDirection = static_cast<SlidingGroundStraight::Direction>(c.direction);
    slide = straight;
  }
  step();
  EXPECT_EQ(glm::round(slide->transform().forward()), c.forward);
  EXPECT_EQ(slide->transform().localScale, c.scale);
  EXPECT_EQ(glm::ivec2(slide->GetHorizontal(), slide->GetVertical()), c.push);
  EXPECT_FLOAT_EQ(slide->GetMoveSpeed(), 0.35f);
}

// The corner looks come from one shape by mirroring: TOP_RIGHT is TOP_LEFT with x negated,
// BOTTOM_LEFT has z negated. The push follows the second word of the name, so LEFT_TOP gives {0,
// 1}. With the value 9 the tile keeps its rotation and scale and pushes nowhere.
INSTANTIATE_TEST_SUITE_P(
    Looks, SlideLookTest,
    ::testing::Values(SlideLook{"TOP_BOTTOM", false, 0, {0, 0, -1}, {1, 1, 1}, {0, -1}},
                      SlideLook{"BOTTOM_TOP", false, 1, {0, 0, 1}, {1, 1, 1}, {0, 1}},
                      SlideLook{"LEFT_RIGHT", false, 2, {1, 0, 0}, {1, 1, 1}, {1, 0}},
                      SlideLook{"RIGHT_LEFT", false, 3, {-1, 0, 0}, {1, 1, 1}, {-1, 0}},
                      SlideLook{"TOP_LEFT", true, 0, {0, 0, 1}, {1, 1, 1}, {-1, 0}},
                      SlideLook{"TOP_RIGHT", true, 1, {0, 0, 1}, {-1, 1, 1}, {1, 0}},
                      SlideLook{"BOTTOM_LEFT", true, 2, {0, 0, 1}, {1, 1, -1}, {-1, 0}},
                      SlideLook{"BOTTOM_RIGHT", true, 3, {0, 0, 1}, {-1, 1, -1}, {1, 0}},
                      SlideLook{"LEFT_TOP", true, 4, {-1, 0, 0}, {-1, 1, 1}, {0, 1}},
                      SlideLook{"LEFT_BOTTOM", true, 5, {1, 0, 0}, {-1, 1, -1}, {0, -1}},
                      SlideLook{"RIGHT_TOP", true, 6, {1, 0, 0}, {1, 1, 1}, {0, 1}},
                      SlideLook{"RIGHT_BOTTOM", true, 7, {-1, 0, 0}, {1, 1, -1}, {0, -1}},
                      SlideLook{"OutOfRangeLeavesTheTile", true, 9, {0, 0, 1}, {1, 1, 1}, {0, 0}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(TilesTest, CornerLeftBottomPushesOneCellDownInASlideStep) {
  addCell(*pattern, -1, 0);
  auto* corner = makeTile<SlidingGroundCorner>(0, 0, "SlidingPlatform");
  corner->currentDirection = SlidingGroundCorner::Direction::LEFT_BOTTOM;
  // The corner pushes towards z = -1, so ground is needed there for the forced step to be
  // accepted.
  addCell(*pattern, 0, -1);
  auto* player = addPlayer(-1, 0);
  step();
  player->horizontal = 1;
  player->AttemptMove();
  stepUntil([&] { return player->idle; });
  ASSERT_TRUE(player->onSlidingGround);
  step();  // the skipped turn
  step();  // the forced step starts
  ASSERT_FALSE(player->idle);
  const int frames = stepUntil([&] { return player->idle; });
  // One frame is added for the one in which the step began. 0.35 s is 17.5 frames, so the count
  // cannot match exactly and the tolerance allows about one frame.
  EXPECT_NEAR(static_cast<float>(frames + 1) * kFrame, 0.35f, 0.021f);
  EXPECT_NEAR(player->transform().position().x, 0, 1e-4f);
  EXPECT_NEAR(player->transform().position().z, -1, 1e-4f);
  // The slide's 0.35 s applied to the forced step alone; the player's own step time is back.
  EXPECT_FLOAT_EQ(player->moveTime, 0.4f);
}

// ---- pots and coins

class PotTest : public TilesTest {
 protected:
  void SetUp() override {
    TilesTest::SetUp();
    manager = world->createNode("Manager")->addComponent<TeskManager>();
    manager->potSmashEvents.addListener(this, [this](const glm::vec3& at) { reported.push_back(at); });
  }
  // A pot at (1, 0): the jar (tagged Smashable, barrier layer) is the visual; the floor is the
  // tile root's second child.
  Pot* addPot() {
    engine::Node* root = world->createNode("Pot", pattern);
    root->transform().localPosition = {1, 0, 0};
    engine::Node* jar = world->createNode("Jar", root);
    engine::Node* body = world->createNode("Body", jar);
    body->tag = "Smashable";
    body->layer = kBarrierLayer;
    // With a size of 0.8 the box spans y 0.1 to 0.9, standing in the way of a character above the
    // floor.
    body->transform().localPosition = {0, 0.5f, 0};
    body->addComponent<engine::BoxCollider>()->size = glm::vec3(0.8f);
    // The floor hangs on the root and not on the jar, so it is still there to walk on when the jar
    // has gone.
    addMarker(*world->createNode("Floor", root), "Untagged");
    auto* pot = root->addComponent<Pot>();
    // Kept outside the world as a template owned by the fixture. Finding "Shards" in the world
    // later therefore means that the pot has made its own copy.
    shards = std::make_unique<engine::Node>("Shards");
    shards->addComponent<engine::ParticleEffect>()->startLifetime = 0.4f;
    shards->addComponent<TimedDestroy>();
    pot->destructionPE = shards.get();
    return pot;
  }
  TeskManager* manager = nullptr;
  std::vector<glm::vec3> reported;
  std::unique_ptr<engine::Node> shards;
};

TEST_F(PotTest, SmashedPotBreaksAfterTheDelayAndLeavesAWalkableCell) {
  addCell(*pattern, 0, 0);
  Pot* pot = addPot();
  auto* player = addPlayer(0, 0);
  player->canSmash = true;
  step(2);
  engine::LogCapture capture;
  // The Ref becomes empty when its node is destroyed, which lets the test tell a destroyed jar
  // from one that is just inactive.
  engine::Ref<engine::Node> jar = pot->myTile;
  ASSERT_TRUE(jar);
  player->horizontal = 1;
  player->AttemptMove();
  // Eight frames reach 0.16 s, before the break at 0.175 s, and two more reach 0.20 s, after it.
  stepSeconds(0.16f);
  EXPECT_TRUE(jar && jar->activeInHierarchy()) << "breaks 0.175 s after the smash starts";
  stepSeconds(0.04f);
  EXPECT_FALSE(jar && jar->activeInHierarchy());
  EXPECT_FALSE(pot->myTile);
  step();
  EXPECT_FALSE(jar) << "a visual the tile came with is destroyed, not parked";
  ASSERT_EQ(reported.size(), 1u);
  // The effect and the report share one point, 4 units above the pot's cell at (1, 0, 0).
  EXPECT_EQ(reported[0], glm::vec3(1, 4, 0));
  EXPECT_EQ(capture.count(engine::LogLevel::Info, "Pot smashed"), 1);
  engine::Node* effect = world->find("Shards");
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->transform().position(), glm::vec3(1, 4, 0));
  // The delay is taken from the particle lifetime of 0.4 s set on the template, so the copy lasts
  // as long as its particles.
  EXPECT_FLOAT_EQ(effect->getComponent<TimedDestroy>()->delay, 0.4f);

  // The first attempt was spent on the smash and left the player in its cell. A second attempt is
  // needed to walk onto the cleared one.
  stepUntil([&] { return player->idle; });
  step();
  player->horizontal = 1;
  player->AttemptMove();
  EXPECT_FALSE(player->idle) << "the barrier went with the jar";
  stepUntil([&] { return player->idle; });
  EXPECT_NEAR(player->transform().position().x, 1, 1e-4f);
}

TEST_F(PotTest, CoinGoesToThePlayerOnlyAndReportsItsPosition) {
  std::vector<glm::vec3> coins;
  manager->coinPickupEvents.addListener(this, [&](const glm::vec3& at) { coins.push_back(at); });
  auto* tile = makeTile<LevelTiles>(2, 0);
  engine::Node* coin = part(*tile, "Coin");
  coin->transform().localPosition = {0, 0.5f, 0};
  auto* trigger = coin->addComponent<engine::BoxCollider>();
  trigger->isTrigger = true;
  coin->addComponent<Coin>();
  step();
  engine::LogCapture capture;
  engine::Node* enemy = world->createNode("Enemy");
  enemy->tag = "Enemy";
  auto* enemyBody = enemy->addComponent<engine::BoxCollider>();
  // Both pickups are direct calls with a collider of the given tag. An enemy must leave the coin
  // active and raise no event.
  coin->getComponent<Coin>()->OnTriggerEnter(*enemyBody);
  EXPECT_TRUE(coin->activeInHierarchy());
  EXPECT_TRUE(coins.empty());

  // Fetched before the pickup, because the pickup takes the whole visual away along with the coin.
  engine::Node* visualTile = coin->parent();
  engine::Node* playerNode = world->createNode("Player");
  playerNode->tag = "Player";
  auto* playerBody = playerNode->addComponent<engine::BoxCollider>();
  coin->getComponent<Coin>()->OnTriggerEnter(*playerBody);
  ASSERT_EQ(coins.size(), 1u);
  // The position is reported in world space: the tile at x = 2 plus the coin's local height of
  // 0.5.
  EXPECT_EQ(coins[0], glm::vec3(2, 0.5f, 0));
  EXPECT_EQ(capture.count(engine::LogLevel::Info, "Coin picked up"), 1);
  // Checked without a step in between, so the visual is switched off and released by the tile
  // within the call itself.
  EXPECT_FALSE(visualTile->activeSelf());
  EXPECT_FALSE(tile->myTile);
}

}  // namespace
}  // namespace tiles_test
