// --level C-L: the flag's text, and the real game started at a chosen level, headless on a fresh
// data folder: autoplay wins that level (a locked one too) and no other, the save's unlocked
// levels stay as they were, and a level the game does not have is a flag error.
#include <gtest/gtest.h>

#include <optional>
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

struct LevelText {
  const char* text;
  std::optional<LevelChoice> parsed;  // none: refused
  friend void PrintTo(const LevelText& c, std::ostream* out) { *out << c.text; }
};

class LevelFlagText : public ::testing::TestWithParam<LevelText> {};

TEST_P(LevelFlagText, IsACategoryAndALevelEachFromOne) {
  const LevelText& c = GetParam();
  const std::vector<std::string_view> args{"--level", c.text};
  ParseResult result = parseOptions(args);
  if (c.parsed) {
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.options.level, c.parsed);
  } else {
    EXPECT_EQ(result.error, "--level: \"" + std::string(c.text) + "\" is not a category and level C-L, each a whole number from 1");
    EXPECT_FALSE(result.options.level);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, LevelFlagText,
                         ::testing::Values(LevelText{"2-7", LevelChoice{2, 7}}, LevelText{"1-12", LevelChoice{1, 12}},
                                           LevelText{"0-1", std::nullopt}, LevelText{"1-0", std::nullopt},
                                           LevelText{"3", std::nullopt}, LevelText{"1-", std::nullopt},
                                           LevelText{"-1-2", std::nullopt}, LevelText{"1-2-3", std::nullopt},
                                           LevelText{"a-b", std::nullopt}, LevelText{"1 -2", std::nullopt},
                                           LevelText{"99999999999-1", std::nullopt}));

TEST(LevelFlag, WithoutTheFlagNoLevelIsChosen) {
  const std::vector<std::string_view> args{"--headless"};
  EXPECT_FALSE(parseOptions(args).options.level);
}

constexpr const char* kDeviceId = "level-flag-test";

class LevelFlagRun : public ::testing::Test {
 protected:
  int run(const std::vector<std::string>& more) {
    std::vector<std::string> flags{"--headless", "--device-id", kDeviceId, "--data-dir", data.string()};
    flags.insert(flags.end(), more.begin(), more.end());
    return runGame(flags, folder.path() / "output.txt", output);
  }

  testing_support::TempFolder folder;
  fs::path data = folder.path() / "data";
  std::string output;
};

struct ChosenLevel {
  const char* name;
  const char* flag;
  const char* wonKey;     // the save's entry of the chosen level
  const char* nextLabel;  // the level label of the game scene the run ends in: the next level
  friend void PrintTo(const ChosenLevel& c, std::ostream* out) { *out << c.name; }
};

class LevelFlagStart : public LevelFlagRun, public ::testing::WithParamInterface<ChosenLevel> {};

TEST_P(LevelFlagStart, AutoplayWinsTheChosenLevelAndUnlocksNothing) {
  const ChosenLevel& c = GetParam();
  ASSERT_EQ(run({"--autoplay", "--seed", "1", "--level", c.flag, "--frames", "4000", "--dump-tree"}), 0) << output;
  KeltoKit::GameSave::GameSave save;
  ASSERT_TRUE(SaveOf(data, kDeviceId).load(save)) << output;
  EXPECT_EQ(save.GetUserPref(c.wonKey, -5).value, 1) << c.wonKey << " is won";
  EXPECT_LT(save.GetUserPref("level-0-0", -1).value, 1) << "the first level was never played";
  EXPECT_EQ(save.GetUserPref("category-0", 0).value, 0) << "no level of the first category was unlocked";
  EXPECT_EQ(save.GetUserPref("category-1", 0).value, 0) << "no level of the second category was unlocked";
  EXPECT_NE(output.find(std::string("Number {RectTransform, Text} text=\"") + c.nextLabel + "\""), std::string::npos)
      << output;
  EXPECT_EQ(output.find("error:"), std::string::npos) << output;
}

// Level 6 of a category is the first one a fresh save has locked.
INSTANTIATE_TEST_SUITE_P(Table, LevelFlagStart,
                         ::testing::Values(ChosenLevel{"SecondCategory", "2-3", "level-1-2", "4"},
                                           ChosenLevel{"LockedLevel", "1-6", "level-0-5", "7"}));

TEST_F(LevelFlagRun, ALevelTheGameDoesNotHaveIsAFlagError) {
  struct Case {
    const char* flag;
    const char* error;
  };
  for (const Case& c : {Case{"3-1", "error: --level 3-1: the game has 2 categories"},
                        Case{"1-999", "error: --level 1-999: category 1 has "}}) {
    EXPECT_EQ(run({"--level", c.flag, "--frames", "5"}), 2) << output;
    EXPECT_NE(output.find(c.error), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(data / "keltokit.sav")) << c.flag << ": nothing was played";
  }
}

}  // namespace
}  // namespace app
