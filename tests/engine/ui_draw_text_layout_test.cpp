// Breaking texts into lines and shrinking them to fit, with a font of 10 pixels per character.
#include <gtest/gtest.h>

#include "engine/ui_draw/text_layout.h"
#include "engine/utf8.h"
#include "tests/engine/ui_draw_test_support.h"

namespace engine::testing {
namespace {

using Lines = std::vector<std::string>;

// Wraps with 10 pixels per character, so a width of 80 means eight characters. The size passed to
// measure() has no effect on the result.
Lines wrap(std::string_view text, int maxWidth) {
  FixedWidthFace face;
  return wrapText(text, maxWidth, [&](std::string_view line) { return face.measure(line, 10); });
}

// "play now" is exactly 80 pixels wide and still fits, so the limit is inclusive. Spaces at a
// break belong to neither line, even when there are several.
TEST(UiTextLayout, WordsWrapAtSpacesAndLineEndsLoseTheirSpaces) {
  EXPECT_EQ(wrap("tap to play now", 80), (Lines{"tap to", "play now"}));
  EXPECT_EQ(wrap("tap to play now", 1000), (Lines{"tap to play now"}));
  EXPECT_EQ(wrap("one   two", 50), (Lines{"one", "two"}));
}

// The carriage return before a newline is dropped, and two newlines in a row keep the empty line
// between them.
TEST(UiTextLayout, NewlinesAlwaysBreak) {
  EXPECT_EQ(wrap("Level\n1-1", 1000), (Lines{"Level", "1-1"}));
  EXPECT_EQ(wrap("a\r\n\nb", 1000), (Lines{"a", "", "b"}));
}

TEST(UiTextLayout, AWordWiderThanTheLineIsCutBetweenCharacters) {
  EXPECT_EQ(wrap("congratulations", 50), (Lines{"congr", "atula", "tions"}));
}

TEST(UiTextLayout, ChineseBreaksBetweenAnyCharactersButNotBeforeClosingPunctuation) {
  EXPECT_EQ(wrap("开始游戏吧", 30), (Lines{"开始游", "戏吧"}));
  // "，" may not start a line, so "戏" goes down with it.
  EXPECT_EQ(wrap("开始游戏，好", 40), (Lines{"开始游", "戏，好"}));
  EXPECT_EQ(wrap("关卡 1-1", 40), (Lines{"关卡", "1-1"}));
  // "金币x" would fit into 30 pixels, but the Latin word "x99" is not torn apart while it fits on a
  // line of its own.
  EXPECT_EQ(wrap("金币x99", 30), (Lines{"金币", "x99"}));
}

TEST(UiTextLayout, AnEmptyTextIsOneEmptyLine) { EXPECT_EQ(wrap("", 100), (Lines{""})); }

// The full text is 110 pixels wide and the box 70, so it breaks once. The width is that of the
// widest line, and the height is two lines of 24.
TEST(UiTextLayout, LayoutMeasuresEveryLine) {
  FixedWidthFace face;
  TextLayout layout = layoutText(face, "tap to play", 24, {70, 100}, false);
  EXPECT_EQ(layout.lines, (Lines{"tap to", "play"}));
  EXPECT_EQ(layout.widths, (std::vector<int>{60, 40}));
  EXPECT_EQ(layout.width(), 60);
  EXPECT_EQ(layout.height(), 48);
}

// At 10 pixels per character no two of the words fit into 50 pixels, so there are three lines at
// any size. Only the height decides, and 70 / 3 rounds down to 23.
TEST(UiTextLayout, BestFitShrinksToTheLargestSizeThatFitsTheHeight) {
  FixedWidthFace face;  // lines as tall as the size
  TextLayout layout = layoutText(face, "one two three", 40, {50, 70}, true);
  EXPECT_EQ(layout.lines.size(), 3u);
  EXPECT_EQ(layout.pixelSize, 23);  // 3 lines of 23 fit 70 pixels; of 24 they do not
  EXPECT_LE(layout.height(), 70);
  EXPECT_EQ(layoutText(face, "one two three", 40, {50, 70}, false).pixelSize, 40) << "without best fit";
  EXPECT_EQ(layoutText(face, "one", 40, {50, 70}, true).pixelSize, 40) << "fits already: never grows or shrinks";
}

// Even one line of one pixel is too high for a box of height 0. The search has to stop at 1 and
// return it, not go on to 0 or loop.
TEST(UiTextLayout, BestFitEndsAtOnePixelWhenNothingFits) {
  FixedWidthFace face;
  EXPECT_EQ(layoutText(face, "wide", 30, {5, 0}, true).pixelSize, 1);
}

// The byte 0xFF never occurs in valid UTF-8 and becomes the replacement character. Offsets and
// lengths count bytes: "a" takes one, so the next character starts at 1 and is three bytes long.
TEST(UiTextLayout, Utf8SplitsCharactersAndReplacesBrokenBytes) {
  std::vector<Utf8Char> chars = splitUtf8("a你\xFF");
  ASSERT_EQ(chars.size(), 3u);
  EXPECT_EQ(chars[1].code, U'你');
  EXPECT_EQ(chars[1].offset, 1u);
  EXPECT_EQ(chars[1].length, 3u);
  EXPECT_EQ(chars[2].code, U'\uFFFD');
  EXPECT_EQ(splitUtf8("\xE4\xBD").size(), 2u) << "a cut-off sequence: one replacement per byte";
}

}  // namespace
}  // namespace engine::testing
