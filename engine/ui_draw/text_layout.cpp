/*
 * Breaks text into lines and, for best fit, searches for the font size at which those lines fit a
 * box. Each newline-separated paragraph is cut into unbreakable pieces, which are then packed
 * greedily into lines using the caller's measuring function. layoutText repeats that whole process
 * for each size it tries, since line breaks change with the size.
 */
#include "engine/ui_draw/text_layout.h"

#include <algorithm>
#include <string_view>

#include "engine/utf8.h"

namespace engine {
namespace {

bool isSpace(char32_t c) { return c == U' ' || c == U'\t'; }

// Scripts written without spaces, where a line may break between any two characters.
bool breaksAnywhere(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x3FFFF);
}

bool isClosing(char32_t c) { return std::u32string_view(U"，。、：；！？）」』】》〉”’…,.!?;:)]}%").find(c) != std::u32string_view::npos; }
bool isOpening(char32_t c) { return std::u32string_view(U"（「『【《〈“‘([{").find(c) != std::u32string_view::npos; }

// The order of the tests matters. A run of spaces stays with the piece before it, and a break
// after a space is allowed even before closing punctuation; the punctuation rules only restrict
// breaks beside characters that break anywhere.
bool breakBetween(char32_t before, char32_t after) {
  if (isSpace(after)) return false;
  if (isSpace(before)) return true;
  return (breaksAnywhere(before) || breaksAnywhere(after)) && !isClosing(after) && !isOpening(before);
}

// The pieces of a line of text that are never split over lines, each with its trailing spaces.
std::vector<std::string_view> unbreakablePieces(std::string_view paragraph) {
  std::vector<Utf8Char> chars = splitUtf8(paragraph);
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t i = 1; i < chars.size(); ++i) {
    if (!breakBetween(chars[i - 1].code, chars[i].code)) continue;
    pieces.push_back(paragraph.substr(start, chars[i].offset - start));
    start = chars[i].offset;
  }
  // The last piece has no break after it; an empty paragraph yields no pieces at all.
  if (start < paragraph.size()) pieces.push_back(paragraph.substr(start));
  return pieces;
}

std::string trimEnd(std::string_view text) {
  std::size_t end = text.find_last_not_of(" \t");
  return std::string(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}

// Lines of a text without newlines.
void wrapParagraph(std::string_view paragraph, int maxWidth, const MeasureText& measure, std::vector<std::string>& lines) {
  std::string line;
  // Trailing spaces are left out of the measurement, as they are dropped from the finished line:
  // "hello " fits wherever "hello" does.
  auto fits = [&](std::string_view text) { return measure(trimEnd(text)) <= maxWidth; };
  // Adds to the line, ending it first when the piece would not fit on it.
  auto append = [&](std::string_view piece) {
    // The joined text is measured rather than widths summed. An empty line takes its piece
    // unmeasured, so a character wider than the box still gets a line and the loop moves on.
    if (!line.empty() && !fits(line + std::string(piece))) {
      lines.push_back(trimEnd(line));
      line.clear();
    }
    line += piece;
  };
  for (std::string_view piece : unbreakablePieces(paragraph)) {
    if (fits(piece)) {
      append(piece);
      continue;
    }
    // A piece too wide for any line is added by character, starting on the current line. At one
    // pixel per character and width 4, "ab cdefgh" becomes "ab c", "defg", "h".
    for (const Utf8Char& c : splitUtf8(piece)) append(piece.substr(c.offset, c.length));
  }
  // Runs even when nothing was added, so an empty paragraph keeps its blank line.
  lines.push_back(trimEnd(line));
}

}  // namespace

std::vector<std::string> wrapText(std::string_view text, int maxWidth, const MeasureText& measure) {
  std::vector<std::string> lines;
  for (std::size_t start = 0;;) {
    std::size_t end = text.find('\n', start);
    std::string_view paragraph = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    wrapParagraph(paragraph, maxWidth, measure, lines);
    // Tested after wrapping, so empty text gives one empty line and "a\n" gives two lines.
    if (end == std::string_view::npos) return lines;
    start = end + 1;
  }
}

int TextLayout::width() const { return widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end()); }

namespace {

TextLayout layoutAt(FontFace& face, std::string_view text, int pixelSize, int maxWidth) {
  TextLayout layout{pixelSize, face.lineHeight(pixelSize), {}, {}};
  layout.lines = wrapText(text, maxWidth, [&](std::string_view line) { return face.measure(line, pixelSize); });
  for (const std::string& line : layout.lines) layout.widths.push_back(face.measure(line, pixelSize));
  return layout;
}

bool fitsBox(const TextLayout& layout, glm::ivec2 box) { return layout.width() <= box.x && layout.height() <= box.y; }

}  // namespace

TextLayout layoutText(FontFace& face, std::string_view text, int pixelSize, glm::ivec2 box, bool bestFit) {
  pixelSize = std::max(pixelSize, 1);
  TextLayout layout = layoutAt(face, text, pixelSize, box.x);
  if (!bestFit || fitsBox(layout, box)) return layout;
  // Fitting shrinks as the size does, so the largest fitting size is found by halving.
  int fitting = 1, tooLarge = pixelSize;
  TextLayout best = layoutAt(face, text, fitting, box.x);
  while (tooLarge - fitting > 1) {
    const int middle = (fitting + tooLarge) / 2;
    TextLayout tried = layoutAt(face, text, middle, box.x);
    if (fitsBox(tried, box)) {
      fitting = middle;
      best = std::move(tried);
    } else {
      tooLarge = middle;
    }
  }
  return best;
}

}  // namespace engine
