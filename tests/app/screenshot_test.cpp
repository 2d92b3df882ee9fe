// The real game executable drawing into a PNG: a small scene of coloured cubes, in a window under
// a virtual X display and headless through the windowless OpenGL context, and the real main menu.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <tuple>

#include "engine/render/png_image.h"
#include "support/shipped_assets.h"
#include "support/temp_folder.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Unlit red cube above the centre, unlit blue below, a lit green one in the middle, all on a
// grey background.
constexpr const char* kScene = R"({"nodes": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -8],
   "components": [{"class": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0.5, 0.5, 0.5]}]},
  {"name": "Sun", "rotation": [30, 20, 0], "components": [{"class": "Light"}]},
  {"name": "Red", "position": [0, 2.5, 0], "components": [{"class": "MeshRenderer", "material": {"color": "#ff0000", "unlit": true}}]},
  {"name": "Blue", "position": [0, -2.5, 0], "components": [{"class": "MeshRenderer", "material": {"color": "#0000ff", "unlit": true}}]},
  {"name": "Green", "rotation": [20, 30, 0], "components": [{"class": "MeshRenderer", "material": {"color": "#00ff00"}}]}
]})";

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::writeFile(folder.path() / "assets" / "scenes" / "Cubes.json", kScene); }

  // Runs the game on the cubes scene with `prefix` before it and `flags` after; returns the exit
  // status and keeps what it printed in `output`.
  int runGame(const std::string& prefix, const std::string& flags) {
    return runAnyGame(prefix, "--assets " + (folder.path() / "assets").string() + " --scene Cubes " + flags);
  }
  // The same with the game's own assets and first scene.
  int runAnyGame(const std::string& prefix, const std::string& flags) {
    std::string command = prefix + " " + KELTO_BINARY_DIR "/kelto --data-dir " + (folder.path() / "data").string() +
                          " " + flags + " > " + (folder.path() / "output.txt").string() + " 2>&1";
    int status = std::system(command.c_str());
    std::ifstream in(folder.path() / "output.txt");
    output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  testing_support::TempFolder folder;
  std::string output;
};

using Rgb = std::tuple<int, int, int>;

Rgb pixel(const engine::Bitmap& image, int x, int yFromTop) {
  std::size_t i = (std::size_t(yFromTop) * std::size_t(image.width) + std::size_t(x)) * 4;
  return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
}

// Rows (from the top) in which the colour appears.
std::set<int> rowsWith(const engine::Bitmap& image, Rgb colour) {
  std::set<int> rows;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (pixel(image, x, y) == colour) rows.insert(y);
  return rows;
}

void expectCubesPicture(const fs::path& file) {
  std::optional<engine::Bitmap> image = engine::readPng(file);
  ASSERT_TRUE(image) << file;
  ASSERT_EQ(image->width, 180);
  ASSERT_EQ(image->height, 320);
  std::set<Rgb> colours;
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x) colours.insert(pixel(*image, x, y));
  EXPECT_GE(colours.size(), 5u) << "background, red, blue and shades of green";
  EXPECT_EQ(pixel(*image, 2, 2), Rgb(128, 128, 128)) << "the background";
  std::set<int> red = rowsWith(*image, {255, 0, 0}), blue = rowsWith(*image, {0, 0, 255});
  ASSERT_FALSE(red.empty());
  ASSERT_FALSE(blue.empty());
  EXPECT_LT(*red.rbegin(), image->height / 2) << "the red cube is in the upper half";
  EXPECT_GT(*blue.begin(), image->height / 2) << "the blue cube is in the lower half";
  auto [r, g, b] = pixel(*image, image->width / 2, image->height / 2);
  EXPECT_TRUE(g > 60 && r < 40 && b < 40) << "a lit green in the middle: " << r << "," << g << "," << b;
}

const char* kShotFlags = "--size 180x320 --screenshot ";

TEST_F(ScreenshotTest, AWindowUnderAVirtualDisplayWritesTheFrame) {
  if (!fs::exists("/usr/bin/xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
  fs::path shot = folder.path() / "window.png";
  ASSERT_EQ(runGame("xvfb-run -a", kShotFlags + shot.string() + " --at-frame 2"), 0) << output;
  expectCubesPicture(shot);
}

bool near(Rgb actual, Rgb expected) {
  auto [r, g, b] = actual;
  auto [er, eg, eb] = expected;
  return std::abs(r - er) <= 3 && std::abs(g - eg) <= 3 && std::abs(b - eb) <= 3;
}

std::string describe(Rgb c) {
  return std::to_string(std::get<0>(c)) + "," + std::to_string(std::get<1>(c)) + "," + std::to_string(std::get<2>(c));
}

// The main menu at 540x960 (half its 1080x1920 layout): the navy background, and the green Play
// button 640x200 units large, 60 units above the centre, with its white label in the middle.
TEST_F(ScreenshotTest, TheMainMenuShowsThePlayButtonWhereItsLayoutPutsIt) {
  if (!fs::exists("/usr/bin/xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
  fs::path shot = folder.path() / "menu.png";
  ASSERT_EQ(runAnyGame("xvfb-run -a", "--lang en --mute --size 540x960 --fps 30 --screenshot " + shot.string() +
                                          " --at-frame 20"),
            0)
      << output;
  std::optional<engine::Bitmap> image = engine::readPng(shot);
  ASSERT_TRUE(image) << shot;
  ASSERT_EQ(image->width, 540);
  ASSERT_EQ(image->height, 960);
  const Rgb navy{0x16, 0x20, 0x3A}, green{0x4C, 0xC7, 0x6B};
  EXPECT_TRUE(near(pixel(*image, 5, 5), navy)) << "background: " << describe(pixel(*image, 5, 5));
  const int middleX = 270, middleY = 480 - 30;  // the button's centre, from the top
  for (int x : {middleX - 140, middleX + 140})
    EXPECT_TRUE(near(pixel(*image, x, middleY), green)) << "button face at " << x << ": " << describe(pixel(*image, x, middleY));
  EXPECT_TRUE(near(pixel(*image, middleX, middleY - 70), navy)) << "above the button";
  int white = 0;
  for (int y = middleY - 25; y < middleY + 25; ++y)
    for (int x = middleX - 60; x < middleX + 60; ++x) white += pixel(*image, x, y) == Rgb(255, 255, 255);
  EXPECT_GT(white, 100) << "the label's letters";
}

// The centre pixel of one of the game's sprites: the face colour of the buttons drawn with it.
Rgb spriteFace(const char* name) {
  std::optional<engine::Bitmap> sprite = engine::readPng(testing_support::shippedAssets() / "sprites" / name);
  if (!sprite) return {-1, -1, -1};
  return pixel(*sprite, sprite->width / 2, sprite->height / 2);
}

struct ScriptedShot {
  const char* what;
  const char* script;
  int atFrame;
  int status;
};

// The script taps Levels on the main menu at frames 3 and 4; the track page is open half a second
// later, and the script's last frame is 64.
class ScriptedScreenshots : public ScreenshotTest, public ::testing::WithParamInterface<ScriptedShot> {};

// The track page at 540x960 (half its 1080x1920 layout): the City button 800x240 units large, 184
// units above the centre, in the blue button face; the purple Back button 140 units tall, 160
// above the bottom edge. On the main menu both places show the navy background.
TEST_P(ScriptedScreenshots, ShowThePageTheScriptTappedInto) {
  fs::path shot = folder.path() / "page.png";
  fs::path script = folder.path() / "levels.play";
  std::ofstream(script) << GetParam().script;
  ASSERT_EQ(runAnyGame("", "--headless --lang en --size 540x960 --play " + script.string() + " --screenshot " +
                               shot.string() + " --at-frame " + std::to_string(GetParam().atFrame)),
            GetParam().status)
      << output;
  if (GetParam().status != 0) {
    EXPECT_NE(output.find("expected scene \"Nowhere\""), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(shot));
    return;
  }
  std::optional<engine::Bitmap> image = engine::readPng(shot);
  ASSERT_TRUE(image) << shot;
  ASSERT_EQ(image->width, 540);
  const Rgb blue = spriteFace("button_blue.png"), purple = spriteFace("button_purple.png");
  const int cityY = 480 - 92, backY = 960 - 115;  // the buttons' middles, from the top
  for (int x : {120, 420})
    EXPECT_TRUE(near(pixel(*image, x, cityY), blue)) << "City button at " << x << ": " << describe(pixel(*image, x, cityY));
  for (int x : {190, 350})
    EXPECT_TRUE(near(pixel(*image, x, backY), purple)) << "Back button at " << x << ": " << describe(pixel(*image, x, backY));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptedScreenshots,
    ::testing::Values(
        // The run ends at the frame: the lines after it are not played, so their failure is not seen.
        ScriptedShot{"FrameWithinTheScript", "frames 3\ntap MainMenu/Main/Panel/Levels\nwait 1\nexpect-scene Nowhere\n",
                     50, 0},
        ScriptedShot{"FrameAfterTheScriptEnds", "frames 3\ntap MainMenu/Main/Panel/Levels\nwait 1\n", 90, 0},
        ScriptedShot{"FailedExpectationBeforeTheFrame", "frames 3\nexpect-scene Nowhere\nwait 1\n", 50, 1}),
    [](const ::testing::TestParamInfo<ScriptedShot>& shot) { return std::string(shot.param.what); });

TEST_F(ScreenshotTest, HeadlessRunsDrawTheSamePictureWithoutAnyDisplay) {
  fs::path shot = folder.path() / "headless.png";
  ASSERT_EQ(runGame("env -u DISPLAY -u WAYLAND_DISPLAY", std::string("--headless ") + kShotFlags + shot.string()), 0)
      << output;
  expectCubesPicture(shot);
}

TEST_F(ScreenshotTest, ARunEndingBeforeTheFrameWritesNothingAndFails) {
  fs::path shot = folder.path() / "never.png";
  EXPECT_EQ(runGame("", "--headless --frames 3 --at-frame 5 --screenshot " + shot.string()), 1);
  EXPECT_NE(output.find("before frame 5"), std::string::npos) << output;
  EXPECT_FALSE(fs::exists(shot));
}

TEST_F(ScreenshotTest, WithoutADisplayTheWindowedGameSuggestsHeadless) {
  EXPECT_EQ(runGame("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--frames 1"), 1);
  EXPECT_NE(output.find("--headless"), std::string::npos) << output;
}

}  // namespace
}  // namespace app
