/*
 * Turns pattern templates into grids of walkable and goal cells, joins the grids and searches them
 * for a path. cellsOf reads the tiles of one template, and BoardChecker caches the result, so a
 * piece used several times is read once. check stacks the rows of the pieces and then runs a
 * breadth-first search over the four neighbours of a cell. The cache is keyed by node address and
 * is not refreshed, so templates must stay alive and unchanged while a checker is in use.
 */
#include "games/tiles/board_check.h"

#include <cmath>
#include <deque>

#include "engine/node.h"
#include "engine/physics/collider.h"
#include "games/tiles/door.h"
#include "games/tiles/enemy_spawn_point.h"
#include "games/tiles/level_tiles.h"
#include "games/tiles/moving_platform.h"
#include "games/tiles/pattern.h"
#include "games/tiles/pattern_settings.h"
#include "games/tiles/tesk_character_controller.h"

namespace Tesk {

namespace {

// A collider below `node` that blocks a step: on a barrier layer of the shipped characters,
// not a smashable pot and not part of a door.
bool blocks(const engine::Node& node, engine::LayerMask barriers) {
  std::vector<engine::Collider*> colliders;
  node.getComponentsInChildren(colliders, true);
  for (const engine::Collider* collider : colliders) {
    const engine::Node& owner = collider->node();
    // The shift binds tighter than &, so this tests the mask bit of the collider's own layer.
    if (collider->isTrigger || !(barriers >> owner.layer & 1u) || owner.tag == kTagSmashable) continue;
    if (owner.getComponentInParent<Door>(true)) continue;
    return true;
  }
  return false;
}

bool hasNamed(const engine::Node& node, std::string_view name) {
  if (node.name() == name) return true;
  for (std::size_t i = 0; i < node.childCount(); ++i)
    if (hasNamed(*node.child(i), name)) return true;
  return false;
}

}  // namespace

PieceCells cellsOf(const engine::Node& pattern, int gridX) {
  const auto* record = pattern.getComponent<Pattern>();
  PieceCells cells;
  cells.width = gridX;
  // Without a Pattern there are no rows: the lists are empty and every tile below falls outside
  // the grid.
  cells.rows = record ? record->gridZ : 0;
  const std::size_t count = static_cast<std::size_t>(cells.width * cells.rows);
  cells.walkable.assign(count, false);
  cells.goal.assign(count, false);
  // Kept apart from walkable and applied last, so the result does not depend on the order of the
  // tiles.
  std::vector<bool> blocked(count, false);
  const float size = PatternSettings::tiledSize > 0 ? PatternSettings::tiledSize : 1;
  // Only bit 9 is set, so colliders on other layers do not block.
  constexpr engine::LayerMask kBarriers = 1u << 9;
  auto indexOf = [&](int row, int column) {
    return row < 0 || row >= cells.rows || column < 0 || column >= cells.width ? -1 : row * cells.width + column;
  };
  for (std::size_t i = 0; i < pattern.childCount(); ++i) {
    const engine::Node& tile = *pattern.child(i);
    if (tile.getComponent<TeskCharacterController>()) continue;
    const glm::vec3 at = tile.transform().localPosition / size;
    // Columns rise as x falls: with gridX 7, x = 3 is column 0, x = 0 is column 3 and x = -3 is
    // column 6.
    const int column = static_cast<int>(std::lround(static_cast<float>(gridX - 1) / 2 - at.x));
    // The halving is an integer division: 5 rows add 2, so z from -2 to 2 gives rows 0 to 4; 4
    // rows also add 2, so z from -2 to 1 gives rows 0 to 3.
    const int row = static_cast<int>(std::lround(at.z + static_cast<float>(cells.rows / 2)));
    const int index = indexOf(row, column);
    if (index < 0) continue;
    const auto cell = static_cast<std::size_t>(index);
    if (blocks(tile, kBarriers) || tile.getComponent<EnemySpawnPoint>()) blocked[cell] = true;
    if (auto* marker = tile.getComponentInChildren<GroundCollider>(true)) {
      cells.walkable[cell] = true;
      if (marker->node().tag == kTagGoal) cells.goal[cell] = true;
    }
    if (hasNamed(tile, "Start_Symbol")) cells.startCell = index;
    if (const auto* platform = tile.getComponent<MovingPlatform>()) {
      // Horizontal platforms travel along x (towards lower columns for positive moves),
      // vertical ones along -z (towards lower rows).
      const bool horizontal = platform->movingDirection == MovingPlatform::Direction::Horizontal;
      // With negativeMoves 1 and positiveMoves 2, a horizontal platform on column 3 opens columns
      // 4, 3, 2 and 1. Steps that leave the grid are dropped.
      for (int step = -platform->negativeMoves; step <= platform->positiveMoves; ++step) {
        const int travelled = horizontal ? indexOf(row, column - step) : indexOf(row - step, column);
        if (travelled >= 0) cells.walkable[static_cast<std::size_t>(travelled)] = true;
      }
    }
  }
  for (std::size_t cell = 0; cell < count; ++cell)
    if (blocked[cell]) cells.walkable[cell] = false;
  return cells;
}

// The reference stays valid while further pieces are cached, because inserting into a std::map
// does not move its entries.
const PieceCells& BoardChecker::cells(const engine::Node& pattern) {
  auto known = cache_.find(&pattern);
  if (known == cache_.end()) known = cache_.emplace(&pattern, cellsOf(pattern, gridX_)).first;
  return known->second;
}

BoardCheck BoardChecker::check(const std::vector<engine::Node*>& pieces) {
  BoardCheck result;
  // Board rows counted from the near end of the first piece; the far end of a piece is its row 0.
  std::vector<std::vector<bool>> walkable, goal;
  int start = -1;
  const Pattern* previous = nullptr;
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    // A null piece ends the check with reachable still false and rows still 0.
    if (!pieces[p]) return result;
    const auto* record = pieces[p]->getComponent<Pattern>();
    const bool last = p + 1 == pieces.size();
    // Entrances are compared as bit sets: 6 and 3 share bit 2 and chain, while 4 and 3 share
    // nothing. The last piece and connectors are exempt, and a piece without a Pattern is not
    // compared with either neighbour.
    if (previous && record && !last && record->type != Pattern::Type::Connector &&
        (previous->topEntrances & record->bottomEntrances) == 0)
      result.chained = false;
    previous = record;
    const PieceCells& piece = cells(*pieces[p]);
    for (int row = piece.rows - 1; row >= 0; --row) {
      std::vector<bool> line(static_cast<std::size_t>(gridX_)), goals(static_cast<std::size_t>(gridX_));
      for (int column = 0; column < gridX_; ++column) {
        const auto cell = static_cast<std::size_t>(row * piece.width + column);
        line[static_cast<std::size_t>(column)] = piece.walkable[cell];
        goals[static_cast<std::size_t>(column)] = piece.goal[cell];
        // The current line is not pushed yet, so walkable.size() is its board row: with 7 columns,
        // 3 rows laid and column 2, start is 3 * 7 + 2 = 23. The first start cell found is kept.
        if (piece.startCell == static_cast<int>(cell) && start < 0) start = static_cast<int>(walkable.size()) * gridX_ + column;
      }
      walkable.push_back(std::move(line));
      goal.push_back(std::move(goals));
    }
  }
  result.rows = static_cast<int>(walkable.size());
  if (start < 0) return result;
  std::vector<bool> seen(walkable.size() * static_cast<std::size_t>(gridX_), false);
  std::deque<int> frontier{start};
  // The start cell enters without a walkable test; only the cells stepped onto are tested.
  seen[static_cast<std::size_t>(start)] = true;
  while (!frontier.empty()) {
    const int cell = frontier.front();
    frontier.pop_front();
    const int row = cell / gridX_, column = cell % gridX_;
    if (goal[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]) {
      result.reachable = true;
      break;
    }
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& step : steps) {
      const int r = row + step[0], c = column + step[1];
      if (r < 0 || r >= result.rows || c < 0 || c >= gridX_) continue;
      const auto next = static_cast<std::size_t>(r * gridX_ + c);
      if (seen[next] || !walkable[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]) continue;
      // Marked when queued rather than when taken out, so no cell is queued twice.
      seen[next] = true;
      frontier.push_back(static_cast<int>(next));
    }
  }
  return result;
}

}  // namespace Tesk
