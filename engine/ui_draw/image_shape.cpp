/*
 * Turns an image's settings into textured pieces in the node's frame. Simple images give one
 * rectangle, sliced ones up to nine, and filled ones a strip or a radial fill. Preserving the
 * aspect shrinks the area first, for simple and filled images but not sliced ones. The result may
 * be empty.
 */
#include "engine/ui_draw/image_shape.h"

#include <algorithm>

namespace engine {
namespace {

const Rect kWholeTexture{0, 0, 1, 1};

// The largest rectangle of the picture's proportions inside `rect`, placed so that the pivot (the
// frame's origin) keeps its relative position.
Rect fitAspect(const Rect& rect, glm::vec2 pictureSize) {
  // Guards the divisions below; a degenerate picture or rectangle is left unfitted.
  if (pictureSize.x <= 0 || pictureSize.y <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
  const float aspect = pictureSize.x / pictureSize.y;
  // An area proportionally wider than the picture is limited by its height: a square picture in
  // 200 x 100 becomes 100 x 100.
  const glm::vec2 size = rect.width / rect.height > aspect ? glm::vec2(rect.height * aspect, rect.height)
                                                            : glm::vec2(rect.width, rect.width / aspect);
  // The origin is the pivot, so scaling the minimum keeps the pivot's relative place. In that
  // example a minimum of (-100, -50) becomes (-50, -50), still centred.
  return Rect::fromMinSize(rect.min() * (size / rect.size()), size);
}

// Where the borders cut one axis: edges of the area and of the texture. Borders wider than the
// area together shrink in proportion.
struct Cuts {
  // Four edges bound three bands; at is in the area's units, uv in fractions of the texture.
  float at[4];
  float uv[4];
};

Cuts cutAxis(float start, float length, float lowBorder, float highBorder, float pictureLength) {
  const float borders = lowBorder + highBorder;
  // Borders 30 and 10 on a length of 20 shrink by 0.5 to 15 and 5, leaving no middle band. Texture
  // cuts stay put, so the whole border picture is squeezed in.
  const float shrink = borders > length && borders > 0 ? length / borders : 1;
  return {{start, start + lowBorder * shrink, start + length - highBorder * shrink, start + length},
          {0, lowBorder / pictureLength, 1 - highBorder / pictureLength, 1}};
}

UiPieces sliced(const Rect& area, glm::vec2 pictureSize, glm::vec4 border) {
  // A picture without size would divide by zero in the texture cuts, and without borders nine
  // pieces would equal one.
  if (pictureSize.x <= 0 || pictureSize.y <= 0 || border == glm::vec4(0)) return {rectanglePiece(area, kWholeTexture)};
  // x and z are the low and high borders across, y and w those upward.
  const Cuts x = cutAxis(area.x, area.width, border.x, border.z, pictureSize.x);
  const Cuts y = cutAxis(area.y, area.height, border.y, border.w, pictureSize.y);
  UiPieces pieces;
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      const Rect part{x.at[column], y.at[row], x.at[column + 1] - x.at[column], y.at[row + 1] - y.at[row]};
      // Skips bands with no extent, such as a missing border or a squeezed-out middle.
      if (part.width <= 0 || part.height <= 0) continue;
      const Rect uv{x.uv[column], y.uv[row], x.uv[column + 1] - x.uv[column], y.uv[row + 1] - y.uv[row]};
      pieces.push_back(rectanglePiece(part, uv));
    }
  return pieces;
}

// The strip of `area` a horizontal or vertical fill shows; origin 1 fills from the right or top.
UiPiece strip(const Rect& area, FillMethod method, int origin, float amount) {
  Rect shown = area, uv = kWholeTexture;
  const bool horizontal = method == FillMethod::Horizontal;
  // The references pick the axis once, so the steps below serve both directions.
  float& position = horizontal ? shown.x : shown.y;
  float& length = horizontal ? shown.width : shown.height;
  float& uvPosition = horizontal ? uv.x : uv.y;
  float& uvLength = horizontal ? uv.width : uv.height;
  // Shifts the start before the length is cut, as it needs the full length. For 100 wide at 0.25,
  // the strip starts 75 along, is 25 wide and shows texture 0.75 to 1.
  if (origin == 1) {
    position += length * (1 - amount);
    uvPosition = 1 - amount;
  }
  length *= amount;
  uvLength = amount;
  return rectanglePiece(shown, uv);
}

UiPieces filled(const Rect& area, const ImageShape& shape) {
  const float amount = std::clamp(shape.fillAmount, 0.0f, 1.0f);
  // Written as a negation so that NaN also counts as empty.
  if (!(amount > 0)) return {};
  if (shape.fillMethod == FillMethod::Radial360)
    return radialFill(area, kWholeTexture, shape.fillOrigin, shape.fillClockwise, amount);
  return {strip(area, shape.fillMethod, shape.fillOrigin, amount)};
}

}  // namespace

UiPieces shapeImage(const ImageShape& shape) {
  switch (shape.type) {
    case ImageType::Sliced:
      return sliced(shape.rect, shape.pictureSize, shape.border);
    case ImageType::Filled:
      // Fits before filling, so the amount is a share of the fitted picture, not of the node's
      // whole rectangle.
      return filled(shape.preserveAspect ? fitAspect(shape.rect, shape.pictureSize) : shape.rect, shape);
    case ImageType::Simple:
      break;
  }
  return {rectanglePiece(shape.preserveAspect ? fitAspect(shape.rect, shape.pictureSize) : shape.rect, kWholeTexture)};
}

}  // namespace engine
