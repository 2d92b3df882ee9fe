// Game mode 3 on the shipped scene "Game3": the title and menu, the introductory floor, the
// floor change with its slide, the board recipe by floor number, hearts, the stored best floor,
// the settings panel, the sound fades and the camera framing.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/device.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render/camera.h"
#include "engine/stored_settings.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "games/tiles/game3.h"
#include "games/tiles/pattern.h"
#include "games/tiles/pattern_loader.h"
#include "games/tiles/pattern_settings.h"
#include "tiles_fixture.h"

namespace tiles_test {
namespace {

using Tesk::PatternSettings;

// Drives Game3 through its public methods on a loaded scene and reads the outcome back from nodes,
// labels, the master volume, the store and the log. Static values such as PatternSettings and the
// remembered volume outlive a scene, so SetUp sets them again before the load. The helpers build
// on each other: reachMenu lets the title run out, reachPlay starts the game from there, and
// changeFloor needs a game in play. A test that needs another start state changes the store or the
// screen and loads the scene again.
class Game3Test : public TilesWorld {
 protected:
  // The statics, the shared store, the seed and the log capture are all in place before the scene
  // loads, because loading already uses them. The single step afterwards gives the new scene its
  // first frame. If the load fails, the ASSERT keeps the test body from running.
  void SetUp() override {
    TilesWorld::SetUp();
    PatternSettings::tiledSize = 2;
    PatternSettings::gridX = 7;
    PatternSettings::playerYOffset = 0.8f;
    PatternSettings::patternPath = "tiles/patterns";
    // The load is expected to replace this mark with the volume it finds, 1 in the title test.
    // Without the reset a volume kept from an earlier test would carry over.
    Game3::initialAudioListenerSound = -1;
    engine::StoredSettings::setShared(&store);
    // A fixed seed makes the random choice of pieces repeat from run to run.
    engine::Random::shared().seed(3);
    capture.emplace();
    ASSERT_TRUE(world->loadSceneNow("Game3"));
    step();
  }
  // The store stays shared until the world is gone, so scene objects that are torn down still find
  // it. The pointer is cleared last because the store is a member and dies with the fixture.
  void TearDown() override {
    capture.reset();
    TilesWorld::TearDown();
    engine::StoredSettings::setShared(nullptr);
  }
  // Looks the component up afresh at each call, so it follows a scene reload; a reference kept
  // across a reload would point at the old game. A node named "Game" must exist.
  Game3& game() { return *world->find("Game")->getComponent<Game3>(); }
  // Adding a half rounds to the nearest whole frame: 1.9 s at 0.02 s gives 95 frames even when the
  // float division lands just under 95.
  void stepSeconds(float seconds) { step(static_cast<int>(seconds / kFrame + 0.5f)); }

  // A missing node or text component gives "(none)", so a wrong path shows up as a readable
  // mismatch and not as a crash.
  std::string label(const engine::Node* node) {
    const auto* text = node ? node->getComponent<engine::Text>() : nullptr;
    return text ? text->text : "(none)";
  }
  std::string label(const char* path) { return label(world->find(path)); }
  // Reads the node's own flag and ignores its parents: a heart can count as shown while its panel
  // is hidden. A path that finds nothing counts as not shown.
  bool shown(const char* path) {
    engine::Node* node = world->find(path);
    return node && node->activeSelf();
  }
  float volume() { return systems->audio().masterVolume(); }
  // Needs the character, which appears together with the introductory floor, so call it after
  // reachMenu.
  Tesk::TeskCharacterController& player() {
    return *game().activeCharacter->getComponent<Tesk::TeskCharacterController>();
  }
  // Past the title: the menu is shown over the introductory floor.
  void reachMenu() { stepSeconds(Game3::kTitleDropDuration + 1.2f); }
  void reachPlay() {
    reachMenu();
    game().StartGame();
  }
  // The floor change from the floor shown now; answers the pieces of the new floor.
  std::vector<const Tesk::Pattern*> changeFloor() {
    player().activate = false;  // as the goal cell leaves it
    game().NextLevel();
    std::vector<const Tesk::Pattern*> pieces;
    // During the slide spawnedPatterns still holds the old floor's pieces beside the new ones.
    // Keeping just the children of the current container, an index NextLevel has already moved on,
    // separates the two.
    for (const auto& piece : game().spawnedPatterns)
      if (piece && piece->parent() == game().patternContainers[static_cast<std::size_t>(game().currentPatternContainer)].get())
        pieces.push_back(piece->getComponent<Tesk::Pattern>());
    return pieces;
  }
  // Depth-first search that returns the first node with the name, the root included, or null when
  // the subtree has none.
  static engine::Node* findStart(engine::Node& root) {
    if (root.name() == "Start_Symbol") return &root;
    for (std::size_t i = 0; i < root.childCount(); ++i)
      if (engine::Node* found = findStart(*root.child(i))) return found;
    return nullptr;
  }
  void expectNoErrors() {
    for (const auto& line : capture->lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
  }

  engine::StoredSettings store{""};
  // Optional so that it can begin after the base SetUp, yet before the load whose messages it
  // should hold, and end before the world is torn down.
  std::optional<engine::LogCapture> capture;
};

TEST_F(Game3Test, TitleWaitsItsTimeThenLaysTheIntroductoryFloorWithAnIdlePlayerAndFadesTheSoundIn) {
  EXPECT_EQ(volume(), 0) << "muted on the title";
  EXPECT_EQ(Game3::initialAudioListenerSound, 1);
  EXPECT_EQ(label(game().floorText.get()), "FLOOR 1");
  EXPECT_EQ(label("UI/Text_BestFloorMenu"), "BEST 0");
  EXPECT_EQ(label("UI/DebugText"), "tiles/patterns");
  EXPECT_TRUE(Tesk::TeskCharacterController::flipVerticalInput);
  EXPECT_TRUE(Tesk::TeskCharacterController::flipHorizontalInput);
  // With the frame from SetUp this makes 96 frames, 1.92 s. The ten frames added below bring it to
  // 2.12 s, just past the two seconds.
  stepSeconds(1.9f);
  EXPECT_FALSE(game().patternsLoaded) << "the title stays its two seconds";
  EXPECT_TRUE(game().spawnedPatterns.empty());
  EXPECT_NEAR(world->find("UI/Title")->transform().localPosition.y, 0, 25) << "the title has dropped in";
  stepSeconds(0.2f);
  ASSERT_TRUE(game().patternsLoaded);
  ASSERT_EQ(game().spawnedPatterns.size(), 1u);
  EXPECT_EQ(game().spawnedPatterns[0]->getComponent<Tesk::Pattern>()->type, Tesk::Pattern::Type::Introductory);
  EXPECT_NEAR(game().spawnedPatterns[0]->transform().localEulerAngles().y, 180, 1e-3f);
  ASSERT_TRUE(game().activeCharacter);
  EXPECT_FALSE(player().activate);
  EXPECT_EQ(player().lives, 3);
  // The sound has had about 0.12 s of its 0.65 s fade, so the volume must lie strictly between the
  // two ends.
  EXPECT_GT(volume(), 0);
  EXPECT_LT(volume(), 1) << "fading in over 0.65 s";
  stepSeconds(1);
  EXPECT_EQ(volume(), 1);
  EXPECT_NEAR(world->find("UI/Title")->transform().localPosition.y, 250, 1e-3f);
  EXPECT_FALSE(shown("UI/MainMenuOverlay")) << "the overlay fades out in 1 s and goes";
  expectNoErrors();
  // The flip flags are static and survive the scene that set them, so another mode would inherit
  // turned controls if leaving Game3 did not clear them.
  ASSERT_TRUE(world->loadSceneNow("Game1"));
  EXPECT_FALSE(Tesk::TeskCharacterController::flipVerticalInput) << "given back for the other modes";
  EXPECT_FALSE(Tesk::TeskCharacterController::flipHorizontalInput);
}

// The visibility checks run without a step after StartGame, so the swap has to happen inside that
// call. The title's slide from 250 to 500 is the part that takes time.
TEST_F(Game3Test, StartGameActivatesThePlayerAndSwapsTheMenuForTheFloorAndHearts) {
  reachPlay();
  EXPECT_TRUE(player().activate);
  EXPECT_FALSE(shown("UI/TapToStart"));
  EXPECT_FALSE(shown("UI/SettingsButton"));
  EXPECT_FALSE(shown("UI/Text_BestFloorMenu"));
  EXPECT_TRUE(shown("UI/TextFloor"));
  EXPECT_TRUE(shown("UI/Hearts"));
  stepSeconds(0.55f);
  EXPECT_NEAR(world->find("UI/Title")->transform().localPosition.y, 500, 1e-3f);
}

TEST_F(Game3Test, FloorChangeSlidesTheNewFloorInMovesThePlayerAtHalfTimeAndClearsTheOldFloor) {
  reachPlay();
  // Taken before the change because the old floor is cleared at the end of the slide. The pointer
  // is used while the slide still runs and not after.
  engine::Node* intro = game().spawnedPatterns[0].get();
  engine::Node* oldContainer = world->find("Floor0");
  engine::Node* newContainer = world->find("Floor1");
  const std::vector<const Tesk::Pattern*> pieces = changeFloor();
  EXPECT_EQ(game().currentPatternContainer, 1);
  EXPECT_EQ(game().floor, 2);
  EXPECT_TRUE(game().interFloorTransition);
  ASSERT_GE(pieces.size(), 3u);
  EXPECT_EQ(pieces.front()->type, Tesk::Pattern::Type::Start);
  EXPECT_EQ(pieces.back()->type, Tesk::Pattern::Type::End);
  // 30 cells of tiledSize 2 make 60 units. The old floor leaves by the same distance the other way
  // and ends at -60.
  EXPECT_EQ(newContainer->transform().localPosition.z, 60) << "built 30 cells away";
  EXPECT_EQ(label(game().floorText.get()), "FLOOR 1") << "relabelled when the player moves";
  // Twenty frames reach 0.40 s, before the half time of 0.4375 s; four more reach 0.48 s, after
  // it. The last wait goes to about 0.93 s, past the full slide of 0.875 s.
  stepSeconds(0.4f);
  EXPECT_EQ(game().activeCharacter->root(), oldContainer) << "still on the old floor before half time";
  stepSeconds(0.08f);
  EXPECT_EQ(game().activeCharacter->root(), newContainer) << "moved at 0.4375 s";
  EXPECT_EQ(label(game().floorText.get()), "FLOOR 2");
  EXPECT_FALSE(player().activate) << "held until the slide ends";
  EXPECT_TRUE(intro->activeSelf());
  stepSeconds(0.45f);
  EXPECT_NEAR(oldContainer->transform().localPosition.z, -60, 1e-3f);
  EXPECT_NEAR(newContainer->transform().localPosition.z, 0, 1e-3f);
  EXPECT_FALSE(game().interFloorTransition);
  EXPECT_TRUE(player().activate);
  EXPECT_EQ(oldContainer->childCount(), 0u) << "the old floor is cleared";
  // The list now has as many entries as the new floor has pieces, so the introductory piece has
  // left it as well as the container.
  EXPECT_EQ(game().spawnedPatterns.size(), pieces.size());
  EXPECT_NEAR(game().initialCharacterZPosition, game().activeCharacter->transform().position().z, 1e-3f);
  ASSERT_TRUE(player().parentGroundCollider);
  EXPECT_EQ(player().parentGroundCollider->node().root(), newContainer) << "it holds a cell of the new floor";
  expectNoErrors();
}

// The floor still slides fast when the player is put on it, so the player must land on the
// start cell whatever the frame time.
TEST_F(Game3Test, PlayerLandsOnTheStartCellOfTheSlidingFloorAtAnyFrameTime) {
  reachPlay();
  // Every pass changes the floor again within the same game, so the later frame times also start
  // from a floor that was itself slid in.
  for (float frame : {1 / 30.0f, 1 / 60.0f, 1 / 50.0f, 1 / 144.0f}) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    changeFloor();
    // Read after changeFloor, since NextLevel switches the current container; read earlier it
    // would name the floor that is leaving.
    engine::Node* floorRoot = game().patternContainers[static_cast<std::size_t>(game().currentPatternContainer)].get();
    // Steps the world directly because the stepSeconds helper is tied to kFrame. 1.2 s outlasts
    // the 0.875 s slide: 36 frames or so at 1/30 s, about 173 at 1/144 s.
    for (float t = 0; t < 1.2f; t += frame) world->step(frame);
    ASSERT_TRUE(game().activeCharacter);
    ASSERT_TRUE(player().parentGroundCollider);
    const glm::vec3 cell = player().parentGroundCollider->node().transform().position();
    const glm::vec3 start = findStart(*floorRoot)->transform().position();
    EXPECT_NEAR(cell.x, start.x, 1e-3f);
    EXPECT_NEAR(cell.z, start.z, 1e-3f);
    EXPECT_NEAR(player().transform().position().z, start.z, 1e-3f);
  }
}

// Floor k is built with the recipe's n = k - 1 (tiers 5 and 10, boss every 5th).
TEST_F(Game3Test, FloorNumberPicksTheRecipeTierWithNOneBelowTheShownFloor) {
  using Type = Tesk::Pattern::Type;
  using Enemy = Tesk::Pattern::EnemyType;
  struct Case {
    int shownAfter;  // the floor number reached
    Type plain;
    // Compared just for enemy pieces, so for floor 2, where none may appear, the value has no
    // effect.
    Enemy enemy;
    bool enemiesAllowed;
  };
  // Shown floor 2 gives n = 1, the easy tier without enemies. Floor 6 gives n = 5, the first
  // medium floor and a multiple of 5, hence the boss. Floor 7 gives n = 6, medium with plain
  // enemies, and floor 17 gives n = 16, hard.
  for (const Case& c : {Case{2, Type::Easy, Enemy::Easy, false}, Case{6, Type::Medium, Enemy::Easy_Boss, true},
                        Case{7, Type::Medium, Enemy::Medium, true}, Case{17, Type::Hard, Enemy::Hard, true}}) {
    SCOPED_TRACE("floor " + std::to_string(c.shownAfter));
    reachPlay();
    bool sawEnemy = false;
    // Enemy pieces are drawn by chance, so up to six floors are built until one shows up. Where
    // enemies are not allowed the loop runs all six and must see none.
    for (int attempt = 0; attempt < 6 && (!sawEnemy || attempt == 0); ++attempt) {
      // NextLevel adds one before it builds: to reach floor 6 the counter is set to 5.
      game().floor = c.shownAfter - 1;
      for (const Tesk::Pattern* piece : changeFloor()) {
        if (piece->type == Type::Enemy) {
          sawEnemy = true;
          EXPECT_EQ(piece->enemyType, c.enemy);
        } else if (piece->type != Type::Start && piece->type != Type::End && piece->type != Type::Connector) {
          EXPECT_EQ(piece->type, c.plain);
        }
      }
      EXPECT_EQ(game().floor, c.shownAfter);
      // Lets the slide finish before the next attempt asks for another floor change.
      stepSeconds(1);
    }
    EXPECT_EQ(sawEnemy, c.enemiesAllowed);
    ASSERT_TRUE(world->loadSceneNow("Game3"));
    step();
  }
}

// The argument is the number of lives left, and the heart with that index goes out: 2 hides
// Heart2, 1 hides Heart1. The calls with 3 and 0 change nothing; Heart0 is left for PlayerDead.
TEST_F(Game3Test, LostLivesHideTheThirdThenTheSecondHeartAndDeathHidesAll) {
  reachPlay();
  game().PlayerLifeLost(3);
  game().PlayerLifeLost(0);
  EXPECT_TRUE(shown("UI/Hearts/Heart0") && shown("UI/Hearts/Heart1") && shown("UI/Hearts/Heart2"));
  game().PlayerLifeLost(2);
  EXPECT_TRUE(shown("UI/Hearts/Heart1"));
  EXPECT_FALSE(shown("UI/Hearts/Heart2"));
  game().PlayerLifeLost(1);
  EXPECT_TRUE(shown("UI/Hearts/Heart0"));
  EXPECT_FALSE(shown("UI/Hearts/Heart1"));
  game().PlayerDead();
  EXPECT_FALSE(shown("UI/Hearts/Heart0"));
}

TEST_F(Game3Test, DeathShowsTheFloorAndTheBestFloorAndRaisesTheStoredBestOnly) {
  struct Case {
    int storedBest, floor, shownBest;
  };
  // The three cases are a run below the stored best, a run above it, and a first run with nothing
  // to beat. In the first the store must stay at 6.
  for (const Case& c : {Case{6, 4, 6}, Case{6, 8, 8}, Case{0, 1, 1}}) {
    store.setInt("Highscore", c.storedBest);
    reachPlay();
    game().floor = c.floor;
    game().PlayerDead();
    EXPECT_EQ(label("UI/GameOverMenu/Text_CurrentFloor"), std::to_string(c.floor));
    EXPECT_EQ(label("UI/GameOverMenu/Text_BestFloor"), std::to_string(c.shownBest));
    EXPECT_EQ(store.getInt("Highscore"), c.shownBest);
    EXPECT_TRUE(shown("UI/MainMenuOverlay"));
    stepSeconds(0.55f);
    EXPECT_NEAR(world->find("UI/GameOverMenu")->transform().localPosition.x, 0, 1e-3f);
    EXPECT_NEAR(game().mainMenuOverlay->color.a, 0.5f, 1e-3f);
    ASSERT_TRUE(world->loadSceneNow("Game3"));
    step();
  }
}

TEST_F(Game3Test, BestFloorIsSavedAtOnceAndKeptAcrossARestartAndANewRun) {
  const std::string file = testing::TempDir() + "game3_best.json";
  // A file left by an interrupted run would otherwise supply a best floor of its own.
  std::remove(file.c_str());
  {
    engine::StoredSettings durable{file};
    engine::StoredSettings::setShared(&durable);
    reachPlay();
    game().floor = 9;
    game().PlayerDead();
    // The shared pointer has to leave `durable` before the block ends and destroys it.
    engine::StoredSettings::setShared(&store);
  }
  // A second object on the same path knows just what reached the disk, which is what a restarted
  // program would see.
  engine::StoredSettings reopened{file};
  EXPECT_EQ(reopened.getInt("Highscore"), 9) << "written before the game-over panel, not at exit";
  engine::StoredSettings::setShared(&reopened);
  game().RestartGame();
  // The old scene still has floor 9 until the reload, so asking for floor 1 as well makes sure the
  // label belongs to the new run.
  stepUntil([&] { return label("UI/Text_BestFloorMenu") == "BEST 9" && game().floor == 1; }, 200);
  EXPECT_EQ(label("UI/Text_BestFloorMenu"), "BEST 9");
  engine::StoredSettings::setShared(&store);
  std::remove(file.c_str());
}

TEST_F(Game3Test, SettingsPanelSlidesInAndOutAndResetShowsBestZeroAtOnce) {
  store.setInt("Highscore", 12);
  // The menu label is filled in when the scene starts, so the stored 12 needs a fresh load to
  // appear.
  ASSERT_TRUE(world->loadSceneNow("Game3"));
  step();
  reachMenu();
  EXPECT_EQ(label("UI/Text_BestFloorMenu"), "BEST 12");
  game().ShowSettings();
  EXPECT_FALSE(shown("UI/Title"));
  EXPECT_FALSE(shown("UI/TapToStart"));
  EXPECT_TRUE(shown("UI/MainMenuOverlay"));
  stepSeconds(0.55f);
  EXPECT_NEAR(world->find("UI/SettingsMenu")->transform().localPosition.x, 0, 1e-3f);
  game().ResetHighscore();
  EXPECT_EQ(label("UI/Text_BestFloorMenu"), "BEST 0");
  // The default of -1 tells a stored 0 from a key that is absent: the reset has to write the
  // value.
  EXPECT_EQ(store.getInt("Highscore", -1), 0);
  game().HideSettings();
  EXPECT_TRUE(shown("UI/Title"));
  EXPECT_TRUE(shown("UI/TapToStart"));
  stepSeconds(0.55f);
  EXPECT_NEAR(world->find("UI/SettingsMenu")->transform().localPosition.x, -2000, 1e-3f);
  EXPECT_FALSE(shown("UI/MainMenuOverlay"));
}

TEST_F(Game3Test, RestartFadesTheSoundOutReloadsAndFadesBackToThePlayersVolume) {
  reachMenu();
  // 0.7 s outlasts the 0.65 s fade-in, so the fade has ended before the slider takes over the
  // volume.
  stepSeconds(0.7f);
  game().volumeSlider->setValue(0.4f);
  EXPECT_NEAR(volume(), 0.4f, 1e-6f);
  reachPlay();
  game().PlayerDead();
  // Kept for comparing addresses and not dereferenced once the scene has reloaded.
  Game3* before = &game();
  game().RestartGame();
  stepSeconds(0.3f);
  EXPECT_LT(volume(), 0.4f);
  EXPECT_GT(volume(), 0);
  // The node is looked up first because game() dereferences whatever it finds, and during the
  // reload there may be none.
  stepUntil([&] { return world->find("Game") && &game() != before; }, 200);
  ASSERT_NE(&game(), before) << "the scene reloaded";
  EXPECT_EQ(volume(), 0);
  stepUntil([&] { return game().patternsLoaded; }, 200);
  stepSeconds(0.7f);
  EXPECT_NEAR(volume(), 0.4f, 1e-6f);
  EXPECT_NEAR(game().volumeSlider->value(), 0.4f, 1e-6f);
}

TEST_F(Game3Test, HorizontalMarginsScaleByTheReferenceAspectOverTheScreensAspect) {
  engine::DeviceInfo& screen = engine::device();
  const int width = screen.screenWidth, height = screen.screenHeight;
  screen.screenWidth = 1080;
  screen.screenHeight = 1920;
  // The margins are worked out when the scene starts, so it is loaded again with the new screen
  // size in place. The size is put back straight after, since device() is shared with other tests.
  ASSERT_TRUE(world->loadSceneNow("Game3"));
  step();
  screen.screenWidth = width;
  screen.screenHeight = height;
  // 1080 / 1920 is 0.5625, so the factor is about 2.364: the right margin 0.125 becomes about
  // 0.296 and the left 0.1 about 0.236. The vertical margins are not scaled.
  const float factor = 1.33f / 0.5625f;
  EXPECT_NEAR(game().camPadXMax, 0.125f * factor, 1e-5f);
  EXPECT_NEAR(game().camPadXMin, 0.1f * factor, 1e-5f);
  EXPECT_EQ(game().camPadYMax, 0.225f);
  EXPECT_EQ(game().camPadYMin, 0.125f);
}

// The floor's first tile sits on the left margin from minCameraPosition and its last on the
// right margin from maxCameraPosition; the follow goes from the one to the other as the player climbs.
TEST_F(Game3Test, CameraFramesALongFloorBetweenItsMarginsAndFollowsThePlayerUpIt) {
  reachPlay();
  changeFloor();
  stepSeconds(1);
  Game3& g = game();
  ASSERT_TRUE(g.floorOverflowsCameraBounds);
  engine::Camera* camera = engine::Camera::main();
  engine::Transform& eye = camera->node().transform();
  // The camera is put on each computed end by hand and the floor's edges are projected from there.
  // Viewport coordinates run from 0 to 1, so a right or top margin is read as 1 minus the pad.
  eye.setPosition(g.minCameraPosition);
  EXPECT_NEAR(camera->worldToViewportPoint(g.xMinPosition).x, g.camPadXMin, 1e-3f);
  EXPECT_NEAR(camera->worldToViewportPoint(g.yMinPosition).y, g.camPadYMin, 1e-3f);
  eye.setPosition(g.maxCameraPosition);
  EXPECT_NEAR(camera->worldToViewportPoint(g.xMaxPosition).x, 1 - g.camPadXMax, 1e-3f);
  EXPECT_NEAR(camera->worldToViewportPoint(g.yMaxPosition).y, 1 - g.camPadYMax, 1e-3f);
  eye.setPosition(g.minCameraPosition);
  step();
  EXPECT_NEAR(glm::distance(eye.position(), g.minCameraPosition), 0, 1e-3f) << "a player at its start keeps the camera";
  // Shifting the reference back gives the same climbed distance as moving the player forward,
  // without any input or steps.
  g.initialCharacterZPosition -= g.newPatternStartZ * PatternSettings::tiledSize;  // as if the player stood at the far end
  stepSeconds(1);
  // The share of the way from one end to the other: 0 at minCameraPosition, 1 at
  // maxCameraPosition.
  const float towardsMax = glm::distance(eye.position(), g.minCameraPosition) / glm::distance(g.maxCameraPosition, g.minCameraPosition);
  EXPECT_GT(towardsMax, 0.3f);
  EXPECT_LT(towardsMax, 0.8f) << "eased, not jumped";
}

}  // namespace
}  // namespace tiles_test
