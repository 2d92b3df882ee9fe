/*
 * Tests writing and reading PNG files through writePng and readPng, using libpng directly where
 * the two must be judged separately. Pictures go into a temporary folder as rows of RGBA bytes,
 * four to a pixel, and are read back into a Bitmap. The failure tests feed in broken files or
 * wrong sizes, and catch the log to check that the error names the path.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/render/png_image.h"
#include "support/temp_folder.h"

namespace engine::testing {
namespace {

// GoogleTest builds a new fixture for each test, so two tests can both use "a.png" without
// meeting.
class PngTest : public ::testing::Test {
 protected:
  std::filesystem::path file(const std::string& name) const { return folder.path() / name; }
  testing_support::TempFolder folder;
};

// A 3 x 2 picture: the top row red, green, blue; the bottom row see-through white, black, grey.
const std::vector<std::uint8_t> kPixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                           255, 255, 255, 0, 0, 0, 0, 255, 128, 128, 128, 200};

TEST_F(PngTest, WrittenPixelsReadBackTheSame) {
  ASSERT_TRUE(writePng(file("a.png"), 3, 2, kPixels));
  std::optional<Bitmap> image = readPng(file("a.png"));
  // An assertion, not an expectation, because the lines below open the optional.
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 3);
  EXPECT_EQ(image->height, 2);
  EXPECT_EQ(image->rgba, kPixels);
}

// A round trip cannot show this: if both writing and reading turned the picture upside down, the
// pixels would still match.
TEST_F(PngTest, TheFirstRowGivenIsTheTopOfTheFile) {
  ASSERT_TRUE(writePng(file("a.png"), 3, 2, kPixels));
  // Read row by row with libpng's own reader: the file's first row is the picture's top.
  FILE* in = std::fopen(file("a.png").c_str(), "rb");
  ASSERT_NE(in, nullptr);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, in);
  // Must come before the row size is asked for or a row is read, as it loads the header they
  // depend on.
  png_read_info(png, info);
  EXPECT_EQ(png_get_color_type(png, info), PNG_COLOR_TYPE_RGB_ALPHA);
  std::vector<std::uint8_t> firstRow(png_get_rowbytes(png, info));
  png_read_row(png, firstRow.data(), nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(in);
  // The top row is 3 pixels x 4 bytes, the first 12 bytes of kPixels.
  EXPECT_EQ(firstRow, std::vector<std::uint8_t>(kPixels.begin(), kPixels.begin() + 12));
}

TEST_F(PngTest, GreyAndPaletteFilesComeOutAsRgba) {
  // Zeroed first because libpng's simplified interface expects the fields not set here, such as
  // its opaque pointer, to be empty.
  png_image grey{};
  grey.version = PNG_IMAGE_VERSION;
  grey.width = 2;
  grey.height = 1;
  grey.format = PNG_FORMAT_GRAY;
  const std::uint8_t levels[] = {10, 250};
  ASSERT_TRUE(png_image_write_to_file(&grey, file("grey.png").c_str(), 0, levels, 0, nullptr));

  png_image mapped{};
  mapped.version = PNG_IMAGE_VERSION;
  mapped.width = 2;
  mapped.height = 1;
  mapped.format = PNG_FORMAT_RGB_COLORMAP;
  mapped.colormap_entries = 2;
  // Two RGB entries: 0 is (200, 100, 0) and 1 is (0, 50, 150). The indices below name entry 1
  // first, so a reader that ignored them would give the colours in the wrong order.
  const std::uint8_t colormap[] = {200, 100, 0, 0, 50, 150};
  const std::uint8_t indices[] = {1, 0};
  ASSERT_TRUE(png_image_write_to_file(&mapped, file("palette.png").c_str(), 0, indices, 0, colormap));

  std::optional<Bitmap> fromGrey = readPng(file("grey.png"));
  ASSERT_TRUE(fromGrey);
  // Grey 10 is repeated into red, green and blue, and a file without alpha comes out opaque at
  // 255.
  EXPECT_EQ(fromGrey->rgba, (std::vector<std::uint8_t>{10, 10, 10, 255, 250, 250, 250, 255}));
  std::optional<Bitmap> fromPalette = readPng(file("palette.png"));
  ASSERT_TRUE(fromPalette);
  EXPECT_EQ(fromPalette->rgba, (std::vector<std::uint8_t>{0, 50, 150, 255, 200, 100, 0, 255}));
}

TEST_F(PngTest, UnreadableFilesGiveOneErrorLineAndNoPicture) {
  ASSERT_TRUE(writePng(file("good.png"), 3, 2, kPixels));
  std::ifstream good(file("good.png"), std::ios::binary);
  // The extra brackets around the first iterator keep this from being parsed as a function
  // declaration.
  std::string bytes((std::istreambuf_iterator<char>(good)), std::istreambuf_iterator<char>());
  // The stream is a temporary, so it is flushed and closed at the end of the statement, before
  // anything reads the file.
  std::ofstream(file("truncated.png"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  std::ofstream(file("text.png")) << "not a picture at all";
  std::ofstream(file("empty.png")).flush();
  // One pixel more than the longest side allowed. The same bytes serve as one row or one column,
  // and writing them succeeds because the limit is applied when reading.
  std::vector<std::uint8_t> wideRow(std::size_t(kMaxImageSide + 1) * 4, 255);
  ASSERT_TRUE(writePng(file("wide.png"), kMaxImageSide + 1, 1, wideRow));
  ASSERT_TRUE(writePng(file("tall.png"), 1, kMaxImageSide + 1, wideRow));

  struct Case {
    const char* name;
    const char* reason;  // part of the error line
  };
  const Case cases[] = {{"missing.png", ""},     {"truncated.png", ""}, {"text.png", ""}, {"empty.png", ""},
                        {"wide.png", "8193x1"}, {"tall.png", "1x8193"}};
  for (const Case& c : cases) {
    // A new capture for each case, so that lines from earlier cases are not counted.
    LogCapture capture;
    EXPECT_FALSE(readPng(file(c.name))) << c.name;
    EXPECT_EQ(capture.lines().size(), 1u) << c.name;
    EXPECT_EQ(capture.count(LogLevel::Error, file(c.name).string()), 1) << c.name;
    EXPECT_EQ(capture.count(LogLevel::Error, c.reason), 1) << c.name;
  }
}

TEST_F(PngTest, BadWritesGiveOneErrorLineAndNoFile) {
  struct Case {
    const char* what;
    std::filesystem::path path;
    int width, height;
    std::size_t bytes;
  };
  // A 3 x 2 picture needs 24 bytes and a 1 x 1 picture needs 4, so 20 and 8 are refused. With no
  // width, 0 bytes is the right amount, so the size itself must be refused. The last case has
  // valid pixels and fails on its path alone, as writing does not create folders.
  const Case cases[] = {
      {"too few bytes", file("short.png"), 3, 2, 20},
      {"too many bytes", file("long.png"), 1, 1, 8},
      {"no width", file("empty.png"), 0, 2, 0},
      {"negative height", file("negative.png"), 2, -1, 0},
      {"missing folder", file("no/such/folder.png"), 1, 1, 4},
  };
  for (const Case& c : cases) {
    LogCapture capture;
    std::vector<std::uint8_t> pixels(c.bytes, 7);
    EXPECT_FALSE(writePng(c.path, c.width, c.height, pixels)) << c.what;
    EXPECT_EQ(capture.count(LogLevel::Error, c.path.string()), 1) << c.what;
    EXPECT_FALSE(std::filesystem::exists(c.path)) << c.what;
  }
}

}  // namespace
}  // namespace engine::testing
