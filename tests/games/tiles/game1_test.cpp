// Game mode 1 on the shipped scene "Game1": the piece kinds along the strip, the strip laid ahead
// at the start, the creeping camera target overtaking a player who stands still, the game-over
// delay after a death, several laying tasks in one slow frame, the re-centring with the score
// going on, removal behind the player, gold, restart and pause.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "games/tiles/bullet.h"
#include "games/tiles/game1.h"
#include "games/tiles/pattern.h"
#include "games/tiles/pattern_settings.h"
#include "games/tiles/tesk_player_controller.h"
#include "games/tiles/utilities/smooth_follow_camera_2d.h"
#include "tiles_fixture.h"

namespace tiles_test {
namespace {

using Tesk::PatternSettings;

// Pins the rule that maps a piece's count to its kind. The two limits are lengths laid end to end:
// with 60 and 100, easy pieces run up to count 60, medium ones up to 60 + 100 = 160 and hard ones
// after that. Count 1 is the start piece, and a multiple of five is a connector whatever range it
// falls in.
TEST(Game1PieceKind, FollowsTheCountsWithAConnectorEveryFifthPiece) {
  struct Case {
    int count;
    Game1Piece kind;
  };
  // The counts crowd around the two limits. Since 60 and 160 are themselves multiples of five, the
  // last easy piece seen is 59 and the last medium one 159, while 61 and 161 are the first of the
  // next kind.
  const Case cases[] = {{1, Game1Piece::Start},       {2, Game1Piece::Easy},       {4, Game1Piece::Easy},
                        {5, Game1Piece::Connector},   {10, Game1Piece::Connector}, {15, Game1Piece::Connector},
                        {59, Game1Piece::Easy},       {60, Game1Piece::Connector}, {61, Game1Piece::Medium},
                        {159, Game1Piece::Medium},    {160, Game1Piece::Connector}, {161, Game1Piece::Hard},
                        {162, Game1Piece::Hard},      {1000, Game1Piece::Connector}, {1001, Game1Piece::Hard}};
  for (const Case& c : cases) EXPECT_EQ(game1PieceKind(c.count, 60, 100), c.kind) << "piece " << c.count;
  // With limits 2 and 1 the edges fall on counts that are not multiples of five: 3 = 2 + 1 is the
  // last medium piece and 4 the first hard one. This fails if the second limit is read as an
  // absolute count.
  EXPECT_EQ(game1PieceKind(3, 2, 1), Game1Piece::Medium);
  EXPECT_EQ(game1PieceKind(4, 2, 1), Game1Piece::Hard);
}

// Loads the shipped scene afresh for a test and gives it short ways to the runner, the player and
// the strip. The run goes towards -z, so "ahead" means a smaller z, and distances ahead are
// written as the player's z minus the other z.
class Game1Test : public TilesWorld {
 protected:
  // The static settings and the random seed are set before the scene loads, because pieces are
  // laid from its first frames on and the test needs the same strip each time. The log capture
  // also starts first, so errors raised while loading count. A failed ASSERT here makes gtest skip
  // the test body.
  void SetUp() override {
    TilesWorld::SetUp();
    PatternSettings::tiledSize = 2;
    PatternSettings::gridX = 7;
    PatternSettings::playerYOffset = 0.8f;
    engine::Random::shared().seed(5);
    capture.emplace();
    ASSERT_TRUE(world->loadSceneNow("Game1"));
    step(3);
    ASSERT_NE(findGame(), nullptr);
  }
  void TearDown() override {
    // The pause test ends with time stopped, so the scale is put back before the fixture's own
    // teardown runs.
    world->time().timeScale = 1;
    capture.reset();
    TilesWorld::TearDown();
  }
  // Looks the component up on each call instead of keeping a pointer, because RestartGame loads
  // the scene again and the old component goes with it.
  Game1* findGame() {
    engine::Node* node = world->find("Game1");
    return node ? node->getComponent<Game1>() : nullptr;
  }
  // Dereferences without a check, relying on the assertion in SetUp. A reference taken from here
  // must be fetched again after a restart.
  Game1& game() { return *findGame(); }
  // Valid only while the character lives: once a test has destroyed the player, neither this nor
  // playerZ() may be called.
  engine::Node& player() { return *game().activeCharacter; }
  float playerZ() { return player().transform().position().z; }
  // Adding a half rounds to the nearest frame. At 50 frames a second 0.9 s is 45 frames, and a
  // float quotient just under 45 would otherwise be cut to 44.
  void stepSeconds(float seconds) { step(static_cast<int>(seconds / kFrame + 0.5f)); }
  // Starts the run with a player who never moves by itself.
  void startStandingStill() {
    // StartGame switches the controller on, so it has to be switched off afterwards; in the other
    // order the player would be active again.
    game().StartGame();
    player().getComponent<Tesk::TeskCharacterController>()->activate = false;
  }
  // Returns "(none)" for a missing node or text, so a failed comparison tells a lost label from an
  // empty one.
  std::string label(const char* path) {
    engine::Node* node = world->find(path);
    auto* text = node ? node->getComponent<engine::Text>() : nullptr;
    return text ? text->text : "(none)";
  }
  bool panelShown() { return game().gameOverPanel && game().gameOverPanel->activeInHierarchy(); }
  // The far end of the laid strip, world z.
  float stripEnd() { return game().newPatternStartZ * PatternSettings::tiledSize; }
  // Checks the pieces lie one after the other towards -z, each where the one before ended.
  void expectContiguousStrip() {
    const auto& pieces = game().onScreenPatterns;
    // Starts at the second piece, so a strip of one piece or none passes without a check; callers
    // that need more assert the size themselves.
    for (std::size_t i = 1; i < pieces.size(); ++i) {
      const float before = pieces[i - 1]->transform().position().z;
      const float here = pieces[i]->transform().position().z;
      const int rowsBefore = pieces[i - 1]->getComponent<Tesk::Pattern>()->gridZ;
      const int rowsHere = pieces[i]->getComponent<Tesk::Pattern>()->gridZ;
      // Each origin sits on the centre of row ceil(gridZ / 2) counted from the piece's near end.
      const float gap = static_cast<float>(rowsBefore - (rowsBefore + 1) / 2 + (rowsHere + 1) / 2) * PatternSettings::tiledSize;
      // For example, a piece of 7 rows followed by one of 4 gives 7 - 4 + 2 = 5 rows, or 10 units
      // with tiles of 2. The difference is positive because the newer piece lies further towards
      // -z.
      EXPECT_NEAR(before - here, gap, 1e-3f) << "pieces " << i - 1 << " and " << i;
    }
  }
  // The laid pieces still on the strip, the last of them the newest: connectors every fifth,
  // easy pieces between (the shipped easy pieces fit every entrance, so none falls back).
  void expectKinds() {
    const auto& pieces = game().onScreenPatterns;
    // Pieces leave from the front of the list, so the number added less the number still there
    // tells how many are gone. With 20 added and 17 left, 3 are gone and index 0 is piece 4.
    const int removed = game().numberOfPatternsAdded - static_cast<int>(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const int count = removed + static_cast<int>(i) + 1;
      // There is no branch for medium or hard pieces, so this holds only while the count stays
      // within the easy range.
      const auto expected = count == 1 ? Tesk::Pattern::Type::Start
                            : count % 5 == 0 ? Tesk::Pattern::Type::Connector
                                             : Tesk::Pattern::Type::Easy;
      EXPECT_EQ(pieces[i]->getComponent<Tesk::Pattern>()->type, expected) << "piece " << count;
    }
  }
  void expectNoErrors() {
    for (const auto& line : capture->lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
  }

  std::optional<engine::LogCapture> capture;
};

TEST_F(Game1Test, StartLaysTheStripAheadAndWaitsWithThePlayerOnTheStartPiece) {
  Game1& g = game();
  ASSERT_FALSE(g.onScreenPatterns.empty());
  EXPECT_EQ(g.onScreenPatterns.front()->name(), "start");
  ASSERT_TRUE(g.activeCharacter);
  const glm::vec3 start = world->find("Start_Symbol")->transform().position();
  EXPECT_NEAR(player().transform().position().x, start.x, 1e-3f);
  EXPECT_NEAR(g.characterInitialPosition, start.z, 1e-3f);
  auto* controller = player().getComponent<Tesk::TeskPlayerController>();
  ASSERT_NE(controller, nullptr);
  EXPECT_FALSE(controller->activate);
  EXPECT_FALSE(controller->tapToMove);
  EXPECT_EQ(controller->movementStyle, Tesk::MovementStyle::CONTINUOS_WALK);
  // One piece per frame until the strip reaches 80 units ahead, then the task ends.
  stepSeconds(2);
  EXPECT_EQ(g.layingTasks(), 0);
  EXPECT_GE(playerZ() - stripEnd(), Game1::kPatternSpawnDistance);
  // The task lays whole pieces, so the strip may overshoot the distance by the length of the last
  // one. Forty rows, 80 units, is the slack allowed for that.
  EXPECT_LT(playerZ() - stripEnd(), Game1::kPatternSpawnDistance + 40 * PatternSettings::tiledSize);
  expectContiguousStrip();
  // Six pieces take in the first connector, piece 5, and the easy piece after it; with fewer,
  // expectKinds would not reach a connector.
  ASSERT_GE(g.onScreenPatterns.size(), 6u);
  expectKinds();
  EXPECT_EQ(g.numberOfPatternsAdded, static_cast<int>(g.onScreenPatterns.size()));
  // Ready: nothing creeps before the start button.
  const float target = g.cameraTarget->transform().position().z;
  stepSeconds(1);
  // Compared exactly, since a target that is not moved at all keeps its very value; a tolerance
  // could hide a slow creep.
  EXPECT_EQ(g.cameraTarget->transform().position().z, target);
  EXPECT_FALSE(panelShown());
  expectNoErrors();
}

TEST_F(Game1Test, StartButtonActivatesThePlayerAndHidesTheMenu) {
  game().StartGame();
  EXPECT_TRUE(game().gameStarted);
  EXPECT_TRUE(player().getComponent<Tesk::TeskPlayerController>()->activate);
  EXPECT_FALSE(world->find("UI/MenuPanel"));
  EXPECT_EQ(label("UI/Score/Text_Score"), "0");
}

TEST_F(Game1Test, APlayerStandingStillIsOvertakenAndTheRunEndsAtOnce) {
  startStandingStill();
  Game1& g = game();
  const float target = g.cameraTarget->transform().position().z;
  stepSeconds(1);
  // One second at cameraTargetSpeed takes the target that many units towards -z. The tolerance of
  // 0.1 allows for the edges of the frames.
  EXPECT_NEAR(g.cameraTarget->transform().position().z, target - g.cameraTargetSpeed, 0.1f);
  EXPECT_FALSE(g.gameOver) << "still in view after a second";
  // The limit of 30 seconds only stops the loop from hanging; the assertion after it tells a run
  // that ended from one that timed out.
  const int frames = stepUntil([&] { return g.gameOver; }, 50 * 30);
  ASSERT_TRUE(g.gameOver);
  EXPECT_TRUE(panelShown()) << "out of view: the panel comes at once";
  EXPECT_TRUE(g.activeCharacter) << "the player did not die";
  EXPECT_FALSE(player().getComponent<Tesk::TeskCharacterController>()->activate);
  const engine::Camera* camera = engine::Camera::main();
  // Viewport coordinates run from 0 to 1 across the view, so a value above 1 lies past the right
  // or top edge. The point is half a tile towards -z from the player, the forward edge of its
  // cell.
  const glm::vec3 seen =
      camera->worldToViewportPoint(player().transform().position() + glm::vec3(0, 0, -0.5f * PatternSettings::tiledSize));
  EXPECT_TRUE(seen.x > 1 || seen.y > 1);
  // Guards against a run that ends almost at once, which would meet the other checks without the
  // camera having crept past the player.
  EXPECT_GT(frames, 10);
  const float over = g.cameraTarget->transform().position().z;
  stepSeconds(1);
  EXPECT_EQ(g.cameraTarget->transform().position().z, over) << "the target stops with the run";
  EXPECT_EQ(g.score, 0);
}

TEST_F(Game1Test, ATargetBehindThePlayerCatchesUpInProportionToTheLead) {
  startStandingStill();
  Game1& g = game();
  // Behind means a larger z, so the target starts 10 units back along the run.
  g.cameraTarget->transform().setPosition(player().transform().position() + glm::vec3(0, 0, 10));
  step();
  // 4 units per second, then the lead left (per second) over one frame.
  const float crept = 4 * kFrame;
  // With frames of 0.02 s the creep is 0.08, leaving a lead of 9.92; 0.02 of that is 0.1984, so
  // the target ends 9.7216 behind the player. The catch-up uses the lead left after the creep, not
  // the full 10.
  EXPECT_NEAR(g.cameraTarget->transform().position().z, playerZ() + 10 - crept - (10 - crept) * kFrame, 1e-3f);
}

TEST_F(Game1Test, DeathShowsThePanelAfterTheDelay) {
  game().StartGame();
  step();
  world->destroy(&player());
  step(2);
  EXPECT_TRUE(game().gameOver);
  EXPECT_FALSE(panelShown());
  // Together with the two frames above this makes 0.94 s since the death, and the next wait brings
  // it to 1.14 s, so the delay is held between those two times.
  stepSeconds(0.9f);
  EXPECT_FALSE(panelShown());
  stepSeconds(0.2f);
  EXPECT_TRUE(panelShown());
}

TEST_F(Game1Test, SeveralLayingTasksInASlowFrameNeverShareAPlaceOrRunPastTheDistance) {
  // Lets the first laying task finish, so the pieces counted later come from the leap alone.
  stepSeconds(2);
  startStandingStill();
  Game1& g = game();
  // The player and the view leap ahead, leaving the pieces: the strip is now far too short.
  player().setParent(g.patternParentContainer.get(), true);
  player().transform().setPosition(player().transform().position() + glm::vec3(0, 0, -300));
  // The target and the camera leap by the same 300 units as the player. Left behind, they would no
  // longer have the player in view, and that ends a run.
  g.cameraTarget->transform().translate({0, 0, -300});
  engine::Camera::main()->node().transform().translate({0, 0, -300});
  const int laidBefore = g.numberOfPatternsAdded;
  world->step(0.2f);  // ten physics steps in one frame, each starting a task
  EXPECT_GT(g.numberOfPatternsAdded - laidBefore, 1);
  EXPECT_GT(g.layingTasks(), 1) << "the strip is still short: they go on";
  // Checked straight after the slow frame, while several tasks are still at work: two pieces laid
  // at the same place would break the expected gap.
  expectContiguousStrip();
  stepUntil([&] { return g.layingTasks() == 0; }, 500);
  EXPECT_EQ(g.layingTasks(), 0);
  expectContiguousStrip();
  const float ahead = playerZ() - stripEnd();
  EXPECT_GE(ahead, Game1::kPatternSpawnDistance);
  const int lastRows = g.onScreenPatterns.back()->getComponent<Tesk::Pattern>()->gridZ;
  // The last piece must have begun with less than the spawn distance ahead, so the strip can pass
  // it by less than that piece's length. A last piece of 10 rows puts the bound at 80 + 20 = 100
  // units.
  EXPECT_LT(ahead, Game1::kPatternSpawnDistance + static_cast<float>(lastRows) * PatternSettings::tiledSize + 1e-3f)
      << "the last piece was laid while the strip was still short";
  EXPECT_GE(g.numberOfPatternsAdded, 16) << "connectors at 5, 10 and 15 were checked";
  expectKinds();
}

TEST_F(Game1Test, PiecesFarBehindAreRemovedOnePerStepWithBulletsAndVisualsPooled) {
  stepSeconds(2);
  startStandingStill();
  Game1& g = game();
  // Hangs the player on the container, so that removing the first piece cannot take the player
  // with it.
  player().setParent(g.patternParentContainer.get(), true);
  // The Ref turns false once its node is destroyed, which is how the removal is seen below. The
  // second piece is held as a plain pointer and, after its own removal, is only compared, not
  // dereferenced.
  const engine::Ref<engine::Node> first = g.onScreenPatterns[0];
  engine::Node* second = g.onScreenPatterns[1].get();
  // A tile showing a pooled visual and a bullet in flight, both inside the first piece.
  std::unique_ptr<engine::Node> slab = makeTemplate("Slab");
  engine::Node* tileRoot = world->createNode("PooledTile");
  tileRoot->setParent(first.get(), false);
  auto* tile = tileRoot->addComponent<Tesk::LevelTiles>();
  tile->levelTileTemplate = slab.get();
  tile->Initialize();
  const engine::Ref<engine::Node> visual = tile->myTile;
  ASSERT_TRUE(visual && pool->made(*visual));
  std::unique_ptr<engine::Node> shot = makeTemplate("Shot");
  shot->addComponent<Tesk::Bullet>();
  const engine::Ref<engine::Node> bullet = pool->SpawnObject(shot.get());
  bullet->setParent(first.get(), false);
  // The bullet has to be active here, or finding it inactive later would prove nothing about its
  // return to the pool.
  bullet->setActive(true);
  // The view leaps ahead: the first pieces lie beyond the top right of it.
  engine::Camera::main()->node().getComponent<Tesk::SmoothFollowCamera2D>()->target.reset();
  for (engine::Node* moved : {&engine::Camera::main()->node(), g.cameraTarget.get(), &player()})
    moved->transform().translate({0, 0, -80});
  const glm::vec3 corner = second->transform().position() + glm::vec3(-9, 0, g.onScreenPatternEdges[1]);
  // Both pieces must already be out of view. Otherwise the second could survive the next step
  // because it is still visible, not because of the limit of one piece per step.
  ASSERT_GT(engine::Camera::main()->worldToViewportPoint(corner).x, 1) << "the second piece is out of view too";
  step();
  EXPECT_FALSE(first) << "the first piece is gone";
  ASSERT_FALSE(g.onScreenPatterns.empty());
  EXPECT_EQ(g.onScreenPatterns.front().get(), second) << "one piece per physics step";
  ASSERT_TRUE(visual) << "the pooled visual was parked, not destroyed";
  EXPECT_FALSE(visual->activeSelf());
  ASSERT_TRUE(bullet) << "the bullet was parked, not destroyed";
  EXPECT_FALSE(bullet->activeSelf());
  // The three lists are matched by index, so a removal has to take the front entry from each of
  // them.
  EXPECT_EQ(g.onScreenPatterns.size(), g.onScreenPatternEdges.size());
  EXPECT_EQ(g.onScreenPatterns.size(), g.onScreenPatternEntrances.size());
  step();
  EXPECT_NE(g.onScreenPatterns.front().get(), second) << "the next step takes the next piece";
}

TEST_F(Game1Test, RecentringKeepsScoreStripAndViewGoing) {
  stepSeconds(2);
  startStandingStill();
  step();
  Game1& g = game();
  // As if the run had gone far: the strip, the camera and its target lie beyond -1990.
  const float far = -1990 - (playerZ() - 0);
  // The player is not moved here: it rides along with the piece it stands on, which brings it to z
  // = -1990.
  for (const auto& piece : g.onScreenPatterns) piece->transform().translate({0, 0, far});
  engine::Camera* camera = engine::Camera::main();
  camera->node().transform().translate({0, 0, far});
  g.cameraTarget->transform().translate({0, 0, far});
  // newPatternStartZ counts rows, not units, so the shift is divided by the tile size. Without
  // this the next piece would be laid far from the moved strip.
  g.newPatternStartZ += far / PatternSettings::tiledSize;
  step();
  ASSERT_FALSE(g.gameOver);
  const int before = g.score;
  // The score is the whole rows between the start and the player: a start at z 0 and a player at
  // -1990 would give 995.
  EXPECT_EQ(before, static_cast<int>(std::floor((g.characterInitialPosition - playerZ()) / PatternSettings::tiledSize)));
  EXPECT_GT(before, 900);
  const float cameraToPlayer = camera->node().transform().position().z - playerZ();
  const float aheadBefore = playerZ() - stripEnd();
  const std::size_t laid = g.onScreenPatterns.size();
  // Six cells on, past -2000.
  player().transform().translate({0, 0, -6 * PatternSettings::tiledSize});
  step();
  EXPECT_NEAR(playerZ(), 0, 1e-2f) << "moved back to the origin";
  // Moving the world back must shift the start position with it, or the score would drop to about
  // zero here instead of rising by the six rows.
  EXPECT_EQ(g.score, before + 6);
  EXPECT_EQ(label("UI/Score/Text_Score"), std::to_string(before + 6));
  // The player went 12 units on and the camera did not, so the distance between them grows by 12.
  // The wide tolerance covers the camera's own movement in that frame.
  EXPECT_NEAR(camera->node().transform().position().z - playerZ(), cameraToPlayer + 12, 0.5f) << "the view moved along";
  EXPECT_NEAR(playerZ() - stripEnd(), aheadBefore - 12, 1e-2f) << "the strip's end moved along";
  // One piece may drop off behind in this step, hence the allowance of one.
  EXPECT_GE(g.onScreenPatterns.size() + 1, laid);
  expectContiguousStrip();
  stepSeconds(0.5f);
  EXPECT_FALSE(g.gameOver);
  EXPECT_EQ(g.score, before + 6);
}

TEST_F(Game1Test, GoldFromPotsAndCoinsShowsWithFloatingTexts) {
  game().StartGame();
  game().PickedUpCoin(player().transform().position());
  game().SmashedPot(player().transform().position());
  // The sum of the two amounts shown as floating texts, 5 and 20.
  EXPECT_EQ(game().gold, 25);
  EXPECT_EQ(label("UI/Gold/Text_Gold"), "25");
  int texts = 0;
  engine::Node* canvas = world->find("UI");
  // A floating text is a child of the canvas whose own first child holds the text. They are
  // counted before a frame passes, so none can have run its course yet.
  for (std::size_t i = 0; i < canvas->childCount(); ++i) {
    auto* text = canvas->child(i)->childCount() > 0 ? canvas->child(i)->child(0)->getComponent<engine::Text>() : nullptr;
    if (text && (text->text == "+5" || text->text == "+20")) ++texts;
  }
  EXPECT_EQ(texts, 2);
}

TEST_F(Game1Test, RestartLoadsAFreshRun) {
  game().StartGame();
  game().PickedUpCoin({0, 0, 0});
  world->destroy(&player());
  stepSeconds(1.2f);
  ASSERT_TRUE(panelShown());
  game().RestartGame();
  // The list is emptied within the call, before the scene loads again in the frames stepped next;
  // game() still finds the old component here.
  EXPECT_TRUE(game().onScreenPatterns.empty());
  step(3);
  Game1& fresh = game();
  EXPECT_FALSE(fresh.gameOver);
  EXPECT_FALSE(fresh.gameStarted);
  EXPECT_EQ(fresh.gold, 0);
  EXPECT_TRUE(fresh.activeCharacter);
  EXPECT_FALSE(panelShown());
  EXPECT_EQ(world->findObjectsOfType<Game1>().size(), 1u);
}

TEST_F(Game1Test, WithoutAPatternContainerNothingIsLaidAndOneLineSaysSo) {
  // A new capture drops the lines logged while the scene loaded, so only the bare runner's errors
  // are counted.
  capture.emplace();
  auto* bare = world->createNode("BareRunner")->addComponent<Game1>();
  step(3);
  // Starting without a strip or a player must do no harm and must not repeat the message; frames
  // are stepped on both sides of the call to show that.
  bare->StartGame();
  step(3);
  int errors = 0;
  for (const auto& line : capture->lines())
    if (line.level == engine::LogLevel::Error) {
      ++errors;
      EXPECT_NE(line.text.find("no strip is laid"), std::string::npos) << line.text;
    }
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(bare->onScreenPatterns.empty());
  EXPECT_FALSE(bare->activeCharacter);
  EXPECT_EQ(bare->layingTasks(), 0);
}

TEST_F(Game1Test, PauseTogglesBetweenStoppedAndRunning) {
  game().Pause();
  EXPECT_EQ(world->time().timeScale, 0);
  game().Pause();
  EXPECT_EQ(world->time().timeScale, 1);
  // From half speed the call must stop time as well. A toggle that paused only at a scale of
  // exactly 1 would fail here.
  world->time().timeScale = 0.5f;
  game().Pause();
  EXPECT_EQ(world->time().timeScale, 0);
}

}  // namespace
}  // namespace tiles_test
