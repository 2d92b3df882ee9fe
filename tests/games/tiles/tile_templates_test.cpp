// The shipped board tile templates: each loads, finds the parts its tile kind looks up, and
// keeps its cell walkable where the kind needs it to.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "games/tiles/button_tile.h"
#include "games/tiles/chopping_block.h"
#include "games/tiles/door.h"
#include "games/tiles/enemy_spawn_point.h"
#include "games/tiles/fire_tile.h"
#include "games/tiles/moving_platform.h"
#include "games/tiles/pattern_settings.h"
#include "games/tiles/pot.h"
#include "games/tiles/shooter.h"
#include "games/tiles/sliding_ground.h"
#include "games/tiles/spikes.h"
#include "games/tiles/weapon_stand.h"
#include "tiles_fixture.h"

namespace tiles_test {
namespace {

using namespace Tesk;

// Runs one test body over a table of the shipped tile templates. Each row gives a path, a check
// that the kind's parts were found and the tag its ground marker must carry. The test loads the
// template, instantiates it, initialises the copy's tile and only then applies the row's checks,
// since the parts are looked up on the live copy. Any error logged on the way fails the row too.
struct TileCase {
  const char* name;
  const char* path;
  std::function<bool(engine::Node&)> wired;  // the kind's parts were found
  const char* markerTag;                     // the tag of its ground marker; nullptr: none
};

class TileTemplateTest : public TilesWorld, public ::testing::WithParamInterface<TileCase> {};

// Covers a tile from file to ready state without a step, which is why Initialize is called by
// hand.
TEST_P(TileTemplateTest, LoadsAndFindsItsParts) {
  PatternSettings::tiledSize = 2;
  // Opened before loading, so that errors from reading the template count as well as those from
  // initialising it.
  engine::LogCapture capture;
  engine::Node* original = world->resources().loadTemplate(GetParam().path);
  ASSERT_NE(original, nullptr);
  engine::Node* made = world->instantiate(*original);
  auto* tile = made->getComponent<LevelTiles>();
  ASSERT_NE(tile, nullptr);
  tile->Initialize();
  EXPECT_TRUE(tile->myTile);
  EXPECT_TRUE(GetParam().wired(*made));
  auto* marker = made->getComponentInChildren<GroundCollider>(true);
  // A null tag is a demand, not a gap in the table: such a tile, like the wall or the axe, must
  // have no ground marker at all. Where there is a marker, it has to point to the instantiated
  // copy and not to the template it came from.
  if (GetParam().markerTag) {
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->node().tag, GetParam().markerTag);
    EXPECT_EQ(marker->levelTile.get(), made);
  } else {
    EXPECT_EQ(marker, nullptr);
  }
  for (const auto& line : capture.lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

// The node must carry a T: the pointer is dereferenced unchecked, so a missing component ends the
// run and is not reported as a failed check.
template <class T>
T& kind(engine::Node& node) {
  return *node.getComponent<T>();
}

// Rows whose check just returns true have no parts of their own to verify; loading, the visual and
// the marker tag are still tested. The other checks also fix starting states, such as a fire that
// begins inactive or a spike tagged as a weapon. A new tile kind needs a row here with a distinct
// name, as the name becomes part of the test's name.
INSTANTIATE_TEST_SUITE_P(
    Shipped, TileTemplateTest,
    ::testing::Values(
        TileCase{"Floor", "tiles/tiles/floor.json", [](engine::Node&) { return true; }, "Untagged"},
        TileCase{"Wall", "tiles/tiles/wall.json", [](engine::Node& n) { return n.findByPath("Visual/Block")->layer == kBarrierLayer; }, nullptr},
        TileCase{"Start", "tiles/tiles/start.json", [](engine::Node& n) { return n.findByPath("Visual/Start_Symbol") != nullptr; }, "Untagged"},
        TileCase{"Goal", "tiles/tiles/goal.json", [](engine::Node&) { return true; }, "Goal"},
        TileCase{"Bounce", "tiles/tiles/bounce.json", [](engine::Node&) { return true; }, "ChangeDirection"},
        TileCase{"Door", "tiles/tiles/door.json", [](engine::Node& n) { return kind<Door>(n).door.get() != nullptr; }, "Untagged"},
        TileCase{"Button", "tiles/tiles/button.json",
                 [](engine::Node& n) { return kind<ButtonTile>(n).button && kind<ButtonTile>(n).myGroundCollider && kind<ButtonTile>(n).onMaterial; },
                 "ButtonTile"},
        TileCase{"Spikes", "tiles/tiles/spikes.json",
                 [](engine::Node& n) { return kind<Spikes>(n).spike && kind<Spikes>(n).myAudio && kind<Spikes>(n).spike->tag == "DungeonWeapon"; },
                 "Untagged"},
        TileCase{"Fire", "tiles/tiles/fire.json", [](engine::Node& n) { return kind<FireTile>(n).fire && !kind<FireTile>(n).fire->activeSelf(); },
                 "Untagged"},
        TileCase{"Platform", "tiles/tiles/platform.json",
                 [](engine::Node& n) { return kind<MovingPlatform>(n).platform && kind<MovingPlatform>(n).rail; }, "MovingPlatform"},
        TileCase{"SlideStraight", "tiles/tiles/slide_straight.json", [](engine::Node&) { return true; }, "SlidingPlatform"},
        TileCase{"SlideCorner", "tiles/tiles/slide_corner.json", [](engine::Node&) { return true; }, "SlidingPlatform"},
        TileCase{"Pot", "tiles/tiles/pot.json",
                 [](engine::Node& n) {
                   // The tag column demands a marker in the tile, and this condition bars it from
                   // the first child. It must therefore sit elsewhere in the tile, so the cell
                   // keeps its ground whatever becomes of that child.
                   return kind<Pot>(n).destructionPE && n.findByPath("Jar/Body")->tag == "Smashable" &&
                          !n.child(0)->getComponentInChildren<GroundCollider>(true);
                 },
                 "Untagged"},
        TileCase{"Coin", "tiles/tiles/coin.json",
                 [](engine::Node& n) {
                   // Same split as for the pot: the coin is under the first child and the ground
                   // marker is outside it.
                   return n.findByPath("Visual/Coin")->getComponent<Coin>() && !n.child(0)->getComponentInChildren<GroundCollider>(true);
                 },
                 "Untagged"},
        TileCase{"Axe", "tiles/tiles/axe.json",
                 [](engine::Node& n) {
                   // The axe combines two components on one node, and both must have found their
                   // parts: ChoppingBlock the handle and the stand, WeaponStand its own stand.
                   return kind<ChoppingBlock>(n).axeHandle && kind<ChoppingBlock>(n).weaponStand && kind<WeaponStand>(n).stand;
                 },
                 nullptr},
        TileCase{"Shooter", "tiles/tiles/shooter.json",
                 [](engine::Node& n) { return kind<Shooter>(n).barrel && kind<Shooter>(n).bullet && kind<WeaponStand>(n).stand; }, nullptr},
        TileCase{"Spawner", "tiles/tiles/spawner.json",
                 [](engine::Node& n) {
                   // Besides the parts, the row fixes the spawner's data: exactly two enemy types,
                   // and a top that starts 4 units below its parent's origin. Adding an enemy type
                   // to the template means changing the 2 here. Comparing the height with == is
                   // exact, because a float holds -4 without rounding.
                   auto& spawner = kind<EnemySpawnPoint>(n);
                   return spawner.spawnPointTop && spawner.spawnLift && spawner.spawnPointLights && spawner.spawnLiftGroundCollider &&
                          spawner.spawnEnemyTypes.size() == 2 && spawner.spawnPointTop->transform().localPosition.y == -4;
                 },
                 "Untagged"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tiles_test
