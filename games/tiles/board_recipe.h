#pragma once
// The arithmetic every game mode lays pattern pieces with, and the board recipe of the board
// levels and floors: a start piece, middle pieces by difficulty and an enemy budget, an end piece.
#include <vector>

namespace engine {
class Node;
}

namespace Tesk {

class PatternLoader;

// A running edge along z, in rows: each piece advances it by its length in `direction`.
struct PatternStrip {
  float edge = 0;       // rows
  float direction = -1;  // +1 or -1 along z

  // Advances over a piece of `gridZ` rows; answers the row of the piece's origin (the centre of
  // its row ceil(gridZ / 2) counted from the edge). Times tiledSize, it is the local z to place
  // the piece at.
  float place(int gridZ);
};

struct BoardRecipe {
  int minBoardLength = 20;      // rows of start and middle pieces at least
  int easyDifficultyIndex = 5;  // boards up to this number are easy (enemy pieces: inclusive)
  int mediumDifficultyIndex = 10;
  int bossInterval = 5;         // every such board is a boss board; 0: none
};

// The enemy budget of board `n`: log2(n), truncated.
int enemyBudget(int n);

// The templates of board `n` (n >= 1), in laying order, each chosen with the topEntrances of the
// one before. Empty entries are kinds the library lacks (the loader logged them).
std::vector<engine::Node*> chooseBoard(PatternLoader& loader, int n, const BoardRecipe& recipe);

}  // namespace Tesk
