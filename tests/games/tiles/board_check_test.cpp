// The board checker on small boards made for it, then on every shipped board: levels 1 to 50,
// 1,000 seeds each, must chain and lead from the start cell to a goal cell.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "games/tiles/board_check.h"
#include "games/tiles/board_recipe.h"
#include "games/tiles/pattern_loader.h"
#include "games/tiles/pattern_settings.h"
#include "games/tiles/pattern_text.h"
#include "tiles_fixture.h"

namespace tiles_test {
namespace {

using namespace Tesk;

// The fixture reads the shipped legend once per test and keeps every piece alive in owned, so the
// raw pointers handed to the checker stay valid until the test ends.
class BoardCheckTest : public TilesWorld {
 protected:
  void SetUp() override {
    TilesWorld::SetUp();
    PatternSettings::tiledSize = 2;
    PatternSettings::gridX = 7;
    PatternSettings::playerYOffset = 0.8f;
    std::optional<std::string> text = world->resources().loadText("tiles/patterns/legend.txt");
    ASSERT_TRUE(text);
    std::string error;
    ASSERT_TRUE(readLegend(*text, legend, error)) << error;
  }
  // The piece is written out as pattern text and read by the same reader and legend as a pattern
  // file would be. The result is null if the text cannot be read. Growing owned moves only the
  // unique_ptrs, never the nodes, so pointers returned earlier stay good.
  engine::Node* piece(const std::string& kind, const std::string& top, const std::string& bottom, const std::string& grid,
                      const std::string& ownLegend = "") {
    int rows = 0;
    // Rows are counted by their line ends, so every row of a grid, the last one included, must end
    // in a newline or gridZ comes out one short.
    for (char c : grid) rows += c == '\n';
    const std::string text = "kind: " + kind + "\ngridZ: " + std::to_string(rows) + "\ntopEntrances: " + top +
                             "\nbottomEntrances: " + bottom + "\nlegend:\n" + ownLegend + "grid:\n" + grid;
    owned.push_back(readPatternText(text, kind + ".pattern", legend, world->resources(), 7));
    return owned.back().get();
  }
  Legend legend;
  std::vector<std::unique_ptr<engine::Node>> owned;
};

struct BoardCase {
  const char* name;
  const char* middle;  // the grid of the one middle piece, 3 rows
  const char* bottom;  // its bottomEntrances
  // The two verdicts are independent: chained is about the entrances of neighbouring pieces,
  // reachable about walking from S to G.
  bool chained;
  bool reachable;
};

class SmallBoardTest : public BoardCheckTest, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(SmallBoardTest, ChainAndPathAreJudgedOverTheWholeBoard) {
  engine::Node* start = piece("Start", "..XXX..", ".......", "#..S..#\n");
  engine::Node* middle = piece("Easy", "..XXX..", GetParam().bottom, GetParam().middle);
  engine::Node* end = piece("End", ".......", "..XXX..", "#..G..#\n");
  // A piece that failed to parse is null and must not reach the checker.
  ASSERT_TRUE(start && middle && end);
  BoardChecker checker(7);
  const BoardCheck result = checker.check({start, middle, end});
  EXPECT_EQ(result.chained, GetParam().chained);
  EXPECT_EQ(result.reachable, GetParam().reachable);
  // One start row, three middle rows and one end row make 5, so the count covers the whole board.
  EXPECT_EQ(result.rows, 5);
}

// In EntrancesMiss the start opens columns 2 to 4 and the middle only column 0, so the chain
// breaks although the cells still connect. WindingPath is open in its middle row only at column 4,
// so the path has to turn to get through. A blank in a grid is a pit.
INSTANTIATE_TEST_SUITE_P(
    Boards, SmallBoardTest,
    ::testing::Values(BoardCase{"Open", "#.....#\n#.....#\n#.....#\n", "..XXX..", true, true},
                      BoardCase{"EntrancesMiss", "#.....#\n#.....#\n#.....#\n", "X......", false, true},
                      BoardCase{"WallAcross", "#.....#\n#######\n#.....#\n", "..XXX..", true, false},
                      BoardCase{"PitAcross", "#.....#\n#     #\n#.....#\n", "..XXX..", true, false},
                      BoardCase{"DoorAndPotPass", "#.....#\n###Do##\n#.....#\n", "..XXX..", true, true},
                      BoardCase{"AxeBlocks", "#.....#\n###a###\n#.....#\n", "..XXX..", true, false},
                      BoardCase{"PlatformBridgesThePit", "#..P..#\n#     #\n#.....#\n", "..XXX..", true, false},
                      BoardCase{"WindingPath", "#....##\n####.##\n##....#\n", "..XXX..", true, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(BoardCheckTest, VerticalPlatformCarriesAcrossAPit) {
  engine::Node* start = piece("Start", "..XXX..", ".......", "#..S..#\n");
  // The platform's row has a full pit row on either side, so its cell alone connects to nothing. A
  // path exists only if the checker counts the cells the platform travels over.
  const char* pit = "#.....#\n#     #\n#  P  #\n#     #\n#.....#\n";
  // The extra line gives P a meaning for this piece alone, with vertical movement.
  engine::Node* middle = piece("Easy", "..XXX..", "..XXX..", pit,
                               "  P = tiles/tiles/platform.json {\"MovingPlatform\": {\"movingDirection\": \"Vertical\"}}\n");
  engine::Node* end = piece("End", ".......", "..XXX..", "#..G..#\n");
  BoardChecker checker(7);
  EXPECT_TRUE(checker.check({start, middle, end}).reachable);
}

TEST_F(BoardCheckTest, EveryShippedBoardOfLevelsOneToFiftyChainsAndLeadsToTheGoal) {
  auto* loader = world->createNode("Loader")->addComponent<PatternLoader>();
  loader->patternLocation = "tiles/patterns";
  engine::LogCapture capture;
  loader->LoadPatterns();
  // Without usable patterns there would be no boards to judge, so the test stops before the long
  // loop.
  ASSERT_TRUE(loader->usable());
  BoardChecker checker(7);
  const BoardRecipe recipe{.minBoardLength = 13};  // the board manager's values
  int boards = 0, unchained = 0, unreachable = 0, longest = 0;
  for (int level = 1; level <= 50; ++level) {
    for (std::uint32_t seed = 0; seed < 1000; ++seed) {
      // The shared generator is seeded just before each choice, so a failure can be repeated from
      // its level and seed. Levels stay below 131, so no two pairs share a value: seed 3 on level
      // 2 gives 3 * 131 + 2 = 395.
      engine::Random::shared().seed(seed * 131u + static_cast<std::uint32_t>(level));
      const BoardCheck result = checker.check(chooseBoard(*loader, level, recipe));
      ++boards;
      unchained += result.chained ? 0 : 1;
      unreachable += result.reachable ? 0 : 1;
      longest = std::max(longest, result.rows);
      if (!result.chained || !result.reachable) ADD_FAILURE() << "level " << level << " seed " << seed;
      // More than five faults end the run early, which keeps a broken pattern from flooding the
      // output. A board that fails both ways counts twice. The failures are already recorded by
      // then, so skipping the final count hides nothing.
      if (unchained + unreachable > 5) return;
    }
  }
  std::printf("board check: %d boards, %d not chained, %d without a path, longest %d rows\n", boards, unchained,
              unreachable, longest);
  EXPECT_EQ(boards, 50000);
}

}  // namespace
}  // namespace tiles_test
