#include "games/tiles/game1_autoplay.h"

#include <cmath>
#include <deque>

#include "engine/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "games/tiles/autoplay_tap.h"
#include "games/tiles/bullet.h"
#include "games/tiles/button_tile.h"
#include "games/tiles/chopping_block.h"
#include "games/tiles/fire_tile.h"
#include "games/tiles/game1.h"
#include "games/tiles/level_tiles.h"
#include "games/tiles/pattern_settings.h"
#include "games/tiles/spikes.h"
#include "games/tiles/tesk_player_controller.h"

namespace Tesk {

namespace {

constexpr int kRunnerSteps[4][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};  // ahead first
constexpr int kPlanRows = 30;   // how far ahead the plan looks
constexpr int kButtonLead = 3;  // a way ending this few rows past a button is taken for barred by its door

Game1* runnerGame(const engine::World& world) {
  engine::Node* node = world.find("Game1");
  return node ? node->getComponent<Game1>() : nullptr;
}

}  // namespace

void Game1Autoplay::Update() {
  Game1* game = runnerGame(*world());
  if (!game) return;
  engine::Input& input = engine::Input::shared();
  if (swipeFrame_ > 0) {
    // One frame each for the press, the move and the release, as a finger would.
    if (swipeFrame_ == 1) input.movePointer(swipeTo_);
    if (swipeFrame_ == 2) input.releasePointer();
    swipeFrame_ = swipeFrame_ == 2 ? 0 : swipeFrame_ + 1;
    return;
  }
  if (!game->gameStarted) {
    pressPlay();
    return;
  }
  engine::Node* body = game->activeCharacter.get();
  auto* player = body ? body->getComponent<TeskPlayerController>() : nullptr;
  if (game->gameOver || !player || !player->activate) return;
  steer(*player);
}

void Game1Autoplay::pressPlay() {
  engine::Node* button = world()->find("PlayButton");
  tapEveryOtherFrame(button, pressFrame_);
}

// Plans once per cell set off for; a player that stopped (against a wall, after a smash) is
// planned for every frame until it walks again.
void Game1Autoplay::steer(TeskPlayerController& player) {
  const std::optional<Cell> stand = standOf(player);
  if (!stand) return;  // falling
  const glm::ivec2 walking(player.horizontal, player.vertical);
  if (walking != glm::ivec2(0) && plannedFrom_ == stand) return;
  readStrip(player);
  std::optional<Cell> next = nextCell(player, *stand, true);
  if (!next) next = nextCell(player, *stand, false);
  if (!next) return;
  plannedFrom_ = stand;
  const glm::ivec2 step(next->x - stand->x, next->z - stand->z);
  if (step != walking) swipe(player, step);
}

std::optional<Game1Autoplay::Cell> Game1Autoplay::standOf(const TeskPlayerController& player) const {
  const GroundCollider* marker = player.idle ? player.parentGroundCollider.get() : player.targetGroundCollider.get();
  if (!marker) return std::nullopt;
  return cellOf(marker->node().transform().position());
}

void Game1Autoplay::readStrip(const TeskPlayerController& player) {
  cells_.clear();
  buttons_.clear();
  const std::vector<GroundCollider*> markers = world()->findObjectsOfType<GroundCollider>();
  if (markers.empty()) return;
  // Cells lie a whole number of cells apart, from an origin the pieces' lengths decide.
  const float size = PatternSettings::tiledSize > 0 ? PatternSettings::tiledSize : 1;
  const glm::vec3 any = markers.front()->node().transform().position() / size;
  phase_ = {any.x - std::floor(any.x), any.z - std::floor(any.z)};
  for (GroundCollider* marker : markers) {
    if (std::abs(marker->node().transform().position().y) > 0.5f) continue;  // a lowered lift
    const bool mine = marker == player.parentGroundCollider.get() || marker == player.targetGroundCollider.get();
    if (marker->occupied && !mine) continue;
    if (marker->node().tag == "ChangeDirection") continue;  // a bounce pad only sends the player back
    const engine::Node* tile = marker->levelTile.get();
    const bool hazard = tile && (tile->getComponent<Spikes>() || tile->getComponent<FireTile>());
    const Cell at = cellOf(marker->node().transform().position());
    cells_[at] = hazard ? Footing::Hazard : Footing::Safe;
    if (const auto* button = tile ? tile->getComponent<ButtonTile>() : nullptr; button && !button->switchedOn) buttons_.push_back(at);
  }
  markWeaponReach();
}

// An axe sweeps the cells around its block; a bullet flies on through the cells ahead of it.
void Game1Autoplay::markWeaponReach() {
  auto mark = [this](Cell at) {
    if (auto known = cells_.find(at); known != cells_.end()) known->second = Footing::Hazard;
  };
  for (const ChoppingBlock* block : world()->findObjectsOfType<ChoppingBlock>()) {
    const Cell at = cellOf(block->transform().position());
    for (int dx = -1; dx <= 1; ++dx)
      for (int dz = -1; dz <= 1; ++dz) mark({at.x + dx, at.z + dz});
  }
  const float size = PatternSettings::tiledSize;
  for (const Bullet* bullet : world()->findObjectsOfType<Bullet>()) {
    const glm::vec3 at = bullet->transform().position();
    for (int ahead = 0; ahead <= 2; ++ahead) mark(cellOf(at + bullet->transform().forward() * (size * static_cast<float>(ahead))));
  }
}

// The cell after `from` on the shortest way to the farthest reachable row, or to a button first
// when that row lies just past it (a closed door bars the way on).
std::optional<Game1Autoplay::Cell> Game1Autoplay::nextCell(const TeskPlayerController& player, Cell from,
                                                           bool careful) const {
  std::map<Cell, Cell> cameFrom{{from, from}};
  std::deque<Cell> frontier{from};
  Cell best = from;
  while (!frontier.empty()) {
    const Cell cell = frontier.front();
    frontier.pop_front();
    if (cell.z < best.z) best = cell;
    for (const auto& step : kRunnerSteps) {
      const Cell next{cell.x + step[0], cell.z + step[1]};
      if (next.z < from.z - kPlanRows || cameFrom.contains(next)) continue;
      auto known = cells_.find(next);
      if (known == cells_.end() || (careful && known->second == Footing::Hazard)) continue;
      if (blockedBetween(player, cell, next)) continue;
      cameFrom[next] = cell;
      frontier.push_back(next);
    }
  }
  for (const Cell& button : buttons_)
    if (cameFrom.contains(button) && !(button == from) && best.z >= button.z - kButtonLead) {
      best = button;
      break;
    }
  if (best == from) return std::nullopt;
  Cell first = best;
  while (!(cameFrom.at(first) == from)) first = cameFrom.at(first);
  return first;
}

// Pots count as walls: smashing one would stop the walk.
bool Game1Autoplay::blockedBetween(const TeskPlayerController& player, Cell from, Cell to) const {
  const glm::vec3 lift(0, PatternSettings::playerYOffset, 0);
  return engine::Physics::Linecast(centreOf(from) + lift + player.barrierOffset, centreOf(to) + lift + player.barrierOffset,
                                   player.barrierLayerMask);
}

// The player reads a swipe along its horizontal screen vector as a step of -1 in x, and one
// along its vertical screen vector as +1 in z.
void Game1Autoplay::swipe(const TeskPlayerController& player, glm::ivec2 step) {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  glm::vec2 along = step.x != 0 ? glm::vec2(player.horizontalVector) * static_cast<float>(-step.x)
                                : glm::vec2(player.verticalVector) * static_cast<float>(step.y);
  if (glm::length(along) <= 0) return;
  along = glm::normalize(along) * kSwipePixels;
  const glm::vec2 centre(static_cast<float>(camera->pixelSize().x) / 2, static_cast<float>(camera->pixelSize().y) / 2);
  swipeTo_ = centre + along;
  engine::Input::shared().pressPointer(centre);
  swipeFrame_ = 1;
}

Game1Autoplay::Cell Game1Autoplay::cellOf(const glm::vec3& at) const {
  const float size = PatternSettings::tiledSize > 0 ? PatternSettings::tiledSize : 1;
  return {static_cast<int>(std::lround(at.x / size - phase_.x)), static_cast<int>(std::lround(at.z / size - phase_.y))};
}

glm::vec3 Game1Autoplay::centreOf(Cell cell) const {
  const float size = PatternSettings::tiledSize;
  return {(static_cast<float>(cell.x) + phase_.x) * size, 0, (static_cast<float>(cell.z) + phase_.y) * size};
}

void installGame1Autoplay(engine::World& world) {
  auto equip = [&world](const std::string& scene) {
    if (scene == "Game1" && !world.find("Game1Autoplay")) world.createNode("Game1Autoplay")->addComponent<Game1Autoplay>();
  };
  equip(world.sceneName());
  world.onSceneLoaded(equip);
}

}  // namespace Tesk
