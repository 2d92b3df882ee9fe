// Rectangle transforms: anchors, pivots and sizes inside the parent's rectangle; the scale,
// rotation and offset of Transforms; plain nodes filling their parent.
#include <glm/gtc/quaternion.hpp>

#include "tests/engine/ui_test_support.h"

namespace engine::testing {
namespace {

// A placement lists anchorMin, anchorMax, pivot, anchored position and sizeDelta, in that order.
struct PlacementCase {
  const char* name;
  Placement placement;
  Rect expected;  // canvas units, on a 1080 x 1920 canvas
  friend void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }
};

class UiRectPlacement : public UiTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(UiRectPlacement, LiesWhereAnchorsPivotAndSizePutIt) {
  Canvas* canvas = makeCanvas();
  RectTransform* rect = makeRect("R", &canvas->node(), GetParam().placement);
  // The rectangle lies directly in an unscaled canvas whose origin is the lower-left corner, so
  // rect() and worldRect() agree here; the nested and scaled tests below separate them.
  expectRect(rect->rect(), GetParam().expected);
  expectRect(rect->worldRect(), GetParam().expected);
}

// The center is (540, 960), so a centered 100 x 50 starts at 540 - 50 = 490 and 960 - 25 = 935.
// Between equal anchors sizeDelta is the size itself; between separate anchors it is added to the
// distance between them, so the full stretch is 1080 - 20 = 1060 wide. The top bar hangs by its
// upper edge at 1920 - 5 = 1915 and reaches down to 1835. The left half is 540 - 30 = 510 wide and
// starts at its offset of 15.
INSTANTIATE_TEST_SUITE_P(
    Table, UiRectPlacement,
    ::testing::Values(
        PlacementCase{"CenteredOnCenter", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}},
                      {490, 935, 100, 50}},
        PlacementCase{"CenterMovedByAnchoredPosition", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -40}, {100, 50}},
                      {520, 895, 100, 50}},
        PlacementCase{"LowerLeftCorner", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, {10, 20, 100, 50}},
        PlacementCase{"UpperRightCornerInset", {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}}, {970, 1850, 100, 50}},
        PlacementCase{"PivotUpperLeftOnCenter", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 50}},
                      {540, 910, 100, 50}},
        PlacementCase{"FullStretchWithMargins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}},
                      {10, 20, 1060, 1880}},
        PlacementCase{"TopBar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 80}}, {0, 1835, 1080, 80}},
        PlacementCase{"LeftHalfColumn", {{0, 0}, {0.5f, 1}, {0, 0.5f}, {15, 0}, {-30, 0}}, {15, 0, 510, 1920}}));

struct NestedCase {
  const char* name;
  glm::vec2 parentPivot;
  Rect expectedRect;  // in the parent's frame: its origin is the parent's pivot
  friend void PrintTo(const NestedCase& c, std::ostream* out) { *out << c.name; }
};

class UiRectNested : public UiTest, public ::testing::WithParamInterface<NestedCase> {};

TEST_P(UiRectNested, RectIsInTheParentsFrameAndWorldRectOnTheCanvas) {
  Canvas* canvas = makeCanvas();
  // The parent covers x 100..500, y 200..500 whatever its pivot.
  glm::vec2 pivot = GetParam().parentPivot;
  // The anchored position says where the pivot goes, so it has to move along with the pivot to
  // keep the parent in place: for a pivot of 0.5 it is (300, 350), and half the size back from
  // there is again (100, 200).
  RectTransform* parent = makeRect("P", &canvas->node(), {{0, 0}, {0, 0}, pivot, glm::vec2(100, 200) + pivot * glm::vec2(400, 300), {400, 300}});
  // Anchor and pivot are both the upper-right corner, so the child ends at (500, 500) and starts
  // at (450, 450) for every parent pivot.
  RectTransform* child = makeRect("C", &parent->node(), {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50}});
  expectRect(parent->worldRect(), {100, 200, 400, 300});
  expectRect(child->rect(), GetParam().expectedRect);
  expectRect(child->worldRect(), {450, 450, 50, 50});
}

// The child's corner at (450, 450) minus the parent's pivot on the canvas: (100, 200) gives (350,
// 250), (300, 350) gives (150, 100) and (500, 500) gives (-50, -50).
INSTANTIATE_TEST_SUITE_P(Table, UiRectNested,
                         ::testing::Values(NestedCase{"ParentPivotLowerLeft", {0, 0}, {350, 250, 50, 50}},
                                           NestedCase{"ParentPivotCenter", {0.5f, 0.5f}, {150, 100, 50, 50}},
                                           NestedCase{"ParentPivotUpperRight", {1, 1}, {-50, -50, 50, 50}}));

// The panel's pivot stays at the canvas center (540, 960). Half of 400 is 200, so the panel starts
// at 540 - 100 = 440 and 960 - 100 = 860, and its lower-left child starts at the same point with
// half its own size.
TEST_F(UiTest, ScaledPanelsScaleTheirSubtreeAboutTheirPivots) {
  Canvas* canvas = makeCanvas();
  RectTransform* panel = makeRect("Panel", &canvas->node(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}});
  RectTransform* corner = makeRect("Corner", &panel->node(), at(0, 0, 100, 100));
  Node* fill = world.createNode("Fill", &panel->node());  // no RectTransform: fills the panel
  panel->transform().localScale = {0.5f, 0.5f, 1};

  expectRect(panel->worldRect(), {440, 860, 200, 200});
  expectRect(corner->worldRect(), {440, 860, 50, 50});
  expectRect(frameOf(*fill).bounds(), {440, 860, 200, 200});
  expectRect(corner->rect(), {-200, -200, 100, 100});  // rect() ignores the scale

  corner->transform().localScale = {4, 2, 1};  // about its own pivot, the lower-left corner
  // Scales multiply down the tree: 100 * 4 * 0.5 = 200 wide and 100 * 2 * 0.5 = 100 high. The
  // corner stays put because it is the pivot.
  expectRect(corner->worldRect(), {440, 860, 200, 100});
}

// The pivot is the left edge at x = 100, so x 100..300 is mirrored to -100..100. The bounds are
// sorted again afterwards, which keeps the width at 200 and not -200.
TEST_F(UiTest, NegativeScaleMirrorsButKeepsPositiveBounds) {
  Canvas* canvas = makeCanvas();
  RectTransform* r = makeRect("R", &canvas->node(), at(100, 100, 200, 50));
  r->transform().localScale = {-1, 1, 1};
  expectRect(r->worldRect(), {-100, 100, 200, 50});
}

TEST_F(UiTest, TransformOffsetAndRotationMoveTheRectangle) {
  Canvas* canvas = makeCanvas();
  RectTransform* r = makeRect("R", &canvas->node(), {{0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 100}, {200, 100}});
  // The offset is added to the anchored position, moving the pivot from (200, 100) to (210, 80);
  // the z of 99 changes nothing in the rectangle.
  r->transform().localPosition = {10, -20, 99};
  expectRect(r->rect(), {110, 30, 200, 100});
  expectRect(r->worldRect(), {110, 30, 200, 100});

  r->transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  // Turned a quarter about (210, 80), the 200 x 100 rectangle becomes 100 x 200 and starts at 210
  // - 50 = 160 and 80 - 100 = -20.
  expectRect(r->worldRect(), {160, -20, 100, 200});
  auto corners = r->worldCorners();  // lower-left corner of the rectangle, turned a quarter left
  // The corner lay at (-100, -50) from the pivot; a quarter turn to the left makes that (50,
  // -100), which is (260, -20) on the canvas. Corners keep their identity when turned, unlike the
  // bounds above.
  EXPECT_NEAR(corners[0].x, 260, 1e-3);
  EXPECT_NEAR(corners[0].y, -20, 1e-3);
}

// The parent rectangle has no size, so stretched anchors add nothing and sizeDelta alone gives 10
// x 10. Its center goes to (5, 5), so it starts at the origin.
TEST_F(UiTest, ANodeOutsideAnyCanvasLiesInAnEmptyRectangle) {
  RectTransform* r = makeRect("Loose", nullptr, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {5, 5}, {10, 10}});
  expectRect(r->worldRect(), {0, 0, 10, 10});
}

struct ScaleCase {
  const char* name;
  int screenWidth, screenHeight;
  // 0 follows the width and 1 the height; values beyond that are clamped.
  float match;
  float scale;  // pixels per canvas unit
  friend void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.name; }
};

class UiCanvasScale : public UiTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(UiCanvasScale, FitsTheReferenceResolutionToTheScreen) {
  const ScaleCase& c = GetParam();
  Canvas* canvas = makeCanvas();
  canvas->matchWidthOrHeight = c.match;
  canvas->setScreenSize(c.screenWidth, c.screenHeight);
  EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5);
  // The canvas is measured in its own units, so a screen that does not have the reference's shape
  // changes the canvas size: Landscape gives 1080 x 607.5.
  expectRect(canvas->rect(), {0, 0, static_cast<float>(c.screenWidth) / c.scale, static_cast<float>(c.screenHeight) / c.scale});
}

// A square screen of 1080 has the ratios 1080 / 1080 = 1 in width and 1080 / 1920 = 0.5625 in
// height. Halfway gives 0.75, the square root of 0.5625, because the ratios are blended as powers;
// a plain average would give 0.78125. On the half screen both ratios are 0.5, so the match value
// makes no difference.
INSTANTIATE_TEST_SUITE_P(Table, UiCanvasScale,
                         ::testing::Values(ScaleCase{"ReferenceScreen", 1080, 1920, 0, 1},
                                           ScaleCase{"HalfScreen", 540, 960, 0.3f, 0.5f},
                                           ScaleCase{"SquareFollowingWidth", 1080, 1080, 0, 1},
                                           ScaleCase{"SquareFollowingHeight", 1080, 1080, 1, 0.5625f},
                                           ScaleCase{"SquareHalfway", 1080, 1080, 0.5f, 0.75f},
                                           ScaleCase{"MatchAboveOneIsClamped", 1080, 1080, 3, 0.5625f},
                                           ScaleCase{"Landscape", 1920, 1080, 0, 1920.0f / 1080}));

TEST_F(UiTest, ACanvasStartsWithTheDeviceScreenAndRefusesBadSizes) {
  // Set before the canvas is made, which takes its first size from the device.
  device().screenWidth = 540;
  device().screenHeight = 960;
  Canvas* canvas = makeCanvas();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  EXPECT_EQ(canvas->canvasToScreen({100, 200}), glm::vec2(50, 100));
  EXPECT_EQ(canvas->screenToCanvas({50, 100}), glm::vec2(100, 200));

  LogCapture capture;
  canvas->setScreenSize(0, 500);
  // One bad side refuses the whole call: the valid height of 500 is not taken either.
  EXPECT_EQ(canvas->screenSize(), glm::vec2(540, 960));
  EXPECT_TRUE(capture.has(LogLevel::Error, "screen size 0x500 refused"));
}

TEST_F(UiTest, ABadReferenceSizeIsReportedAndLeavesTheCanvasUnscaled) {
  LogCapture capture;
  auto canvas = std::make_unique<Canvas>();
  // Set before attach() so that the canvas already has the bad value when it is put in place; the
  // width in the message is the default of 1080.
  canvas->referenceHeight = 0;
  auto* placed = static_cast<Canvas*>(world.createNode("Canvas")->attach(std::move(canvas)));
  EXPECT_EQ(capture.count(LogLevel::Error, "reference size 1080x0 is not positive"), 1);
  EXPECT_EQ(placed->scaleFactor(), 1);
}

}  // namespace
}  // namespace engine::testing
