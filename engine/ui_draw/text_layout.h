#pragma once
// Breaking a text into lines that fit a box, in pixels of a font at a size. Lines break at
// newlines, after the spaces between words, and between any two Chinese, Japanese or Korean
// characters (never before closing punctuation such as "，" or "。", nor after opening ones).
// A word wider than the box is cut between characters. Spaces at the end of a line are dropped.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui_draw/font_face.h"

namespace engine {

// The width in pixels of a text drawn on one line.
using MeasureText = std::function<int(std::string_view text)>;

std::vector<std::string> wrapText(std::string_view text, int maxWidth, const MeasureText& measure);

struct TextLayout {
  int pixelSize = 0;
  int lineHeight = 0;  // pixels
  std::vector<std::string> lines;
  std::vector<int> widths;  // pixels, one per line

  int width() const;  // the widest line
  int height() const { return lineHeight * static_cast<int>(lines.size()); }
};

// `text` wrapped at the width of `box` (pixels) at `pixelSize`. With bestFit, at the largest size
// up to pixelSize whose lines fit the box in both directions (1 pixel when none does).
TextLayout layoutText(FontFace& face, std::string_view text, int pixelSize, glm::ivec2 box, bool bestFit);

}  // namespace engine
