// The real game executable with --autoplay on the real assets, headless on a fresh data folder:
// it plays level 1 to a win, enters level 2, and leaves the result and the coins in the save.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/device.h"
#include "kelto/save/data_saver.h"
#include "kelto/save/game_save.h"

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDeviceId = "autoplay-test";

class AutoplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "autoplay_test_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    savedDevice = engine::device();
    savedDataPath = engine::persistentDataPath();
  }
  void TearDown() override {
    engine::device() = savedDevice;
    engine::setPersistentDataPath(savedDataPath);
    fs::remove_all(folder);
  }

  // Runs the game for `frames` frames; returns the exit status and keeps its output.
  int runGame(int frames) {
    std::string command = std::string(KELTO_BINARY_DIR "/kelto --headless --autoplay --dump-tree --frames ") +
                          std::to_string(frames) + " --device-id " + kDeviceId + " --data-dir " +
                          (folder / "data").string() + " > " + (folder / "output.txt").string() + " 2>&1";
    int status = std::system(command.c_str());
    std::ifstream in(folder / "output.txt");
    output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The save the run left, read with the key of the device id the run was given.
  bool loadSave(KeltoKit::GameSave::GameSave& save) {
    engine::device().uniqueId = kDeviceId;
    engine::setPersistentDataPath(folder / "data");
    return KeltoKit::GameSave::EncryptedJsonSaver().Load(save);
  }

  fs::path folder;
  std::string output;
  engine::DeviceInfo savedDevice;
  fs::path savedDataPath;
};

TEST_F(AutoplayTest, WinsLevelOneCreditsItsCoinsAndEntersLevelTwo) {
  ASSERT_EQ(runGame(4000), 0) << output;
  KeltoKit::GameSave::GameSave save;
  ASSERT_TRUE(loadSave(save)) << output;
  EXPECT_EQ(save.GetUserPref("level-0-0", -5).value, 1) << "level 1 is won";
  EXPECT_LT(save.GetUserPref("level-0-1", -1).value, 1) << "level 2 is entered, not won";
  EXPECT_EQ(save.GetUserPref("currency-0", -5).value, 10) << "one win's coins";
  // The level labels of the game scene the run ended in.
  EXPECT_NE(output.find("Number {RectTransform, Text} text=\"2\""), std::string::npos) << output;
  EXPECT_EQ(output.find("error:"), std::string::npos) << output;
}

}  // namespace
}  // namespace app
