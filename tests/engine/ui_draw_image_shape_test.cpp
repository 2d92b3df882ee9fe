// The pieces images are drawn with, in the node's own frame: simple, preserved aspect, sliced,
// filled strips and radial fans.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/ui_draw/image_shape.h"

namespace engine::testing {
namespace {

// Asks for the pieces an image is drawn with and checks their corners and texture coordinates
// against figures worked out by hand. Each piece has four corners in order around it, starting at
// the lower left for upright ones, and a texture coordinate for each corner. Whole images, sliced
// ones and strips are checked at chosen corners; radial fans are also checked by total area and by
// whether the picture stays undistorted. Most tests use this rectangle, whose unequal sides reveal
// swapped axes.
const Rect kRect{-50, -25, 100, 50};  // a 100 x 50 rectangle around its pivot

void expectPoint(glm::vec2 actual, glm::vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
}

// Starts from the first corner and widens, so it works for corners in any order.
Rect boundsOf(const UiPiece& piece) {
  glm::vec2 lo = piece.corners[0], hi = piece.corners[0];
  for (glm::vec2 corner : piece.corners) {
    lo = glm::min(lo, corner);
    hi = glm::max(hi, corner);
  }
  return Rect::fromMinSize(lo, hi - lo);
}

float areaOf(const UiPieces& pieces) {
  float area = 0;
  for (const UiPiece& piece : pieces) {
    const auto& c = piece.corners;
    auto cross = [](glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; };
    // Splits the piece into two triangles along the diagonal from corner 0 to corner 2. A wedge
    // with a repeated corner has one triangle of area 0 and still counts correctly. Pieces are
    // simply added up, so an overlap would count twice.
    area += std::abs(cross(c[1] - c[0], c[2] - c[0]) + cross(c[2] - c[0], c[3] - c[0])) / 2;
  }
  return area;
}

// Each corner's texture coordinate is where it lies in the rectangle, as for an undistorted picture.
void expectUvsFollowPositions(const UiPieces& pieces, const Rect& rect) {
  for (const UiPiece& piece : pieces)
    for (std::size_t i = 0; i < 4; ++i) expectPoint(piece.uvs[i], (piece.corners[i] - rect.min()) / rect.size(), "uv");
}

TEST(UiImageShape, SimpleIsTheWholeRectangleWithTheWholePicture) {
  UiPieces pieces = shapeImage({.rect = kRect});
  ASSERT_EQ(pieces.size(), 1u);
  expectPoint(pieces[0].corners[0], {-50, -25}, "lower left");
  expectPoint(pieces[0].corners[2], {50, 25}, "upper right");
  expectPoint(pieces[0].uvs[0], {0, 0}, "uv lower left");
  expectPoint(pieces[0].uvs[2], {1, 1}, "uv upper right");
}

TEST(UiImageShape, PreservedAspectShrinksTowardsThePivot) {
  const Rect pinnedLowerLeft{0, 0, 100, 50};  // pivot (0, 0)
  UiPieces square = shapeImage({.rect = pinnedLowerLeft, .pictureSize = {8, 8}, .preserveAspect = true});
  ASSERT_EQ(square.size(), 1u);
  expectPoint(square[0].corners[0], {0, 0}, "stays at the pivot");
  // The largest square picture that fits 100 x 50 is 50 x 50. The width it gives up is taken from
  // the side away from the pivot, here the right; with a central pivot both sides lose 25.
  expectPoint(square[0].corners[2], {50, 50}, "50 x 50");
  UiPieces centred = shapeImage({.rect = kRect, .pictureSize = {8, 8}, .preserveAspect = true});
  expectPoint(centred[0].corners[0], {-25, -25}, "centred lower left");
  UiPieces plain = shapeImage({.rect = kRect, .preserveAspect = true});
  expectPoint(plain[0].corners[0], {-50, -25}, "no picture: nothing to preserve");
}

TEST(UiImageShape, SlicedKeepsBordersAndStretchesTheMiddle) {
  UiPieces pieces =
      shapeImage({.rect = kRect, .pictureSize = {20, 10}, .border = {4, 2, 6, 3}, .type = ImageType::Sliced});
  ASSERT_EQ(pieces.size(), 9u);
  expectPoint(pieces[0].corners[0], {-50, -25}, "lower-left piece from the corner");
  expectPoint(pieces[0].corners[2], {-46, -23}, "lower-left piece is the border size");
  expectPoint(pieces[0].uvs[2], {4.0f / 20, 2.0f / 10}, "lower-left piece shows the picture's corner");
  expectPoint(pieces[4].corners[0], {-46, -23}, "middle from the borders");
  expectPoint(pieces[4].corners[2], {44, 22}, "middle to the borders");
  // Borders keep their size in pixels on the rectangle, but as texture coordinates they are
  // fractions of the 20 x 10 picture: 1 - 6/20 = 0.7 and 1 - 3/10 = 0.7.
  expectPoint(pieces[4].uvs[2], {1 - 6.0f / 20, 1 - 3.0f / 10}, "middle of the picture");
  EXPECT_NEAR(areaOf(pieces), 100 * 50, 1e-2);
}

TEST(UiImageShape, SlicedBordersWiderThanTheRectangleShrinkTogether) {
  UiPieces pieces = shapeImage(
      {.rect = {0, 0, 10, 50}, .pictureSize = {40, 40}, .border = {10, 0, 10, 0}, .type = ImageType::Sliced});
  // Two borders of 10 do not fit a width of 10, so both are halved to 5 and nothing remains
  // between them. Without top and bottom borders there is a single row, hence two pieces.
  ASSERT_EQ(pieces.size(), 2u) << "no middle column left";
  EXPECT_NEAR(boundsOf(pieces[0]).width, 5, 1e-4);
  EXPECT_NEAR(boundsOf(pieces[1]).x, 5, 1e-4);
}

TEST(UiImageShape, SlicedWithoutBordersOrPictureIsSimple) {
  EXPECT_EQ(shapeImage({.rect = kRect, .pictureSize = {20, 10}, .type = ImageType::Sliced}).size(), 1u);
  // Borders cannot be turned into texture coordinates without a picture size, so they are ignored.
  EXPECT_EQ(shapeImage({.rect = kRect, .border = {4, 4, 4, 4}, .type = ImageType::Sliced}).size(), 1u);
}

TEST(UiImageShape, LinearFillsCropRectangleAndPictureAlike) {
  ImageShape shape{.rect = kRect, .type = ImageType::Filled, .fillAmount = 0.25f};
  UiPieces fromLeft = shapeImage(shape);
  ASSERT_EQ(fromLeft.size(), 1u);
  expectPoint(fromLeft[0].corners[2], {-25, 25}, "a quarter from the left");
  expectPoint(fromLeft[0].uvs[2], {0.25f, 1}, "the picture's left quarter");
  shape.fillOrigin = 1;
  expectPoint(shapeImage(shape)[0].corners[0], {25, -25}, "a quarter from the right");
  // The origin of 1 set above stays in force and now means the top instead of the right. A quarter
  // of the height 50 is 12.5, so the strip begins at 25 - 12.5.
  shape.fillMethod = FillMethod::Vertical;
  UiPieces fromTop = shapeImage(shape);
  expectPoint(fromTop[0].corners[0], {-50, 12.5f}, "a quarter from the top");
  expectPoint(fromTop[0].uvs[0], {0, 0.75f}, "the picture's top quarter");
}

TEST(UiImageShape, NothingFilledDrawsNothing) {
  EXPECT_TRUE(shapeImage({.rect = kRect, .type = ImageType::Filled, .fillAmount = 0}).empty());
  EXPECT_TRUE(shapeImage({.rect = kRect, .type = ImageType::Filled, .fillMethod = FillMethod::Radial360, .fillAmount = 0})
                  .empty());
}

TEST(UiImageShape, ARadialQuarterFromTheBottomClockwiseIsTheLowerLeftQuarter) {
  // Origin 0 is the middle of the bottom side. Clockwise from there leads to the left, so a
  // quarter turn ends at the middle of the left side.
  UiPieces pieces = radialFill(kRect, {0, 0, 1, 1}, 0, true, 0.25f);
  EXPECT_NEAR(areaOf(pieces), 100 * 50 / 4.0f, 1e-2);
  for (const UiPiece& piece : pieces)
    for (glm::vec2 corner : piece.corners) {
      EXPECT_LE(corner.x, 1e-4);
      EXPECT_LE(corner.y, 1e-4);
    }
  expectUvsFollowPositions(pieces, kRect);
}

TEST(UiImageShape, RadialFillsStartAtTheirOriginAndTurnTheirWay) {
  // From the right, counter-clockwise, an eighth: the wedge up to the upper-right corner.
  UiPieces eighth = radialFill(kRect, {0, 0, 1, 1}, 1, false, 0.125f);
  // Seen from the centre, the corner of this rectangle lies at about 27 degrees, not 45. An eighth
  // still ends exactly there, because the turn is measured as if the rectangle were a square and
  // then stretched. As it stops at the corner, one wedge is enough.
  ASSERT_EQ(eighth.size(), 1u);
  expectPoint(eighth[0].corners[0], {0, 0}, "the centre");
  expectPoint(eighth[0].corners[1], {50, 0}, "the middle of the right side");
  expectPoint(eighth[0].corners[2], {50, 25}, "the upper-right corner");
  // From the top, clockwise, three quarters: everything but the upper-left quarter.
  UiPieces most = radialFill(kRect, {0, 0, 1, 1}, 2, true, 0.75f);
  // The area alone would not show which quarter is left out.
  EXPECT_NEAR(areaOf(most), 100 * 50 * 0.75f, 1e-2);
  expectUvsFollowPositions(most, kRect);
}

TEST(UiImageShape, AFullRadialFillCoversTheRectangle) {
  UiPieces pieces = radialFill(kRect, {0, 0, 1, 1}, 3, true, 1);
  // The fan starts and ends in the middle of the left side and is cut at each corner it passes, so
  // the left side is shared by the first and last wedges.
  EXPECT_EQ(pieces.size(), 5u) << "four corners passed: five wedges";
  EXPECT_NEAR(areaOf(pieces), 100 * 50, 1e-2);
}

}  // namespace
}  // namespace engine::testing
