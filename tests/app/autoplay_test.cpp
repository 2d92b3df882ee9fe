// The real game executable with --autoplay on the real assets, headless on a fresh data folder:
// it plays level 1 to a win, enters level 2, and leaves the result and the coins in the save.
#include <gtest/gtest.h>

#include <string>

#include "app/testing_support.h"
#include "support/temp_folder.h"

namespace app {
namespace {

using namespace app::testing;

constexpr const char* kAutoplayDeviceId = "autoplay-test";

TEST(AutoplayTest, WinsLevelOneCreditsItsCoinsAndEntersLevelTwo) {
  testing_support::TempFolder folder;
  const fs::path data = folder.path() / "data";
  std::string output;
  ASSERT_EQ(runGame({"--headless", "--autoplay", "--dump-tree", "--frames", "4000", "--device-id", kAutoplayDeviceId,
                     "--data-dir", data.string()},
                    folder.path() / "output.txt", output),
            0)
      << output;
  KeltoKit::GameSave::GameSave save;
  ASSERT_TRUE(SaveOf(data, kAutoplayDeviceId).load(save)) << output;
  EXPECT_EQ(save.GetUserPref("level-0-0", -5).value, 1) << "level 1 is won";
  EXPECT_LT(save.GetUserPref("level-0-1", -1).value, 1) << "level 2 is entered, not won";
  EXPECT_EQ(save.GetUserPref("currency-0", -5).value, 11) << "one win's 10 coins and 1% of them, rounded up, from the coin bonus at its first level";
  // The level labels of the game scene the run ended in.
  EXPECT_NE(output.find("Number {RectTransform, Text} text=\"2\""), std::string::npos) << output;
  EXPECT_EQ(output.find("error:"), std::string::npos) << output;
}

}  // namespace
}  // namespace app
