// The shipped character templates and grid settings: every template loads with its animation
// set, blinking parts, effect and hit box wired, and a player and an enemy made from them play
// on a board laid out with the shipped cell size.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/effects/particle_effect.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources.h"
#include "games/tiles/pattern_settings.h"
#include "games/tiles/tesk_ai_controller.h"
#include "games/tiles/tesk_player_controller.h"
#include "games/tiles/timed_destroy.h"
#include "support/shipped_assets.h"
#include "tiles_fixture.h"

namespace tiles_test {
namespace {

using Tesk::PatternSettings;
using Tesk::TeskCharacterController;

// The flag decides which controller type and tag are expected, and whether the enemy-only checks
// on hit boxes run.
struct TemplateCase {
  const char* path;
  bool player;
};

class CharacterTemplateTest : public TilesWorld, public ::testing::WithParamInterface<TemplateCase> {};

// Only transitions are searched, so a trigger passes only if it can really move the animator from
// one state to another.
bool usesTrigger(const engine::Animator& animator, const std::string& trigger) {
  for (const auto& t : animator.transitions)
    if (t.trigger == trigger) return true;
  return false;
}

bool hasState(const engine::Animator& animator, const std::string& name) {
  for (const auto& s : animator.states)
    if (s.name == name) return true;
  return false;
}

TEST_P(CharacterTemplateTest, TemplateLoadsWithEveryPartWired) {
  // The capture opens before loading, so errors from reading the template and from copying it are
  // both counted.
  engine::LogCapture capture;
  engine::Node* original = world->resources().loadTemplate(GetParam().path);
  ASSERT_NE(original, nullptr);
  engine::Node* made = world->instantiate(*original);
  EXPECT_EQ(capture.count(engine::LogLevel::Error), 0);

  // The lookup uses the shared base class, so one test serves players and enemies. The cast below
  // then tells which of the two was made.
  auto* character = made->getComponent<TeskCharacterController>();
  ASSERT_NE(character, nullptr);
  EXPECT_EQ(dynamic_cast<Tesk::TeskPlayerController*>(character) != nullptr, GetParam().player);
  EXPECT_EQ(made->tag, GetParam().player ? "Player" : "Enemy");
  ASSERT_TRUE(character->myAnimator);
  const engine::Animator& animator = *character->myAnimator;
  // References inside a template must be redirected to the copy's own nodes. If this one still
  // pointed at the template, all copies would drive the same animator.
  EXPECT_EQ(&animator.node(), made) << "the copy points at its own animator";
  EXPECT_TRUE(hasState(animator, character->idleAnimationName));
  EXPECT_TRUE(hasState(animator, character->walkAnimationName));
  for (const char* trigger : {"Idle", "Walk", "Jump"}) EXPECT_TRUE(usesTrigger(animator, trigger)) << trigger;

  ASSERT_TRUE(character->characterBase);
  EXPECT_TRUE(character->characterBase->isDescendantOf(*made));
  EXPECT_FALSE(character->meshParts.empty());
  // The same rule holds for each blinking part: a part outside the copy would make another
  // character blink.
  for (const auto& part : character->meshParts) {
    ASSERT_TRUE(part);
    EXPECT_TRUE(part->node().isDescendantOf(*made));
  }
  EXPECT_TRUE(character->whiteMaterial);
  EXPECT_TRUE(character->myAudioSource);
  ASSERT_TRUE(character->deathPE);
  // The effect must both play and remove itself, so it needs the particle component and the timed
  // destroy together.
  EXPECT_NE(character->deathPE->getComponent<engine::ParticleEffect>(), nullptr);
  EXPECT_NE(character->deathPE->getComponent<Tesk::TimedDestroy>(), nullptr);
  // A layer mask holds one bit per layer, so layer 3 would be the value 8. The test asks only that
  // the needed bit is set and allows others beside it.
  EXPECT_NE(character->barrierLayerMask & (1u << kBarrierLayer), 0u);
  EXPECT_NE(character->groundLayerMask & (1u << kGroundLayer), 0u);

  if (!GetParam().player) {
    // The two names are looked up one by one because an enemy needs both boxes. Each must be a
    // trigger, so that it reports contact without pushing the player.
    for (const char* name : {"HitboxX", "HitboxZ"}) {
      engine::Node* hitbox = made->findChild(name);
      ASSERT_NE(hitbox, nullptr) << name;
      EXPECT_EQ(hitbox->tag, "DungeonWeapon");
      ASSERT_NE(hitbox->getComponent<engine::Collider>(), nullptr);
      EXPECT_TRUE(hitbox->getComponent<engine::Collider>()->isTrigger);
    }
    EXPECT_TRUE(character->activate) << "pattern enemies act from the start";
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, CharacterTemplateTest,
                         ::testing::Values(TemplateCase{"tiles/characters/player.json", true},
                                           TemplateCase{"tiles/characters/skeleton.json", false},
                                           TemplateCase{"tiles/characters/skeleton_king.json", false},
                                           TemplateCase{"tiles/characters/bat.json", false},
                                           TemplateCase{"tiles/characters/bat_queen.json", false},
                                           TemplateCase{"tiles/characters/brute.json", false},
                                           TemplateCase{"tiles/characters/brute_chief.json", false}),
                         [](const auto& test) {
                           // "tiles/characters/" is 17 characters long. Cutting it, the extension
                           // and the underscores turns "tiles/characters/skeleton_king.json" into
                           // "skeletonking", because a test name may not contain slashes or dots.
                           std::string name = std::string(test.param.path).substr(17);
                           name = name.substr(0, name.find('.'));
                           std::erase(name, '_');
                           return name;
                         });

// The settings are static members, so the values read here outlast this test. Fixtures that depend
// on particular values set them again in their own SetUp.
TEST(PatternSettingsFile, ShippedSettingsAreReadOnce) {
  engine::Resources resources(testing_support::shippedAssets());
  PatternSettings::PatternSettingsLoad(resources);
  EXPECT_FALSE(PatternSettings::patternPath.empty());
  EXPECT_FLOAT_EQ(PatternSettings::tiledSize, 2);
  EXPECT_EQ(PatternSettings::gridX, 7);
  EXPECT_FLOAT_EQ(PatternSettings::playerYOffset, 0.8f);
  EXPECT_TRUE(PatternSettings::loaded());
}

// A board with the shipped cell size: 2 units, characters 0.8 above their cells.
class ShippedCharacterTest : public TilesWorld {
 protected:
  void SetUp() override {
    TilesWorld::SetUp();
    // The cell size is set before any cell is added, so that the row below is laid out with it.
    PatternSettings::tiledSize = 2;
    PatternSettings::playerYOffset = 0.8f;
    pattern = world->createNode("Pattern");
    // Five cells in a row, from x -1 to 3, stand at -2 to 6 in world units.
    for (int x = -1; x <= 3; ++x) addCell(*pattern, x, 0);
    engine::Node* eye = world->createNode("Camera");
    eye->transform().localPosition = {0, 20, 0};
    eye->transform().setLocalEulerAngles({90, 0, 0});
    eye->addComponent<engine::Camera>();
  }
  // x counts cells, so 2 becomes world x 4. The factor 2 and the height 0.8 repeat the settings
  // made in SetUp and must change together with them.
  engine::Node* place(const char* path, int x) {
    engine::Node* made = world->instantiate(*world->resources().loadTemplate(path));
    made->transform().localPosition = {static_cast<float>(x) * 2, 0.8f, 0};
    return made;
  }
  engine::Node* pattern = nullptr;
};

TEST_F(ShippedCharacterTest, PlayerHopsOneCellWithTheHopAnimation) {
  engine::LogCapture capture;
  engine::Node* made = place("tiles/characters/player.json", 0);
  auto* player = made->getComponent<Tesk::TeskPlayerController>();
  // The player is switched on by hand, since a character that is not active would not answer the
  // key.
  player->activate = true;
  step();
  // The key is down for two frames, long enough to be noticed and far shorter than a hop, so it
  // should cause one hop only.
  engine::Input::shared().pressKey("right");
  step(2);
  engine::Input::shared().releaseKey("right");
  EXPECT_FALSE(player->idle);
  EXPECT_TRUE(player->myAnimator->currentStateInfo(0).isName("Hop"));
  // The lift is on the characterBase child, while the character's own node keeps its height. That
  // is why y is still 0.8 at the end.
  EXPECT_GT(player->characterBase->transform().localPosition.y, 0.05f);
  stepUntil([&] { return player->idle; });
  // The extra frames would reveal a second hop: x would then be past 2, which is exactly one cell.
  step(20);
  EXPECT_NEAR(made->transform().position().x, 2, 1e-4f);
  EXPECT_NEAR(made->transform().position().y, 0.8f, 1e-4f);
  EXPECT_EQ(capture.count(engine::LogLevel::Error), 0);
  EXPECT_EQ(capture.count(engine::LogLevel::Warning), 0);
}

TEST_F(ShippedCharacterTest, EnemyHitBoxCostsThePlayerALife) {
  engine::Node* made = place("tiles/characters/player.json", 0);
  // This moves the player to the left end of the row, x -2. The skeleton at x 4 then starts three
  // cells away and has to walk before it can strike.
  made->transform().localPosition.x = -2;
  auto* player = made->getComponent<Tesk::TeskPlayerController>();
  engine::Node* skeleton = place("tiles/characters/skeleton.json", 2);
  step();
  // The enemy must have found its target in the first frame. Without one it would stand idle and
  // the wait below would run to its limit.
  ASSERT_TRUE(skeleton->getComponent<Tesk::TeskAIController>()->target);
  // No key is pressed, so the player stands still and the skeleton has to close the distance
  // itself. The 300 frames are a limit, not a fixed wait.
  stepUntil([&] { return player->lives < 3; }, 300);
  // Exactly 2 means that one contact cost one life.
  EXPECT_EQ(player->lives, 2) << "the skeleton walks up next to the player";
  // Being invincible right after the hit is what stops a box that still overlaps the player from
  // taking the remaining lives.
  EXPECT_TRUE(player->invincible);
}

}  // namespace
}  // namespace tiles_test
