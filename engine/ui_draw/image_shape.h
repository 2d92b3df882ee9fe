#pragma once
// The pieces an Image is drawn with, in the node's own frame (canvas units): the whole rectangle
// (Simple), nine pieces keeping the picture's borders unscaled (Sliced), or the part a fill
// amount shows (Filled: a strip for Horizontal and Vertical, a fan of triangles around the centre
// for Radial360). One picture pixel is one canvas unit for borders.

#include "engine/ui/image.h"
#include "engine/ui_draw/ui_piece.h"

namespace engine {

struct ImageShape {
  Rect rect;                     // the node's rectangle in its own frame (origin at the pivot)
  glm::vec2 pictureSize{0};      // pixels; zero without a picture
  glm::vec4 border{0};           // the picture's borders: left, bottom, right, top, pixels
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1;          // 0..1
  bool preserveAspect = false;   // Simple and Filled: the picture's proportions, shrunk towards the pivot
};

UiPieces shapeImage(const ImageShape& shape);

// The part of `area` (and of its texture part `uv`) that a radial fill of `amount` (0..1) shows,
// sweeping from the middle of the side `origin` names (0 bottom, 1 right, 2 top, 3 left). Angles
// are taken in the rectangle stretched to a square, so a quarter fill is a quarter rectangle.
UiPieces radialFill(const Rect& area, const Rect& uv, int origin, bool clockwise, float amount);

}  // namespace engine
