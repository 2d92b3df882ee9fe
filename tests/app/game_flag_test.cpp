// --game crossing|tiles: the flag's text and the scene each choice opens first, then the real
// game started headless with each, its first scene seen in the dumped node tree.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/options.h"
#include "app/testing_support.h"
#include "support/temp_folder.h"

namespace app {
namespace {

using namespace app::testing;

// One command line with either the error it must give or the scene it must open; the other field
// stays empty.
struct GameChoice {
  std::vector<std::string_view> args;
  const char* error;       // empty: accepted
  const char* firstScene;  // when accepted
  // GoogleTest finds this by argument lookup and prints the command line for a failed row instead
  // of the raw bytes of the struct.
  friend void PrintTo(const GameChoice& c, std::ostream* out) {
    for (std::string_view arg : c.args) *out << arg << ' ';
  }
};

class GameFlagText : public ::testing::TestWithParam<GameChoice> {};

// A refused command line has no scene to check, so that branch ends early, after making sure the
// bad value did not reach the options.
TEST_P(GameFlagText, ChoosesTheFirstScene) {
  const GameChoice& c = GetParam();
  ParseResult result = parseOptions(c.args);
  // Looks at the first character: an empty string marks a row that must be accepted.
  if (*c.error) {
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.options.game, "crossing") << "refused options are the defaults";
    return;
  }
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(firstScene(result.options), c.firstScene);
}

// The rows fix the precedence: --scene beats --game, and of two --game flags the last one counts.
// So "--game tiles --scene Game2" opens Game2 and not TilesTitle. Names are case-sensitive, and
// the help's "crossing|tiles" is not a value itself.
INSTANTIATE_TEST_SUITE_P(
    Table, GameFlagText,
    ::testing::Values(GameChoice{{}, "", "Boot"}, GameChoice{{"--game", "crossing"}, "", "Boot"},
                      GameChoice{{"--game", "tiles"}, "", "TilesTitle"}, GameChoice{{"--game=tiles"}, "", "TilesTitle"},
                      GameChoice{{"--game", "tiles", "--game", "crossing"}, "", "Boot"},
                      GameChoice{{"--game", "tiles", "--scene", "Game2"}, "", "Game2"},
                      GameChoice{{"--scene", "Game1"}, "", "Game1"},
                      GameChoice{{"--game", "chess"}, "--game: \"chess\" is not one of crossing, tiles", ""},
                      GameChoice{{"--game", "Tiles"}, "--game: \"Tiles\" is not one of crossing, tiles", ""},
                      GameChoice{{"--game", "crossing|tiles"}, "--game: \"crossing|tiles\" is not one of crossing, tiles", ""},
                      GameChoice{{"--game"}, "--game needs a value", ""},
                      GameChoice{{"--game="}, "--game needs a value", ""}));

// The line break and the two spaces in front pin the flag to the start of a help line, and the
// space after it rules out a longer list of choices.
TEST(GameFlag, HelpListsItsChoices) {
  EXPECT_NE(helpText().find("\n  --game crossing|tiles "), std::string::npos) << helpText();
}

// One start of the real executable: the flags added to the common ones, the exit status, and texts
// that must and must not be in its output.
struct GameRun {
  const char* name;
  std::vector<std::string> flags;
  int status;
  const char* present;  // in the node tree, or the error output for a refused run
  const char* absent;   // not in the node tree
  friend void PrintTo(const GameRun& c, std::ostream* out) { *out << c.name; }
};

class GameFlagRun : public ::testing::TestWithParam<GameRun> {
 protected:
  // A new folder for each run, so no save from an earlier one can influence the first scene.
  testing_support::TempFolder folder;
  std::string output;
};

// Three frames are enough for the first scene to be in the dump. The row's flags are added after
// the common ones.
TEST_P(GameFlagRun, OpensTheChosenGame) {
  const GameRun& c = GetParam();
  std::vector<std::string> flags{"--headless", "--device-id", "game-flag-test", "--data-dir",
                                 (folder.path() / "data").string(), "--frames", "3", "--dump-tree"};
  flags.insert(flags.end(), c.flags.begin(), c.flags.end());
  // A wrong status does not end the test, so the checks of the output still run and help to
  // explain it.
  EXPECT_EQ(runGame(flags, folder.path() / "output.txt", output), c.status) << output;
  EXPECT_NE(output.find(c.present), std::string::npos) << output;
  // An empty text is found at position 0 of any output, so without this check the row for the
  // refused run would fail.
  if (*c.absent) {
    EXPECT_EQ(output.find(c.absent), std::string::npos) << output;
  }
  // A refused run is judged by its status and message.
  if (c.status == 0) {
    EXPECT_EQ(output.find("error:"), std::string::npos) << output;
  }
}

// The crossing game boots its framework manager; the tile game's title has its mode buttons and
// none of the framework.
INSTANTIATE_TEST_SUITE_P(
    Table, GameFlagRun,
    ::testing::Values(GameRun{"Default", {}, 0, "KeltoManager", "ModePanel"},
                      GameRun{"Crossing", {"--game", "crossing"}, 0, "KeltoManager", "ModePanel"},
                      GameRun{"Tiles", {"--game", "tiles"}, 0, "BoardButton", "KeltoManager"},
                      GameRun{"TilesBoardLevels", {"--game", "tiles", "--scene", "Game2"}, 0, "BoardManager", "ModePanel"},
                      GameRun{"Runner", {"--scene", "Game1"}, 0, "CameraTarget", "ModePanel"},
                      GameRun{"Floors", {"--game", "tiles", "--scene", "Game3"}, 0, "Floor1", "ModePanel"},
                      GameRun{"Unknown", {"--game", "chess"}, 2, "kelto: --game: \"chess\" is not one of crossing, tiles", ""}),
    [](const ::testing::TestParamInfo<GameRun>& run) { return std::string(run.param.name); });

}  // namespace
}  // namespace app
