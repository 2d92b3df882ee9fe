// Fonts for texts: the system font fontconfig finds for Chinese, fonts among the assets, and the
// built-in bitmap font when nothing else can be used.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/ui_draw/font_library.h"
#include "support/temp_folder.h"

namespace engine::testing {
namespace {

// Pixels of the bitmap that some glyph covers.
int inkOf(const TextBitmap& bitmap) {
  int ink = 0;
  // Pixels take four bytes with alpha last, so the walk starts at index 3. Only those more than
  // half opaque count, which leaves out faint smoothed edges.
  for (std::size_t alpha = 3; alpha < bitmap.rgba.size(); alpha += 4) ink += bitmap.rgba[alpha] > 128;
  return ink;
}

// Passed to a FontLibrary in place of the system search, it makes the outcome independent of the
// fonts installed on the machine.
std::optional<FontFile> noFont(std::string_view) { return std::nullopt; }

class UiFontTest : public ::testing::Test {
 protected:
  // Must stay above `resources`, which is built from this folder's path; members are initialised
  // in the order of declaration.
  testing_support::TempFolder assets;
  Resources resources{assets.path()};
};

TEST_F(UiFontTest, FontconfigFindsAFontCoveringChinese) {
  // What is installed decides whether this can be tested at all, so a machine without such a font
  // skips the test instead of failing it.
  std::optional<FontFile> file = findSystemFont(FontLibrary::kDefaultLanguage);
  if (!file) GTEST_SKIP() << "no Chinese font installed (fonts-wqy-microhei)";
  EXPECT_TRUE(std::filesystem::exists(file->path)) << file->path;
  EXPECT_FALSE(findSystemFont("no-such-language")) << "an answer that does not cover the language is refused";
}

TEST_F(UiFontTest, TheDefaultFontDrawsChineseGlyphsOfTheAskedSize) {
  if (!findSystemFont(FontLibrary::kDefaultLanguage)) GTEST_SKIP() << "no Chinese font installed";
  FontLibrary fonts;
  FontFace& face = fonts.face("", resources);
  TextBitmap hello = face.render("你好", 32);
  TextBitmap world = face.render("世界", 32);
  EXPECT_GT(inkOf(hello), 50);
  EXPECT_NE(hello.rgba, world.rgba) << "different characters, not the same placeholders";
  // The tolerance is wide because a font's line height is seldom exactly the size asked for.
  EXPECT_NEAR(hello.height, 32, 10);
  EXPECT_NEAR(face.measure("你好", 64), 2 * face.measure("你好", 32), 2) << "glyphs scale with the size";
  EXPECT_TRUE(face.render("", 32).rgba.empty());
}

TEST_F(UiFontTest, WithoutASystemFontOneErrorLineSaysWhatWasSearchedAndTheBuiltInFontDraws) {
  LogCapture capture;
  FontLibrary fonts(noFont);
  FontFace& face = fonts.face("", resources);
  // Asked a second time on purpose: the failed search must not be logged again.
  fonts.face("", resources);
  EXPECT_EQ(capture.count(LogLevel::Error), 1);
  EXPECT_EQ(capture.count(LogLevel::Error, "fontconfig found no font covering lang zh-cn"), 1);
  EXPECT_EQ(&face, &fonts.defaultFace());
  TextBitmap play = face.render("Play", 16);
  EXPECT_GT(inkOf(play), 20);
  EXPECT_EQ(play.width, face.measure("Play", 16));
  EXPECT_EQ(face.render("??", 16).rgba, face.render("你好", 16).rgba) << "what it lacks shows as '?'";
}

TEST_F(UiFontTest, AFileThatIsNoFontIsNamedInTheErrorLine) {
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // library opens the file.
  std::ofstream(assets.path() / "broken.ttf") << "not a font";
  const std::filesystem::path broken = assets.path() / "broken.ttf";
  LogCapture capture;
  // The search succeeds here and only loading the file fails, a different path to the built-in
  // font than finding nothing.
  FontLibrary fonts([&](std::string_view) { return std::optional<FontFile>(FontFile{broken}); });
  EXPECT_GT(inkOf(fonts.defaultFace().render("A", 16)), 0);
  EXPECT_EQ(capture.count(LogLevel::Error, broken.string()), 1);
}

TEST_F(UiFontTest, AMissingAssetFontIsReportedOnceAndTheDefaultFontStandsIn) {
  LogCapture capture;
  FontLibrary fonts(noFont);
  // Asking for the default font first gets its own error out of the way. After the clear, the log
  // holds only what the missing asset font causes.
  FontFace& defaultFace = fonts.defaultFace();
  capture.clear();
  EXPECT_EQ(&fonts.face("fonts/title.ttf", resources), &defaultFace);
  EXPECT_EQ(&fonts.face("fonts/title.ttf", resources), &defaultFace);
  EXPECT_EQ(capture.count(LogLevel::Error, "font \"fonts/title.ttf\" is not among the assets"), 1);
}

TEST_F(UiFontTest, AnAssetFontIsUsedWhenPresent) {
  std::optional<FontFile> system = findSystemFont(FontLibrary::kDefaultLanguage);
  if (!system) GTEST_SKIP() << "no font file to copy";
  std::filesystem::create_directories(assets.path() / "fonts");
  std::filesystem::copy_file(system->path, assets.path() / "fonts/label.ttc");
  LogCapture capture;
  // With no system font to be found, any fallback to the default would log an error. The empty log
  // therefore shows that the copied file itself was used.
  FontLibrary fonts(noFont);
  FontFace& label = fonts.face("fonts/label.ttc", resources);
  EXPECT_EQ(capture.count(LogLevel::Error), 0) << "the default font was not needed";
  EXPECT_GT(inkOf(label.render("你好", 24)), 50);
}

TEST_F(UiFontTest, TheBuiltInFontScalesByWholeNumbers) {
  BitmapFace face;
  EXPECT_EQ(face.lineHeight(8), 8);
  EXPECT_EQ(face.lineHeight(20), 24) << "20 pixels: three times the 8-pixel cell";
  // Three characters, each 6 pixels wide in the cell, at twice the size for 16 pixels: 36.
  EXPECT_EQ(face.measure("abc", 16), 3 * 6 * 2);
  EXPECT_EQ(face.lineHeight(1), 8) << "never below one pixel per cell pixel";
}

}  // namespace
}  // namespace engine::testing
