#pragma once
// A text drawn inside the node's rectangle. Texts do not catch pointer hits unless asked to, so
// a label never hides its button.
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text_anchor.h"

namespace engine {

class Text : public Graphic {
 public:
  std::string text;
  std::string font;  // asset path; empty: the default font
  int fontSize = 14;  // canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bestFit = false;  // shrink the size until the text fits the rectangle

  Text() {
    color = {0.2f, 0.2f, 0.2f, 1};
    raycastTarget = false;
  }

  static void Reflect(Reflection<Text>& r) {
    r.inherit<Graphic>()
        .field("text", &Text::text)
        .field("font", &Text::font)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("bestFit", &Text::bestFit);
  }
};

}  // namespace engine
