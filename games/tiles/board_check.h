#pragma once
// The board checker: whether a board of pattern pieces chains (each piece's topEntrances meet
// the next one's bottomEntrances) and whether a path leads over walkable cells from the start
// cell to a goal cell. It reads the pieces' templates, so it needs no world to run in.
//
// Walkable: a cell with a ground marker and nothing blocking on a barrier layer, where doors
// (a button opens them), pots (the player smashes them), sliding floors and a moving platform's
// whole travel count as walkable; walls, weapon stands and enemy lifts do not.
#include <map>
#include <vector>

namespace engine {
class Node;
}

namespace Tesk {

struct PieceCells {
  int width = 0;
  int rows = 0;
  std::vector<bool> walkable;  // row-major, row 0 the far end
  std::vector<bool> goal;
  int startCell = -1;  // index of the Start_Symbol's cell, or -1

  bool at(int row, int column) const { return walkable[static_cast<std::size_t>(row * width + column)]; }
};

// The cells of one pattern template, with gridX columns.
PieceCells cellsOf(const engine::Node& pattern, int gridX);

struct BoardCheck {
  bool chained = true;    // every pair of consecutive middle pieces shares an opening
  bool reachable = false; // a goal cell can be reached from the start cell
  int rows = 0;
};

class BoardChecker {
 public:
  explicit BoardChecker(int gridX) : gridX_(gridX) {}
  // `pieces` in laying order (start first, end last); null entries make the board fail.
  BoardCheck check(const std::vector<engine::Node*>& pieces);

 private:
  const PieceCells& cells(const engine::Node& pattern);
  int gridX_;
  std::map<const engine::Node*, PieceCells> cache_;
};

}  // namespace Tesk
