// Canvases that follow a resized window, and the centred portrait column on wide screens.
#include <gtest/gtest.h>

#include "tests/engine/ui_test_support.h"

namespace engine::testing {
namespace {

struct ColumnCase {
  const char* name;
  int screenWidth, screenHeight;
  float scale;  // pixels per canvas unit
  Rect rect;    // canvas units
  friend void PrintTo(const ColumnCase& c, std::ostream* out) { *out << c.name; }
};

class UiCanvasColumn : public UiTest, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(UiCanvasColumn, WideScreensShowTheReferenceRectangleCentred) {
  const ColumnCase& c = GetParam();
  Canvas* canvas = makeCanvas();
  canvas->matchWidthOrHeight = 0.5f;
  canvas->columnOnWideScreens = true;
  canvas->setScreenSize(c.screenWidth, c.screenHeight);
  EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5);
  expectRect(canvas->rect(), c.rect);
}

// 960x540: 540 / 1920 pixels per unit make the screen 3413.33 units wide, the column starts at
// (3413.33 - 1080) / 2. Screens as narrow as the reference or narrower keep the blended scale.
INSTANTIATE_TEST_SUITE_P(Table, UiCanvasColumn,
                         ::testing::Values(ColumnCase{"Portrait", 540, 960, 0.5f, {0, 0, 1080, 1920}},
                                           ColumnCase{"Landscape", 960, 540, 0.28125f, {1166.6667f, 0, 1080, 1920}},
                                           ColumnCase{"Square", 1080, 1080, 0.5625f, {420, 0, 1080, 1920}},
                                           ColumnCase{"TallPhone", 1080, 2430, 1.125f, {0, 0, 960, 2160}}));

TEST_F(UiTest, WithoutTheColumnAWideScreenKeepsTheBlendedScale) {
  Canvas* canvas = makeCanvas();
  canvas->matchWidthOrHeight = 0.5f;
  canvas->setScreenSize(1080, 1080);
  EXPECT_NEAR(canvas->scaleFactor(), 0.75f, 1e-5);
  expectRect(canvas->rect(), {0, 0, 1440, 1440});
}

TEST_F(UiTest, ResizingReachesEveryCanvasAndMovesTheHitAreas) {
  Canvas* menu = makeCanvas("Menu");
  menu->columnOnWideScreens = true;
  Canvas* dialog = makeCanvas("Dialog", 1);
  dialog->columnOnWideScreens = true;
  dialog->node().setActive(false);  // a hidden dialog must fit the screen it is shown on later
  // Pinned to the column's upper-right corner, 100 units in from both edges.
  makeButton("Close", &menu->node(), {{1, 1}, {1, 1}, {1, 1}, {-100, -100}, {200, 200}});

  resizeCanvases(world, 960, 540);
  step();
  for (Canvas* canvas : {menu, dialog}) {
    EXPECT_EQ(canvas->screenSize(), glm::vec2(960, 540)) << canvas->node().name();
    EXPECT_NEAR(canvas->scaleFactor(), 0.28125f, 1e-5) << canvas->node().name();
  }
  // The button's centre: 200 units in from the column's right (2246.67) and top (1920) edges.
  const glm::vec2 centre = menu->canvasToScreen({2246.6667f - 200, 1920 - 200});
  Input::shared().pressPointer(centre);
  step();
  Input::shared().releasePointer();
  step();
  EXPECT_EQ(callLog(), Log{"Close.click"});

  callLog().clear();
  // Where the button would be if the canvas still began at the screen's left edge.
  Input::shared().pressPointer(menu->canvasToScreen({1080 - 200, 1920 - 200}));
  step();
  Input::shared().releasePointer();
  step();
  EXPECT_TRUE(callLog().empty()) << "the column is centred, so that place is empty";
}

TEST_F(UiTest, ABadResizeLeavesEveryCanvasAsItWasWithOneError) {
  Canvas* menu = makeCanvas("Menu");
  Canvas* dialog = makeCanvas("Dialog", 1);
  LogCapture capture;
  resizeCanvases(world, 960, 0);
  EXPECT_EQ(menu->screenSize(), glm::vec2(1080, 1920));
  EXPECT_EQ(dialog->screenSize(), glm::vec2(1080, 1920));
  EXPECT_EQ(capture.count(LogLevel::Error), 1);
  EXPECT_TRUE(capture.has(LogLevel::Error, "resizing the canvases to 960x0 refused"));
}

}  // namespace
}  // namespace engine::testing
