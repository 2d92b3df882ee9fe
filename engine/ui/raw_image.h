#pragma once
// A texture drawn over the node's rectangle: for now a render target, by name.
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"

namespace engine {

class RawImage : public Graphic {
 public:
  std::string texture;          // render-target name; empty: a plain rectangle of the colour
  Rect uvRect{0, 0, 1, 1};      // the part of the texture shown, in texture coordinates 0..1

  static void Reflect(Reflection<RawImage>& r) {
    r.inherit<Graphic>().field("texture", &RawImage::texture).field("uvRect", &RawImage::uvRect);
  }
};

}  // namespace engine
