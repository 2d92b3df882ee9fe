// The real game executable on the ways a run goes wrong: a second game on a data folder in use,
// assets whose scenes or templates are missing or broken, and autoplay facing a locked level.
// Each must say so, show it on the screen and, headless, end with a non-zero status.
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/run_faults.h"
#include "app/testing_support.h"
#include "engine/render/png_image.h"
#include "support/temp_folder.h"

namespace app {
namespace {

using namespace app::testing;

// Runs the game as a separate process on a temporary data folder and judges it by its exit status,
// its printed output and the files it leaves. GameProcess serves where a game must keep running
// beside another, and runGame where the test just waits for the end and takes the text into
// output. The fixture's headless() supplies the flags the runs share. Whatever a run is to meet,
// such as broken assets or a stored save, has to be in place before it starts.
constexpr const char* kRunnerDeviceId = "runner-test";

// Counts occurrences of "error:" rather than lines: two in one line count as two, and text without
// any gives 0.
int errorLines(const std::string& output) {
  int count = 0;
  for (std::size_t at = output.find("error:"); at != std::string::npos; at = output.find("error:", at + 1)) ++count;
  return count;
}

class RunnerTest : public ::testing::Test {
 protected:
  // With an empty folder path, data and assets would be the relative paths "data" and "assets",
  // and the tests would write into the working directory.
  void SetUp() override { ASSERT_FALSE(folder.path().empty()); }

  // Flags of a headless run on this test's data folder.
  std::vector<std::string> headless(std::vector<std::string> more) const {
    std::vector<std::string> flags{"--headless", "--data-dir", data.string(), "--device-id", kRunnerDeviceId};
    flags.insert(flags.end(), more.begin(), more.end());
    return flags;
  }

  // A copy of the shipped assets in `assets`, to break.
  void copyAssets() { fs::copy(kShippedAssets, assets, fs::copy_options::recursive); }

  testing_support::TempFolder folder;
  // Built from folder's path, so this and assets must stay declared after folder. Neither
  // directory is created here.
  fs::path data = folder.path() / "data";
  fs::path assets = folder.path() / "assets";
  std::string output;
};

TEST_F(RunnerTest, ASecondGameOnADataFolderInUseIsRefusedAndTouchesNothing) {
  GameProcess first(headless({}), folder.path() / "first.txt");
  // The second game may start only once the lock is held, or it could take the folder itself.
  ASSERT_TRUE(first.waitUntilHoldingLock(data)) << first.output();
  // The first game writes this file too. Reading it before it exists would make the first game's
  // own launch look like a change made by the second.
  ASSERT_TRUE(first.waitUntil([&] { return fs::exists(data / "host-analytics.jsonl"); })) << first.output();
  const std::string analytics = readText(data / "host-analytics.jsonl");

  EXPECT_EQ(runGame(headless({"--frames", "5"}), folder.path() / "second.txt", output), 1) << output;
  // The semicolon right after the id makes the match exact: process 123 would not pass for 1234.
  EXPECT_NE(output.find("error: cannot use the data folder: the folder \"" + data.string() + "\" is in use by process " +
                        std::to_string(first.pid()) + ";"),
            std::string::npos)
      << output;
  EXPECT_EQ(errorLines(output), 1) << output;
  EXPECT_EQ(readText(data / kLockFileName), std::to_string(first.pid()) + "\n") << "the holder's id is kept";
  EXPECT_EQ(readText(data / "host-analytics.jsonl"), analytics) << "the refused game counted a launch";

  // The first game was given no frame limit, so it runs until signalled. finish must return before
  // the third run starts, because that run needs the lock released.
  first.signal(SIGTERM);
  EXPECT_EQ(first.finish(), 0) << first.output();
  EXPECT_EQ(runGame(headless({"--frames", "5"}), folder.path() / "third.txt", output), 0)
      << "the folder is free again: " << output;
}

// ---- broken assets

struct BrokenAssets {
  const char* name;
  // Receives the root of the test's copy of the assets and changes it in place.
  std::function<void(const fs::path& assets)> breakThem;
  const char* shown;  // the start of the message on the screen
  friend void PrintTo(const BrokenAssets& broken, std::ostream* out) { *out << broken.name; }
};

// Replaces the file's old content. The stream is a temporary, so the text is flushed and the file
// closed by the end of the statement. Its folder must already exist, as ofstream creates none.
void writeFile(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// The crossing game's level templates cut down to entry 0, which no level uses.
void dropLevelTemplates(const fs::path& assets) {
  const fs::path game = assets / "scenes" / "Game.json";
  nlohmann::json scene = nlohmann::json::parse(readText(game));
  bool found = false;
  // A std::function captured by reference lets the lambda call itself for children, so the
  // component is found at whatever depth it sits.
  std::function<void(nlohmann::json&)> visit = [&](nlohmann::json& node) {
    if (node.contains("components"))
      for (nlohmann::json& component : node["components"])
        if (component.value("class", "") == "GameManager") {
          // Becomes [null]: the list keeps one entry, and that entry holds no template.
          component["Levels"] = nlohmann::json::array({nullptr});
          component["CategoryLevels"] = nlohmann::json::array();
          found = true;
        }
    if (node.contains("children"))
      for (nlohmann::json& child : node["children"]) visit(child);
  };
  for (nlohmann::json& node : scene["nodes"]) visit(node);
  // A failed assertion returns from this function alone, leaving the scene file as it was. As it
  // is called from SetUp, the fatal failure also keeps the test body from running.
  ASSERT_TRUE(found) << "no GameManager in " << game;
  writeFile(game, scene.dump(1));
}

const char* kSceneNotLoaded = "A scene could not be loaded.";
const char* kCarTemplate = "templates/crossing/cars/player_car.json";

// The files that are not JSON break off in the middle of an object, so parsing them fails. A
// missing or broken car template counts as a failed scene load, whereas without level templates
// the scene loads and building the level is what fails.
const BrokenAssets kBrokenAssets[] = {
    {"BootSceneMissing", [](const fs::path& a) { fs::remove(a / "scenes/Boot.json"); }, kSceneNotLoaded},
    {"MainSceneMissing", [](const fs::path& a) { fs::remove(a / "scenes/Main.json"); }, kSceneNotLoaded},
    {"MainSceneNotJson", [](const fs::path& a) { writeFile(a / "scenes/Main.json", "{\"nodes\": ["); }, kSceneNotLoaded},
    {"GameSceneMissing", [](const fs::path& a) { fs::remove(a / "scenes/Game.json"); }, kSceneNotLoaded},
    {"PlayerCarMissing", [](const fs::path& a) { fs::remove(a / kCarTemplate); }, kSceneNotLoaded},
    {"PlayerCarNotJson", [](const fs::path& a) { writeFile(a / kCarTemplate, "{\"name\": \"PlayerCar\", "); },
     kSceneNotLoaded},
    {"NoLevelTemplate", dropLevelTemplates, "The level could not be built."},
};

class BrokenAssetsTest : public RunnerTest, public ::testing::WithParamInterface<BrokenAssets> {
 protected:
  // Order matters: the base checks the folder, the copy fills assets, and only then is the copy
  // broken, so the shipped files stay untouched.
  void SetUp() override {
    RunnerTest::SetUp();
    copyAssets();
    GetParam().breakThem(assets);
  }
};

// Autoplay takes the run on into a level, where the breaks in the game scene, the car and the
// templates are met. The 4000 frames are an upper limit for getting there.
TEST_P(BrokenAssetsTest, AHeadlessAutoplayRunShowsTheFaultAndFails) {
  EXPECT_EQ(runGame(headless({"--assets", assets.string(), "--autoplay", "--frames", "4000", "--dump-tree"}),
                    folder.path() / "out.txt", output),
            1)
      << output;
  EXPECT_GE(errorLines(output), 1) << "the log says what is wrong: " << output;
  EXPECT_NE(output.find(std::string(kFaultScreenName) + " {Canvas}\n"), std::string::npos) << output;
  // The opening quote pins the start of the message; there is no closing quote, because the
  // message may continue.
  EXPECT_NE(output.find("Message {Text} text=\"" + std::string(GetParam().shown)), std::string::npos) << output;
}

// A picture of the run shows the message, not the black screen the failed load left.
TEST_F(RunnerTest, APictureOfARunThatCannotLoadItsMainSceneShowsTheMessage) {
  copyAssets();
  fs::remove(assets / "scenes/Main.json");
  const fs::path shot = folder.path() / "fault.png";
  EXPECT_EQ(runGame(headless({"--assets", assets.string(), "--size", "540x960", "--screenshot", shot.string(),
                              "--at-frame", "10"}),
                    folder.path() / "out.txt", output),
            1)
      << output;
  std::optional<engine::Bitmap> picture = engine::readPng(shot);
  ASSERT_TRUE(picture) << output;
  // Four bytes per pixel in rows of 540, the width asked for by --size: channel(5, 5, 0) reads
  // byte (5 * 540 + 5) * 4 = 10820.
  auto channel = [&](int x, int y, int c) { return picture->rgba[(std::size_t(y) * 540 + std::size_t(x)) * 4 + std::size_t(c)]; };
  for (int c = 0; c < 3; ++c) EXPECT_TRUE(channel(5, 5, c) > 10 && channel(5, 5, c) < 60) << "a dark backing, not black";
  int white = 0;
  // Rows 430 to 529 surround the middle row, 480 of 960. The band holds 54000 pixels, of which
  // more than 500 must be nearly white; the threshold of 220 also accepts slightly blended letter
  // edges.
  for (int y = 430; y < 530; ++y)
    for (int x = 0; x < 540; ++x) white += channel(x, y, 0) > 220 && channel(x, y, 1) > 220 && channel(x, y, 2) > 220;
  EXPECT_GT(white, 500) << "the message's letters across the middle";
}

INSTANTIATE_TEST_SUITE_P(EachBreak, BrokenAssetsTest, ::testing::ValuesIn(kBrokenAssets),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- locked levels

// Levels are locked every fifth one (the sixth, the eleventh...) until unlocked in the game.
struct LockedLevel {
  const char* name;
  int levelsWon;  // the first ones of the first category
  friend void PrintTo(const LockedLevel& locked, std::ostream* out) { *out << locked.name; }
};

class LockedLevelTest : public RunnerTest, public ::testing::WithParamInterface<LockedLevel> {};

TEST_P(LockedLevelTest, AutoplaySaysTheLevelIsLockedAndFails) {
  KeltoKit::GameSave::GameSave save;
  // Keys count from 0 while messages count from 1: five wins set level-0-0 to level-0-4, so the
  // next level is number 6, the locked one.
  for (int level = 0; level < GetParam().levelsWon; ++level)
    save.GetUserPref("level-0-" + std::to_string(level), -1).value = 1;
  // Stored under the same device id that headless() passes to the game, and before the game
  // starts.
  ASSERT_TRUE(SaveOf(data, kRunnerDeviceId).store(save));

  EXPECT_EQ(runGame(headless({"--autoplay", "--frames", "6000", "--dump-tree"}), folder.path() / "out.txt", output), 1)
      << output;
  EXPECT_NE(output.find("error: autoplay: level 6 is locked"), std::string::npos) << output;
  EXPECT_NE(output.find("Message {Text} text=\"Autoplay stopped: level 6 is locked.\""), std::string::npos) << output;
}

// With 5 wins autoplay meets the lock straight away; with 4 it has to win level 5 first and meets
// the lock when moving on.
INSTANTIATE_TEST_SUITE_P(Autoplay, LockedLevelTest,
                         ::testing::Values(LockedLevel{"StartsOnIt", 5}, LockedLevel{"WinsTheLevelBeforeIt", 4}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace app
