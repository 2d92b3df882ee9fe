/*
 * Plays the board levels by itself, deciding each frame whether to finish a swipe, press play,
 * wait or make one more step. A step begins with a fresh snapshot of the board, searches it for a
 * coin, goal or button, and turns the first move of the way into a swipe that later frames
 * complete. The snapshot also sets the grid offset used to convert between world positions and
 * cells, so it must come before either conversion. Hazard timers are refreshed before planning,
 * because the snapshot judges spikes and fire by how long ago they changed.
 */
#include "games/tiles/game2_autoplay.h"

#include <algorithm>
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
#include "games/tiles/board_manager.h"
#include "games/tiles/button_tile.h"
#include "games/tiles/fire_tile.h"
#include "games/tiles/game1_autoplay.h"
#include "games/tiles/game2.h"
#include "games/tiles/game3_autoplay.h"
#include "games/tiles/level_tiles.h"
#include "games/tiles/pattern_settings.h"
#include "games/tiles/pot.h"
#include "games/tiles/spikes.h"
#include "games/tiles/tesk_ai_controller.h"
#include "games/tiles/tesk_player_controller.h"

namespace Tesk {

namespace {

// The search tries neighbours in this order, which also settles which of several equally short
// ways is taken.
constexpr int kSteps[4][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};  // up the board first

}  // namespace

void Game2Autoplay::Update() {
  Game2* game = Game2::instance.get();
  if (!game) return;
  engine::Input& input = engine::Input::shared();
  if (swipeFrame_ > 0) {
    // One frame each for the press, the move and the release, as a finger would.
    if (swipeFrame_ == 1) input.movePointer(swipeTo_);
    if (swipeFrame_ == 2) input.releasePointer();
    // swipeTowards pressed the pointer and left 1 here; the next frame moves it and counts to 2,
    // the one after releases it and returns to 0.
    swipeFrame_ = swipeFrame_ == 2 ? 0 : swipeFrame_ + 1;
    return;
  }
  if (!game->gameStarted) {
    pressPlay();
    return;
  }
  // Comes before the returns below so that changes are timed even while the player moves; one
  // noticed late would make a hazard look fresher than it is.
  noteHazards();
  engine::Node* board = world()->find("BoardManager");
  auto* builder = board ? board->getComponent<BoardManager>() : nullptr;
  engine::Node* body = builder ? builder->activeCharacter.get() : nullptr;
  auto* player = body ? body->getComponent<TeskPlayerController>() : nullptr;
  // A player about to be pushed on (a bounce pad, a sliding floor) is left to it: a swipe made
  // now would be latched and spent after the push.
  // So does one whose last swipe is still latched: it would take that step first.
  if (!player || !player->activate || !player->idle || player->skipTurn || player->onSlidingGround || !player->touchConsumed)
    return;
  if (waitFrames_ > 0) {
    --waitFrames_;
    return;
  }
  play(*player);
}

void Game2Autoplay::pressPlay() {
  engine::Node* button = world()->find("PlayButton");
  tapEveryOtherFrame(button, pressFrame_);
}

// Plans from scratch for every step and uses only the first move of the way, so enemies and
// hazards that have changed count at the next stand.
void Game2Autoplay::play(TeskPlayerController& player) {
  const Board board = readBoard(player);
  if (board.walkable.empty()) return;
  const Cell here = cellOf(player.transform().position());
  std::optional<std::vector<Cell>> way;
  // Carelessly only after waiting a while for the danger to move off.
  const bool mayRisk = world()->time().time - lastStep_ > kPatienceSeconds;
  // The first pass accepts only safe cells. The second may cross unsafe ones, and runs only if the
  // first found nothing and patience is spent.
  for (bool careful : {true, false}) {
    if (!careful && !mayRisk) break;
    std::optional<std::vector<Cell>> toGoal = path(board, player, here, board.goals, careful);
    std::optional<std::vector<Cell>> toCoin = path(board, player, here, board.coins, careful);
    // A way includes the cell the player stands on, so six cells are five steps: a coin five steps
    // off is fetched even if the goal is nearer, one six steps off only when no goal can be
    // reached.
    if (toCoin && (!toGoal || toCoin->size() <= static_cast<std::size_t>(kCoinDetour))) way = toCoin;
    if (!way) way = toGoal;
    if (!way) way = path(board, player, here, board.buttons, careful);
    if (way) break;
  }
  if (!way || way->size() < 2) {
    waitFrames_ = 5;  // nothing to do now: a hazard or an enemy bars every way
    return;
  }
  const Cell next = (*way)[1];
  auto known = board.walkable.find(next);
  // Careful ways hold only safe cells after the start, so this concerns the second pass: the bot
  // may walk up to a danger but waits while the very next cell is unsafe.
  if (known != board.walkable.end() && !known->second) {
    waitFrames_ = 3;  // the only way leads through danger: wait for it to pass
    return;
  }
  lastStep_ = world()->time().time;
  swipeTowards(here, next);
}

// Also sets phase_ for cellOf and centreOf. A cell missing from walkable cannot be entered at all,
// while one mapped to false is closed only to careful ways.
Game2Autoplay::Board Game2Autoplay::readBoard(const TeskPlayerController& player) {
  Board board;
  const std::vector<GroundCollider*> markers = world()->findObjectsOfType<GroundCollider>();
  if (markers.empty()) return board;
  // Cells lie a whole number of cells apart, from an origin the pieces' lengths decide.
  const float size = PatternSettings::tiledSize > 0 ? PatternSettings::tiledSize : 1;
  // One marker is enough, since the others lie whole cells away. At x = 2.5 cells the phase is
  // 0.5; at -1.25 floor gives -2 and the phase is 0.75, so one grid serves both sides of zero.
  const glm::vec3 any = markers.front()->node().transform().position() / size;
  phase_ = {any.x - std::floor(any.x), any.z - std::floor(any.z)};
  std::vector<Cell> danger;
  for (TeskAIController* enemy : world()->findObjectsOfType<TeskAIController>()) {
    // Its hit box reaches the four cells next to it, and it may step before the player does.
    const Cell at = cellOf(enemy->transform().position());
    // Marks a diamond, not a square: a reach of 2 covers 13 cells, with offsets (2, 0) and (1, 1)
    // inside and (2, 1) outside.
    for (int dx = -kEnemyReach; dx <= kEnemyReach; ++dx)
      for (int dz = -kEnemyReach; dz <= kEnemyReach; ++dz)
        if (std::abs(dx) + std::abs(dz) <= kEnemyReach) danger.push_back({at.x + dx, at.z + dz});
  }
  for (GroundCollider* marker : markers) {
    const Cell at = cellOf(marker->node().transform().position());
    // Left out of the map rather than marked unsafe, so the careless pass does not cross it
    // either.
    if (std::abs(marker->node().transform().position().y) > 0.5f) continue;  // a lowered lift
    // A bounce pad only sends the player back the way it came.
    bool safe = !(marker->occupied && marker != player.parentGroundCollider.get()) && marker->node().tag != "ChangeDirection";
    engine::Node* tile = marker->levelTile.get();
    if (tile) {
      if (auto* spikes = tile->getComponent<Spikes>()) safe = safe && hazardSettled(*spikes, spikes->spikeUp);
      if (auto* fire = tile->getComponent<FireTile>()) safe = safe && hazardSettled(*fire, fire->fireOn);
      if (marker->node().tag == "Goal") board.goals.push_back(at);
      if (auto* button = tile->getComponent<ButtonTile>(); button && !button->switchedOn) board.buttons.push_back(at);
    }
    if (std::find(danger.begin(), danger.end(), at) != danger.end()) safe = false;
    board.walkable[at] = safe;
  }
  for (Coin* coin : world()->findObjectsOfType<Coin>()) board.coins.push_back(cellOf(coin->transform().position()));
  return board;
}

// Breadth-first search, so the first target taken from the queue is one of the nearest by steps.
// The way holds both the start and the target; without a target or a way there is no value.
std::optional<std::vector<Game2Autoplay::Cell>> Game2Autoplay::path(const Board& board, const TeskPlayerController& player,
                                                                   Cell from, const std::vector<Cell>& targets,
                                                                   bool careful) const {
  if (targets.empty()) return std::nullopt;
  // The start is its own predecessor, which marks it as visited and ends the walk back.
  std::map<Cell, Cell> cameFrom{{from, from}};
  std::deque<Cell> frontier{from};
  while (!frontier.empty()) {
    const Cell cell = frontier.front();
    frontier.pop_front();
    if (std::find(targets.begin(), targets.end(), cell) != targets.end()) {
      std::vector<Cell> way{cell};
      for (Cell back = cell; !(back == from); back = cameFrom[back]) way.push_back(cameFrom[back]);
      std::reverse(way.begin(), way.end());
      return way;
    }
    for (const auto& step : kSteps) {
      const Cell next{cell.x + step[0], cell.z + step[1]};
      auto known = board.walkable.find(next);
      if (known == board.walkable.end() || cameFrom.contains(next)) continue;
      // Tests only cells being entered, so a player standing on an unsafe cell can still find a
      // way off it.
      if (careful && !known->second) continue;
      if (blockedBetween(player, cell, next)) continue;
      cameFrom[next] = cell;
      frontier.push_back(next);
    }
  }
  return std::nullopt;
}

// Pots block too, but the player smashes them on its way.
bool Game2Autoplay::blockedBetween(const TeskPlayerController& player, Cell from, Cell to) const {
  const glm::vec3 lift(0, PatternSettings::playerYOffset, 0);
  engine::RaycastHit hit;
  if (!engine::Physics::Linecast(centreOf(from) + lift + player.barrierOffset, centreOf(to) + lift + player.barrierOffset,
                                 player.barrierLayerMask, &hit))
    return false;
  return !(player.canSmash && hit.collider->node().tag == "Smashable");
}

// Projects both cell centres to the screen, so the swipe follows the step as the camera shows it.
// Only the press happens here; Update does the move and the release.
void Game2Autoplay::swipeTowards(Cell from, Cell to) {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const glm::vec3 a = camera->worldToScreenPoint(centreOf(from));
  const glm::vec3 b = camera->worldToScreenPoint(centreOf(to));
  glm::vec2 along(b.x - a.x, b.y - a.y);
  // Two centres on one screen point give no direction, and normalising a zero vector would yield
  // NaN.
  if (glm::length(along) <= 0) return;
  along = glm::normalize(along) * kSwipePixels;
  const glm::vec2 centre(static_cast<float>(camera->pixelSize().x) / 2, static_cast<float>(camera->pixelSize().y) / 2);
  swipeFrom_ = centre;
  swipeTo_ = centre + along;
  engine::Input::shared().pressPointer(swipeFrom_);
  swipeFrame_ = 1;
}

// Rounds to the nearest cell, so a character slightly off centre still counts as in it. With size
// 2 and phase 0.5, x = 5.2 gives 2.6 - 0.5 = 2.1, hence cell 2, whose centre is at 5.
Game2Autoplay::Cell Game2Autoplay::cellOf(const glm::vec3& at) const {
  const float size = PatternSettings::tiledSize > 0 ? PatternSettings::tiledSize : 1;
  return {static_cast<int>(std::lround(at.x / size - phase_.x)), static_cast<int>(std::lround(at.z / size - phase_.y))};
}

glm::vec3 Game2Autoplay::centreOf(Cell cell) const {
  const float size = PatternSettings::tiledSize;
  return {(static_cast<float>(cell.x) + phase_.x) * size, 0, (static_cast<float>(cell.z) + phase_.y) * size};
}

// Keeps each hazard's state and the time that state was first seen. A hazard met for the first
// time is stamped with the present moment, as its last change was not seen.
void Game2Autoplay::noteHazards() {
  const double now = world()->time().time;
  auto note = [&](const engine::Component& hazard, bool harmful) {
    auto known = hazards_.find(&hazard);
    if (known == hazards_.end()) {
      hazards_[&hazard] = {harmful, now};
    } else if (known->second.first != harmful) {
      known->second = {harmful, now};
    }
  };
  for (Spikes* spikes : world()->findObjectsOfType<Spikes>()) note(*spikes, spikes->spikeUp);
  for (FireTile* fire : world()->findObjectsOfType<FireTile>()) note(*fire, fire->fireOn);
}

// Harmless, and staying so for the length of a step and a margin (a hazard toggles every
// phaseTime seconds).
bool Game2Autoplay::hazardSettled(const engine::Component& hazard, bool harmful) const {
  if (harmful) return false;
  auto known = hazards_.find(&hazard);
  if (known == hazards_.end()) return false;
  const float phase = [&] {
    if (auto* spikes = dynamic_cast<const Spikes*>(&hazard)) return spikes->phaseTime;
    return static_cast<const FireTile&>(hazard).phaseTime;
  }();
  const double since = world()->time().time - known->second.second;
  // With a phase of 2 seconds and the margin of 0.6, a hazard down for 1.3 seconds passes (1.9 <
  // 2) and one down for 1.5 does not.
  return since + kHazardMargin < phase;
}

// The callback keeps the world by reference, so the world must outlive it. Looking the node up by
// name keeps a second bot out of the scene.
void installTilesAutoplay(engine::World& world) {
  auto equip = [&world](const std::string& scene) {
    if (scene == "Game2" && !world.find("Game2Autoplay")) world.createNode("Game2Autoplay")->addComponent<Game2Autoplay>();
  };
  equip(world.sceneName());
  world.onSceneLoaded(equip);
  installGame1Autoplay(world);
  installGame3Autoplay(world);
}

}  // namespace Tesk
