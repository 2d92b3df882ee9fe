/*
 * Chooses the templates of one level: a start piece, then enemy or plain pieces until the board
 * has enough rows, then an end piece. Each middle piece is requested with the topEntrances of the
 * piece before it. The level number selects the difficulty and sets how many enemies may be spent.
 */
#include "games/tiles/board_recipe.h"

#include <cmath>

#include "engine/node.h"
#include "engine/random.h"
#include "games/tiles/pattern.h"
#include "games/tiles/pattern_loader.h"

namespace Tesk {

namespace {

const Pattern* patternOf(const engine::Node* original) { return original ? original->getComponent<Pattern>() : nullptr; }

engine::Node* enemyPiece(PatternLoader& loader, int n, bool boss, const BoardRecipe& recipe, int entrance) {
  if (n <= recipe.easyDifficultyIndex) return boss ? loader.GetEnemyEasyBossPattern(entrance) : loader.GetEnemyEasyPattern(entrance);
  if (n <= recipe.easyDifficultyIndex + recipe.mediumDifficultyIndex)
    return boss ? loader.GetEnemyMediumBossPattern(entrance) : loader.GetEnemyMediumPattern(entrance);
  return boss ? loader.GetEnemyHardBossPattern(entrance) : loader.GetEnemyHardPattern(entrance);
}

// The limits are exclusive here but inclusive in enemyPiece: with 5 and 10, level 5 takes medium
// plain pieces but still easy enemy pieces.
engine::Node* plainPiece(PatternLoader& loader, int n, const BoardRecipe& recipe, int entrance) {
  if (n < recipe.easyDifficultyIndex) return loader.GetEasyPattern(entrance);
  if (n < recipe.easyDifficultyIndex + recipe.mediumDifficultyIndex) return loader.GetMediumPattern(entrance);
  return loader.GetHardPattern(entrance);
}

}  // namespace

float PatternStrip::place(int gridZ) {
  const bool even = gridZ % 2 == 0;
  // An even piece has no middle row, so its origin sits half a row off centre. With direction -1
  // and edge 0, 4 rows give origin -1.5 and edge -4; the two half-row shifts cancel out in the
  // edge.
  if (even) edge -= direction * 0.5f;
  edge += direction * static_cast<float>(gridZ) / 2;
  const float origin = edge;
  edge += direction * static_cast<float>(gridZ) / 2;
  if (even) edge += direction * 0.5f;
  return origin;
}

// The logarithm is cut to a whole number: levels 1, 2, 7 and 8 give 0, 1, 2 and 3.
int enemyBudget(int n) { return n >= 1 ? static_cast<int>(std::log2(static_cast<double>(n))) : 0; }

std::vector<engine::Node*> chooseBoard(PatternLoader& loader, int n, const BoardRecipe& recipe) {
  std::vector<engine::Node*> board;
  if (recipe.minBoardLength <= 0) return {loader.GetEndPattern()};
  float budget = static_cast<float>(enemyBudget(n));
  // Testing the interval first avoids a division by zero and lets 0 turn bosses off.
  const bool boss = recipe.bossInterval > 0 && n % recipe.bossInterval == 0;
  engine::Node* start = loader.GetStartPattern();
  board.push_back(start);
  const Pattern* laid = patternOf(start);
  int length = laid ? laid->gridZ : 0;
  int entrance = laid ? laid->topEntrances : -1;
  while (length < recipe.minBoardLength) {
    engine::Node* piece = nullptr;
    // If the draw is uniform, a budget of 1 picks an enemy piece half the time and a budget of 3
    // five times in six.
    if (budget >= 1 && engine::Random::shared().range(0.0f, budget) > 0.5f) {
      piece = enemyPiece(loader, n, boss, recipe, entrance);
      // A piece may hold more enemies than the budget has left; it then drops below 1 and only
      // plain pieces follow.
      if (const Pattern* enemy = patternOf(piece)) budget -= static_cast<float>(enemy->enemyCount);
    }
    if (!piece) piece = plainPiece(loader, n, recipe, entrance);
    const Pattern* pattern = patternOf(piece);
    // Without this exit the length would stop growing and the loop would not end.
    if (!pattern) break;  // nothing left to lay (logged by the loader); the end piece closes the board
    board.push_back(piece);
    length += pattern->gridZ;
    entrance = pattern->topEntrances;
  }
  board.push_back(loader.GetEndPattern());
  return board;
}

}  // namespace Tesk
