/*
 * Builds a board from the chosen templates, follows the player along it with the camera and takes
 * it down again. SetupScene depends on its order: laying the pieces records the viewport range of
 * their tiles and the strip's length, creating the player records its starting z, and fitCamera
 * reads all three. FixedUpdate then blends between the two camera poses that the fit stored.
 * Lengths along the strip are in rows and turn into world units through
 * PatternSettings::tiledSize.
 */
#include "games/tiles/board_manager.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/world.h"
#include "games/tiles/board_recipe.h"
#include "games/tiles/bullet.h"
#include "games/tiles/level_tiles.h"
#include "games/tiles/pattern.h"
#include "games/tiles/pattern_loader.h"
#include "games/tiles/pattern_settings.h"
#include "games/tiles/tesk_ai_controller.h"
#include "games/tiles/tesk_object_pool.h"

namespace Tesk {

namespace {

// Searches depth first and returns the first match, which may be the root itself.
engine::Node* findNamed(engine::Node& root, std::string_view name) {
  if (root.name() == name) return &root;
  for (std::size_t i = 0; i < root.childCount(); ++i)
    if (engine::Node* found = findNamed(*root.child(i), name)) return found;
  return nullptr;
}

}  // namespace

void BoardManager::Reflect(engine::Reflection<BoardManager>& r) {
  using B = BoardManager;
  r.field("characterTemplate", &B::characterTemplate)
      .field("movementStyle", &B::movementStyle)
      .field("initialCharacterRotation", &B::initialCharacterRotation)
      .field("patternParentContainer", &B::patternParentContainer)
      .field("minBoardLength", &B::minBoardLength)
      .field("easyDifficultyIndex", &B::easyDifficultyIndex)
      .field("mediumDifficultyIndex", &B::mediumDifficultyIndex)
      .field("levelIntervalTillBoss", &B::levelIntervalTillBoss)
      .operation("SetupScene", &B::SetupScene)
      .operation("ClearBoard", &B::ClearBoard);
}

void BoardManager::SetupScene(int level) {
  PatternLoader* loader = PatternLoader::instance.get();
  if (!loader || !loader->usable() || !patternParentContainer) {
    engine::log::error(describe() + ": no usable pattern library or pattern container; no board is built");
    return;
  }
  const BoardRecipe recipe{minBoardLength, easyDifficultyIndex, mediumDifficultyIndex, levelIntervalTillBoss};
  const std::vector<engine::Node*> pieces = chooseBoard(*loader, level, recipe);
  float strip = 0;
  // Both start outside the view on the wrong side, so the first tile measured replaces them. If
  // none is measured, yMax > 1 and yMin < 0 both fail and the board counts as fitting.
  yMin = 2;
  yMax = -1;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (!pieces[i]) continue;  // a kind the library lacks (the loader warned)
    engine::Node* piece = layPiece(*pieces[i], strip);
    // Only the first entry can create the player, and a character that already exists is kept.
    if (i == 0 && !activeCharacter) createPlayer(*piece);
  }
  // The strip runs towards -z, so this is negative for a board that has rows: 20 rows give -20.
  newPatternStartZ = strip;
  fitCamera();
}

engine::Node* BoardManager::layPiece(engine::Node& original, float& strip) {
  const auto* pattern = original.getComponent<Pattern>();
  // The strip's edge is carried from piece to piece through `strip`. From edge 0, a piece of 5
  // rows gets its origin at -2.5 and leaves the edge at -5.
  PatternStrip laying{strip, -1};
  // A piece without a Pattern takes up one row and is recorded with no entrances.
  const float row = laying.place(pattern ? pattern->gridZ : 1);
  strip = laying.edge;
  engine::Node* piece = world()->instantiate(original, patternParentContainer.get());
  piece->setName(original.name());
  piece->transform().localPosition = {0, 0, row * PatternSettings::tiledSize};
  std::vector<LevelTiles*> tiles;
  piece->getComponentsInChildren(tiles, true);
  const engine::Camera* camera = engine::Camera::main();
  for (LevelTiles* tile : tiles) {
    tile->Initialize();
    if (!camera) continue;
    const float y = camera->worldToViewportPoint(tile->transform().position()).y;
    yMin = std::min(yMin, y);
    yMax = std::max(yMax, y);
  }
  spawnedPatterns.push_back(piece);
  spawnedPatternsEntrances.push_back(pattern ? pattern->topEntrances : 0);
  return piece;
}

void BoardManager::createPlayer(engine::Node& startPiece) {
  engine::Node* marker = findNamed(startPiece, "Start_Symbol");
  if (!characterTemplate || !marker) {
    engine::log::error(describe() + (characterTemplate ? ": the start piece has no Start_Symbol" : ": no characterTemplate") +
                       "; the board has no player");
    return;
  }
  engine::Node* player = world()->instantiate(*characterTemplate, patternParentContainer.get());
  player->transform().setLocalEulerAngles(initialCharacterRotation);
  player->transform().setPosition(marker->transform().position() + glm::vec3(0, PatternSettings::playerYOffset, 0));
  if (auto* controller = player->getComponent<TeskCharacterController>()) {
    controller->movementStyle = movementStyle;
    controller->activate = false;  // the mode switches it on
  }
  activeCharacter = player;
  // Read after the player is placed, as a world z: both the camera's start pose and the follow
  // measure from it.
  initialCharacterZPosition = player->transform().position().z;
}

// The camera's pose in the scene frames world z = 0; shifting it along z frames another row.
void BoardManager::fitCamera() {
  engine::Camera* camera = engine::Camera::main();
  camera_ = camera;
  if (!camera) return;
  engine::Transform& eye = camera->node().transform();
  const float cell = PatternSettings::tiledSize;
  const glm::vec3 base = eye.position();
  // Half the strip's length moves the view to the middle of the board: -20 rows shift it by -10
  // cells. A board that fits keeps this pose.
  eye.setPosition(base + glm::vec3(0, 0, newPatternStartZ * 0.5f * cell));
  cameraXMaxPosition = eye.position();
  cameraXMinPosition = eye.position();
  // The range was measured while the pieces were laid, before the move above. The viewport spans 0
  // to 1, so one tile position beyond either end makes the board overflow.
  boardOverflow = yMax > 1 || yMin < 0;
  if (!boardOverflow) return;
  // The two poses differ along z only. With cells of size 1, the player at z = -2 and a strip of
  // -20, the start pose is shifted by -4 and the end pose by -18.
  cameraXMaxPosition = base + glm::vec3(0, 0, initialCharacterZPosition - kStartRowsAhead * cell);
  cameraXMinPosition = base + glm::vec3(0, 0, (newPatternStartZ + kEndRowsBeyond) * cell);
  eye.setPosition(cameraXMaxPosition);
  oldt = 0;
}

void BoardManager::FixedUpdate() {
  engine::Node* player = activeCharacter.get();
  engine::Camera* camera = camera_.get();
  // The test for zero also guards the division below.
  if (!player || !boardOverflow || !camera || newPatternStartZ == 0) return;
  // Both parts are negative as the player advances, so progress is positive: from z = -2 to -12 on
  // a strip of -20 with cells of size 1 it is -10 / -20 = 0.5.
  const float progress = (player->transform().position().z - initialCharacterZPosition) / (newPatternStartZ * PatternSettings::tiledSize);
  // Closes part of the gap each step: at 0.02 s the share is 0.015, so from 0 towards 0.5 oldt
  // moves to 0.0075.
  oldt = glm::mix(oldt, progress, time().deltaTime * kFollowRate);
  // The clamp keeps the camera between the two poses when the player stands behind the start or
  // beyond the strip's end.
  camera->node().transform().setPosition(glm::mix(cameraXMaxPosition, cameraXMinPosition, std::clamp(oldt, 0.0f, 1.0f)));
}

void BoardManager::ClearBoard() {
  TeskObjectPool* pool = TeskObjectPool::instance.get();
  // The per-piece work comes before the container's children are destroyed below, because
  // releasing visuals and resetting markers needs the tiles alive.
  for (auto it = spawnedPatterns.rbegin(); it != spawnedPatterns.rend(); ++it) {
    engine::Node* piece = it->get();
    if (!piece) continue;
    std::vector<TeskAIController*> enemies;
    piece->getComponentsInChildren(enemies, true);
    for (TeskAIController* enemy : enemies) world()->destroy(&enemy->node());
    // Bullets are looked up in the whole world, not below the piece; those already being destroyed
    // are not handed to the pool.
    for (Bullet* bullet : world()->findObjectsOfType<Bullet>())
      if (pool && !bullet->destroyRequested()) pool->ReleaseObject(&bullet->node());
    std::vector<GroundCollider*> markers;
    piece->getComponentsInChildren(markers, true);
    for (GroundCollider* marker : markers) marker->occupied = false;
    std::vector<LevelTiles*> tiles;
    piece->getComponentsInChildren(tiles, true);
    for (LevelTiles* tile : tiles) tile->releaseVisual();
  }
  spawnedPatterns.clear();
  spawnedPatternsEntrances.clear();
  if (engine::Node* player = activeCharacter.get()) world()->destroy(player);
  // Must be empty for the next SetupScene, which creates a player only when there is none.
  activeCharacter.reset();
  // Counting upwards relies on destroy leaving the child list unchanged during the loop.
  if (engine::Node* container = patternParentContainer.get())
    for (std::size_t i = 0; i < container->childCount(); ++i) world()->destroy(container->child(i));
}

}  // namespace Tesk
