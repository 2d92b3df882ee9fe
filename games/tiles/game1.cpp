/*
 * Runs a strip of pattern pieces that grows towards negative z ahead of the player. Start loads
 * the library and begins laying, Update continues it piece by piece, and the start piece brings
 * the player with it. During a run FixedUpdate drops passed pieces, tops up the strip and shifts
 * everything back towards the origin, while LateUpdate moves the camera target, scores and ends
 * the run. The three onScreen lists share their indices and must change together. newPatternStartZ
 * is in rows, transforms in world units.
 */
#include "games/tiles/game1.h"

#include <cmath>
#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "games/tiles/argument_event.h"
#include "games/tiles/board_recipe.h"
#include "games/tiles/bullet.h"
#include "games/tiles/floating_text.h"
#include "games/tiles/level_tiles.h"
#include "games/tiles/pattern.h"
#include "games/tiles/pattern_loader.h"
#include "games/tiles/pattern_settings.h"
#include "games/tiles/tesk_object_pool.h"
#include "games/tiles/tesk_player_controller.h"
#include "games/tiles/utilities/smooth_follow_camera_2d.h"

using Tesk::PatternSettings;

namespace {

// Searches depth first, the node itself included, and answers the first match or nullptr.
engine::Node* findStartSymbol(engine::Node& root) {
  if (root.name() == "Start_Symbol") return &root;
  for (std::size_t i = 0; i < root.childCount(); ++i)
    if (engine::Node* found = findStartSymbol(*root.child(i))) return found;
  return nullptr;
}

Tesk::TeskCharacterController* runnerController(engine::Node* character) {
  return character ? character->getComponent<Tesk::TeskCharacterController>() : nullptr;
}

}  // namespace

// The order of the tests matters: a connector takes its slot whatever the difficulty, yet still
// counts towards the limits. With 3 easy and 4 medium patterns, the counts 2 to 3 are easy, 4 to 7
// medium and 8 onwards hard, except where a connector falls.
Game1Piece game1PieceKind(int count, int numberOfEasyPatterns, int numberOfMediumPatterns) {
  if (count == 1) return Game1Piece::Start;
  if (count % Game1::kConnectorInterval == 0) return Game1Piece::Connector;
  if (count <= numberOfEasyPatterns) return Game1Piece::Easy;
  if (count > numberOfEasyPatterns + numberOfMediumPatterns) return Game1Piece::Hard;
  return Game1Piece::Medium;
}

void Game1::Reflect(engine::Reflection<Game1>& r) {
  r.field("characterTemplate", &Game1::characterTemplate)
      .field("cameraTarget", &Game1::cameraTarget)
      .field("patternParentContainer", &Game1::patternParentContainer)
      .field("scoreText", &Game1::scoreText)
      .field("goldText", &Game1::goldText)
      .field("uiCanvas", &Game1::uiCanvas)
      .field("menuPanel", &Game1::menuPanel)
      .field("gameOverPanel", &Game1::gameOverPanel)
      .field("floatingTextTemplate", &Game1::floatingTextTemplate)
      .field("pickup1", &Game1::pickup1)
      .field("pickup2", &Game1::pickup2)
      .field("buttonClip", &Game1::buttonClip)
      .field("myAudio", &Game1::myAudio)
      .field("initialCharacterRotation", &Game1::initialCharacterRotation)
      .field("movementStyle", &Game1::movementStyle)
      .field("cameraTargetSpeed", &Game1::cameraTargetSpeed)
      .field("numberOfEasyPatterns", &Game1::numberOfEasyPatterns)
      .field("numberOfMediumPatterns", &Game1::numberOfMediumPatterns)
      .field("gameOverMenuDelay", &Game1::gameOverMenuDelay)
      .operation("StartGame", &Game1::StartGame)
      .operation("RestartGame", &Game1::RestartGame)
      .operation("Pause", &Game1::Pause)
      .operation("GameOver", &Game1::GameOver)
      .operation("LoadGame1", &Game1::LoadGame1);
}

void Game1::declarePositionHandlers() {
  Tesk::positionHandler<Game1>("SmashedPot", &Game1::SmashedPot);
  Tesk::positionHandler<Game1>("PickedUpCoin", &Game1::PickedUpCoin);
}

void Game1::Start() {
  Tesk::PatternLoader* loader = Tesk::PatternLoader::instance.get();
  if (!loader || !patternParentContainer) {
    engine::log::error(describe() + ": no pattern library or pattern container; no strip is laid");
    // Makes layIfDue refuse from here on, even if laying is asked for again.
    libraryMissing_ = true;
    return;
  }
  // Must come before startLaying, which asks the library for a piece at once.
  loader->LoadPatterns();
  startLaying();
}

// ---- laying

void Game1::startLaying() {
  // The first piece is laid within this call; the counter only records that a task goes on in
  // Update. Calls made while others still run add up, so several pieces can be laid in one frame.
  if (layIfDue()) ++layingTasks_;
}

// Each running task lays at most one piece per frame and ends once nothing is due.
void Game1::Update() {
  // Takes the count and zeroes it, so that only tasks that laid something enter themselves again.
  // With two tasks and one piece due, one task is left for the next frame.
  const int running = std::exchange(layingTasks_, 0);
  for (int i = 0; i < running; ++i)
    if (layIfDue()) ++layingTasks_;
}

bool Game1::layIfDue() {
  Tesk::PatternLoader* loader = Tesk::PatternLoader::instance.get();
  if (libraryMissing_ || !loader || !patternParentContainer) return false;
  // The start piece skips the length test, which answers false as long as there is no player.
  if (!spawnStartPattern && !stripShort()) return false;
  engine::Node* original = choosePiece(*loader);
  if (!original) {
    // The library warned about the missing kind; without a start piece there is no run.
    if (std::exchange(spawnStartPattern, false)) engine::log::error(describe() + ": no start piece; the run cannot begin");
    return false;
  }
  layPiece(*original);
  return true;
}

bool Game1::stripShort() const {
  const engine::Node* player = activeCharacter.get();
  if (!player) return false;
  // The player runs towards negative z, so the difference is the length of strip still ahead. If
  // cells were 2 units, a player at z = -10 and an end at row -25 would leave 40 units.
  return player->transform().position().z - newPatternStartZ * PatternSettings::tiledSize < kPatternSpawnDistance;
}

engine::Node* Game1::choosePiece(Tesk::PatternLoader& loader) {
  // layPiece raises the counter only after the choice, so the piece being chosen is one past it.
  const int next = numberOfPatternsAdded + 1;
  // The topEntrances of the piece laid last, or -1 when no piece is on screen.
  const int entrance = onScreenPatternEntrances.empty() ? -1 : onScreenPatternEntrances.back();
  switch (spawnStartPattern ? Game1Piece::Start : game1PieceKind(next, numberOfEasyPatterns, numberOfMediumPatterns)) {
    case Game1Piece::Start: return loader.GetStartPattern();
    case Game1Piece::Connector: return loader.GetConnectorPattern();
    case Game1Piece::Easy: return loader.GetEasyPattern(entrance);
    case Game1Piece::Medium: return loader.GetMediumPattern(entrance);
    case Game1Piece::Hard: return loader.GetHardPattern(entrance);
  }
  return nullptr;
}

void Game1::layPiece(engine::Node& original) {
  ++patternIndex;
  ++numberOfPatternsAdded;
  const auto* pattern = original.getComponent<Tesk::Pattern>();
  const int gridZ = pattern ? pattern->gridZ : 1;
  // Carries the saved edge into the shared row arithmetic. place() answers the row for the piece's
  // origin and moves the edge, which is stored back for the next piece.
  Tesk::PatternStrip strip{newPatternStartZ, -1};
  const float row = strip.place(gridZ);
  newPatternStartZ = strip.edge;
  engine::Node* piece = world()->instantiate(original, patternParentContainer.get());
  piece->setName(original.name());
  piece->transform().localPosition = {0, 0, row * PatternSettings::tiledSize};
  std::vector<Tesk::LevelTiles*> tiles;
  piece->getComponentsInChildren(tiles, true);
  for (Tesk::LevelTiles* tile : tiles) tile->Initialize();
  onScreenPatterns.push_back(piece);
  // Offset from the origin to half a cell past the piece's far end. The division is whole: 5 rows
  // give 3 cells, 6 rows give 4. removePassedPiece tests this point.
  onScreenPatternEdges.push_back(-(static_cast<float>(gridZ / 2 + 1) * PatternSettings::tiledSize));
  onScreenPatternEntrances.push_back(pattern ? pattern->topEntrances : 0);
  // The flag is cleared as it is read, so one start piece creates one player.
  if (std::exchange(spawnStartPattern, false)) createPlayer(*piece);
}

void Game1::createPlayer(engine::Node& startPiece) {
  engine::Node* marker = findStartSymbol(startPiece);
  if (!characterTemplate || !marker) {
    engine::log::error(describe() + (characterTemplate ? ": the start piece has no Start_Symbol" : ": no characterTemplate") +
                       "; the run has no player");
    return;
  }
  engine::Node* player = world()->instantiate(*characterTemplate, patternParentContainer.get());
  player->transform().setLocalEulerAngles(initialCharacterRotation);
  player->transform().setPosition(marker->transform().position() + glm::vec3(0, PatternSettings::playerYOffset, 0));
  if (auto* controller = runnerController(player)) {
    controller->movementStyle = movementStyle;
    controller->activate = false;  // StartGame switches it on
  }
  if (auto* input = player->getComponent<Tesk::TeskPlayerController>()) input->tapToMove = false;
  activeCharacter = player;
  // The z that LateUpdate counts rows from; recentre has to shift it along with the world.
  characterInitialPosition = player->transform().position().z;
  engine::Node* target = cameraTarget.get();
  if (!target) return;
  target->transform().setPosition(player->transform().position());
  engine::Camera* camera = engine::Camera::main();
  if (auto* follow = camera ? camera->node().getComponent<Tesk::SmoothFollowCamera2D>() : nullptr) {
    follow->target = target;
  } else {
    engine::log::warning(describe() + ": the main camera has no SmoothFollowCamera2D; the view stays where it is");
  }
}

// ---- the run

void Game1::StartGame() {
  if (auto* controller = runnerController(activeCharacter.get())) controller->activate = true;
  if (engine::Node* panel = menuPanel.get()) panel->setActive(false);
  // LateUpdate and FixedUpdate return early until this is set, so the camera target stands still
  // before the run.
  gameStarted = true;
  play(buttonClip);
}

void Game1::LateUpdate() {
  if (!gameStarted || gameOver) return;
  engine::Node* player = activeCharacter.get();
  if (!player) {
    // Set now, though the panel waits for gameOverMenuDelay; otherwise each later frame would
    // schedule another GameOver.
    gameOver = true;
    invoke("GameOver", gameOverMenuDelay);
    return;
  }
  const glm::vec3 at = player->transform().position();
  if (const engine::Camera* camera = viewCamera()) {
    // Viewport coordinates run from 0 to 1 across the view. The tested point lies half a cell
    // ahead of the player, so the run ends when that point passes the right or top edge.
    const glm::vec3 seen = camera->worldToViewportPoint(at + glm::vec3(0, 0, -0.5f * PatternSettings::tiledSize));
    if (seen.x > 1 || seen.y > 1) {
      if (auto* controller = runnerController(player)) controller->activate = false;
      GameOver();
      return;
    }
  }
  moveCameraTarget(time().deltaTime);
  // If cells were 2 units, a player 7 units from the start would have reached row 3. The score
  // only rises, so stepping back costs nothing.
  const int reached = static_cast<int>(std::floor((characterInitialPosition - at.z) / PatternSettings::tiledSize));
  if (reached > score) {
    score = reached;
    setLabel(scoreText.get(), std::to_string(score));
  }
}

// The target creeps on at its own pace and closes on a player ahead of it in proportion to the lead.
void Game1::moveCameraTarget(float dt) {
  engine::Node* target = cameraTarget.get();
  const engine::Node* player = activeCharacter.get();
  if (!target || !player) return;
  engine::Transform& t = target->transform();
  t.translate(t.transformDirection({0, 0, -cameraTargetSpeed * dt}));
  // Positive when the player is further along negative z than the target. A lead of 3 units at a
  // dt of 0.02 adds 0.06 to this frame's step.
  const float lead = t.position().z - player->transform().position().z;
  if (lead > 0) t.translate(t.transformDirection({0, 0, -dt * lead}));
}

void Game1::FixedUpdate() {
  if (!gameStarted || gameOver || !activeCharacter) return;
  removePassedPiece();
  const float playerZ = activeCharacter->transform().position().z;
  if (playerZ < kRecentreBeyond) {
    // Brings the player back to z = 0. Without such shifts the coordinates would keep growing and
    // lose float precision. Laying is not lost, as the next fixed step tests for it again.
    recentre(-playerZ);
  } else if (playerZ - newPatternStartZ < kNewSpawnDistance) {
    // The running end is compared in rows, not world units, so this holds nearly always; the
    // tasks it starts end at once while the strip is long enough.
    startLaying();
  }
}

void Game1::removePassedPiece() {
  const engine::Camera* camera = viewCamera();
  if (!camera) return;
  // Half the grid's width plus one cell to the side. With the stored edge it gives a corner just
  // outside the tiles, so a piece is not removed while that corner is still in view.
  const float cornerX = -(PatternSettings::tiledSize * (static_cast<float>(PatternSettings::gridX) * 0.5f + 1));
  for (std::size_t i = 0; i < onScreenPatterns.size(); ++i) {
    engine::Node* piece = onScreenPatterns[i].get();
    if (piece) {
      const glm::vec3 corner = piece->transform().position() + glm::vec3(cornerX, 0, onScreenPatternEdges[i]);
      // A point behind the camera has no meaningful projection: such a piece lies far ahead.
      const glm::vec3 seen = camera->worldToViewportPoint(corner);
      if (seen.z <= 0 || seen.x <= 1) continue;
    }
    // The same index goes from all three lists. Returning after one removal means no index is used
    // once the entries have moved up; further pieces wait for the next call. An entry whose piece
    // is already gone is dropped the same way.
    onScreenPatterns.erase(onScreenPatterns.begin() + static_cast<std::ptrdiff_t>(i));
    onScreenPatternEdges.erase(onScreenPatternEdges.begin() + static_cast<std::ptrdiff_t>(i));
    onScreenPatternEntrances.erase(onScreenPatternEntrances.begin() + static_cast<std::ptrdiff_t>(i));
    if (piece) releasePiece(*piece, false);
    return;
  }
}

// Hands the piece's bullets and tile visuals back to the pool, then destroys it.
void Game1::releasePiece(engine::Node& piece, bool freeMarkers) {
  // Pooled nodes have to leave before the destroy below, which would take them along as children
  // of the piece.
  if (Tesk::TeskObjectPool* pool = Tesk::TeskObjectPool::instance.get()) {
    std::vector<Tesk::Bullet*> bullets;
    piece.getComponentsInChildren(bullets, true);
    for (Tesk::Bullet* bullet : bullets)
      if (!bullet->destroyRequested()) pool->ReleaseObject(&bullet->node());
  }
  // Only RestartGame asks for this, having destroyed the player that may have been occupying a
  // marker.
  if (freeMarkers) {
    std::vector<Tesk::GroundCollider*> markers;
    piece.getComponentsInChildren(markers, true);
    for (Tesk::GroundCollider* marker : markers) marker->occupied = false;
  }
  std::vector<Tesk::LevelTiles*> tiles;
  piece.getComponentsInChildren(tiles, true);
  for (Tesk::LevelTiles* tile : tiles) tile->releaseVisual();
  world()->destroy(&piece);
}

void Game1::recentre(float d) {
  const glm::vec3 shift(0, 0, d);
  if (engine::Camera* camera = viewCamera()) camera->node().transform().translate(shift);
  for (const auto& piece : onScreenPatterns)
    if (engine::Node* laid = piece.get()) laid->transform().translate(shift);
  // A player not yet standing on a cell hangs from the container itself.
  engine::Node* player = activeCharacter.get();
  // A player standing on a cell has already moved with its piece, and a second shift would double
  // the distance.
  if (player && player->parent() == patternParentContainer.get()) player->transform().translate(shift);
  if (engine::Node* target = cameraTarget.get()) target->transform().translate(shift);
  // The start line moves too, so the score does not jump. The strip's end is in rows, hence the
  // division: with 2-unit cells a shift of 100 adds 50 rows.
  characterInitialPosition += d;
  newPatternStartZ += d / PatternSettings::tiledSize;
}

void Game1::GameOver() {
  if (engine::Node* panel = gameOverPanel.get()) panel->setActive(true);
  gameOver = true;
}

void Game1::RestartGame() {
  play(buttonClip);
  if (engine::Node* player = activeCharacter.get()) world()->destroy(player);
  activeCharacter.reset();
  while (!onScreenPatterns.empty()) {
    engine::Node* piece = onScreenPatterns.back().get();
    // The entry leaves all three lists before the piece is released, so the loop ends even when a
    // reference is already empty.
    onScreenPatterns.pop_back();
    onScreenPatternEdges.pop_back();
    onScreenPatternEntrances.pop_back();
    if (piece) releasePiece(*piece, true);
  }
  if (engine::Node* panel = gameOverPanel.get()) panel->setActive(false);
  LoadGame1();
}

void Game1::LoadGame1() { world()->loadScene("Game1"); }

void Game1::Pause() {
  float& scale = world()->time().timeScale;
  // Any scale other than about zero counts as running, so a game paused at 0.5 resumes at 1.
  scale = std::abs(scale) < 1e-4f ? 1.0f : 0.0f;
}

// Camera::main walks the whole tree, which here holds every tile of the strip.
engine::Camera* Game1::viewCamera() {
  // Searched for again only when the stored reference is empty, for instance after the camera was
  // destroyed.
  if (!camera_) camera_ = engine::Camera::main();
  return camera_.get();
}

// ---- gold

void Game1::SmashedPot(glm::vec3 position) {
  // Gold is a total of its own; score counts only the rows reached.
  gold += kPotScore;
  setLabel(goldText.get(), std::to_string(gold));
  CreateFloatingText(position, std::to_string(kPotScore));
  play(pickup2);
}

void Game1::PickedUpCoin(glm::vec3 position) {
  gold += kCoinScore;
  setLabel(goldText.get(), std::to_string(gold));
  CreateFloatingText(position, std::to_string(kCoinScore));
  play(pickup1);
}

void Game1::CreateFloatingText(glm::vec3 position, const std::string& text) {
  Tesk::createFloatingText(floatingTextTemplate.get(), uiCanvas.get(), position, text);
}

void Game1::setLabel(engine::Node* label, const std::string& text) {
  // A missing node or a node without a Text is passed over silently, so a scene may leave out a
  // label.
  if (auto* shown = label ? label->getComponent<engine::Text>() : nullptr) shown->text = text;
}

void Game1::play(const std::shared_ptr<const engine::AudioClip>& clip) {
  if (clip && myAudio) myAudio->PlayOneShot(clip);
}
