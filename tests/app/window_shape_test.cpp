// The real game in a landscape window under a virtual X display: covering a 960x540 desktop with
// --fullscreen, the main menu shows its portrait column centred on the screen with the backdrop
// beside it, drawn over the whole desktop.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/png_image.h"
#include "support/temp_folder.h"

namespace app::window_shape {
namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};

Rgb pixel(const engine::Bitmap& image, int x, int yFromTop) {
  std::size_t i = (std::size_t(yFromTop) * std::size_t(image.width) + std::size_t(x)) * 4;
  return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
}

bool near(Rgb a, Rgb b) { return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8; }

std::string describe(Rgb c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); }

TEST(WindowShape, AFullscreenLandscapeDesktopShowsTheMenuColumnCentred) {
  if (!fs::exists("/usr/bin/xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
  testing_support::TempFolder folder;
  const fs::path shot = folder.path() / "menu.png", outputFile = folder.path() / "output.txt";
  const std::string command = "xvfb-run -a -s '-screen 0 960x540x24' " KELTO_BINARY_DIR "/kelto --lang en --mute "
                              "--fullscreen --fps 30 --at-frame 20 --data-dir " + (folder.path() / "data").string() +
                              " --screenshot " + shot.string() + " > " + outputFile.string() + " 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(outputFile);
  const std::string output{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;

  std::optional<engine::Bitmap> image = engine::readPng(shot);
  ASSERT_TRUE(image) << shot;
  ASSERT_EQ(image->width, 960);
  ASSERT_EQ(image->height, 540);
  // 540 / 1920 pixels per unit: the 1080-unit column is 304 pixels wide from x = 328, and the
  // Play button (640x200 units, 60 above the middle) is 180x56 pixels around (480, 253).
  const Rgb backdrop{0x0D, 0x14, 0x26}, navy{0x16, 0x20, 0x3A}, green{0x4C, 0xC7, 0x6B};
  for (int x : {5, 954})
    for (int y : {5, 534}) EXPECT_TRUE(near(pixel(*image, x, y), backdrop)) << x << "," << y << ": " << describe(pixel(*image, x, y));
  for (int x : {335, 625}) EXPECT_TRUE(near(pixel(*image, x, 500), navy)) << "the column at " << x;
  for (int x : {420, 540}) EXPECT_TRUE(near(pixel(*image, x, 253), green)) << "the Play button at " << x << ": " << describe(pixel(*image, x, 253));
  EXPECT_TRUE(near(pixel(*image, 480, 215), navy)) << "above the button: " << describe(pixel(*image, 480, 215));
}

}  // namespace
}  // namespace app::window_shape
