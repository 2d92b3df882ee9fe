// What the UI painter asks the renderer to draw, seen through a recording draw context: canvases
// in drawing order, colours faded by groups, pixels from canvas units, texture parts.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "engine/ui_draw/text_cache.h"
#include "engine/ui_draw/ui_painter.h"
#include "tests/engine/ui_draw_test_support.h"
#include "tests/engine/ui_test_support.h"

namespace engine::testing {
namespace {

// Fixture that checks the quads a painter asks for, without OpenGL. The painter lives as long as
// the test, so what it remembers between frames, such as drawn texts and reported errors, carries
// over from one paint() to the next.
class UiPainterTest : public UiTest {
 protected:
  UiPainterTest() {
    device().screenWidth = 200;  // twice the canvas's reference: 2 pixels per canvas unit
    device().screenHeight = 200;
    canvas = makeCanvas();
    canvas->referenceWidth = canvas->referenceHeight = 100;
  }

  // Drops the quads of the previous frame, so `ui.quads` describes the last paint only.
  // `ui.uploads` is kept on purpose: the text tests count uploads over several frames.
  void paint() {
    ui.quads.clear();
    painter.paint(world, ui);
  }

  // No system font is ever found, so texts use the built-in font and their sizes do not depend on
  // the machine.
  UiPainter painter{{.fontLookup = [](std::string_view) { return std::nullopt; }, .textCacheSize = 4}};
  RecordingUi ui;
  Canvas* canvas = nullptr;
};

// Corner 0 is the lower left, (10, 20) * 2 = (20, 40). Corner 2 is the opposite one, (10 + 30, 20
// + 40) * 2 = (80, 120).
TEST_F(UiPainterTest, ImagesAreDrawnInScreenPixelsWithTheirSprite) {
  Image* image = makeImage("Icon", &canvas->node(), at(10, 20, 30, 40));
  image->sprite = std::make_shared<const Sprite>(Sprite{"icon.png"});
  paint();
  ASSERT_EQ(ui.quads.size(), 1u);
  const UiQuad& quad = ui.quads[0];
  EXPECT_EQ(quad.corners[0], glm::vec2(20, 40));
  EXPECT_EQ(quad.corners[2], glm::vec2(80, 120));
  EXPECT_EQ(quad.texture.id, RecordingUi::kSpriteId);
}

// "Dim" is left with 0.5 * 0.5 = 0.25. "Clear" has an alpha of 0 and produces no quad at all, and
// with the group at 0 "Dim" disappears in the same way.
TEST_F(UiPainterTest, ColoursFadeByTheGroupsAndInvisibleGraphicsAreSkipped) {
  RectTransform* panel = makeRect("Panel", &canvas->node(), at(0, 0, 100, 100));
  auto* group = panel->node().addComponent<CanvasGroup>();
  group->alpha = 0.5f;
  makeImage("Dim", &panel->node(), at(0, 0, 10, 10))->color = {1, 0, 0, 0.5f};
  makeImage("Clear", &panel->node(), at(0, 0, 10, 10))->color = {1, 0, 0, 0};
  paint();
  ASSERT_EQ(ui.quads.size(), 1u);
  EXPECT_FLOAT_EQ(ui.quads[0].color.a, 0.25f);
  group->alpha = 0;
  paint();
  EXPECT_TRUE(ui.quads.empty());
}

// Quads come out from back to front, so the canvas with order 2 is last although its image was
// made first. The canvas with order 5 would come after both, but its node is inactive.
TEST_F(UiPainterTest, CanvasesAreDrawnInTheOrderHitTestingUses) {
  Canvas* top = makeCanvas("Top", 2);
  makeImage("Over", &top->node(), at(0, 0, 10, 10))->color = {0, 0, 1, 1};
  makeImage("Under", &canvas->node(), at(0, 0, 10, 10))->color = {0, 1, 0, 1};
  Canvas* hidden = makeCanvas("Hidden", 5);
  makeImage("Unseen", &hidden->node(), at(0, 0, 10, 10));
  hidden->node().setActive(false);
  paint();
  ASSERT_EQ(ui.quads.size(), 2u);
  EXPECT_EQ(ui.quads[0].color.g, 1);
  EXPECT_EQ(ui.quads[1].color.b, 1);
}

// The rectangle is given as x, y, width and height, while the quad wants corners: 0.25 + 0.5 =
// 0.75 and 0.5 + 0.25 = 0.75.
TEST_F(UiPainterTest, ARawImageShowsThePartOfItsTargetThatItsUvRectNames) {
  auto* raw = makeRect("Map", &canvas->node(), at(0, 0, 50, 50))->node().addComponent<RawImage>();
  raw->texture = "Minimap";
  raw->uvRect = {0.25f, 0.5f, 0.5f, 0.25f};
  paint();
  ASSERT_EQ(ui.quads.size(), 1u);
  EXPECT_EQ(ui.quads[0].texture.id, RecordingUi::kTargetId);
  ASSERT_TRUE(ui.quads[0].cornerUvs);
  EXPECT_EQ((*ui.quads[0].cornerUvs)[0], glm::vec2(0.25f, 0.5f));
  EXPECT_EQ((*ui.quads[0].cornerUvs)[2], glm::vec2(0.75f, 0.75f));
}

// RecordingUi knows only "Minimap" and answers other names with an empty texture of id 0. The quad
// is still drawn, just without a picture, and the second paint adds no second error.
TEST_F(UiPainterTest, AnUnknownRenderTargetIsReportedOnceAndItsColourDrawn) {
  auto* raw = makeRect("Map", &canvas->node(), at(0, 0, 50, 50))->node().addComponent<RawImage>();
  raw->texture = "Nowhere";
  LogCapture capture;
  paint();
  paint();
  EXPECT_EQ(capture.count(LogLevel::Error, "render target \"Nowhere\" is not defined"), 1);
  ASSERT_EQ(ui.quads.size(), 1u);
  EXPECT_EQ(ui.quads[0].texture.id, 0u);
}

TEST_F(UiPainterTest, TextIsDrawnAtTheCanvasPixelSizeOncePerChange) {
  auto* label = makeRect("Label", &canvas->node(), at(0, 0, 100, 50))->node().addComponent<Text>();
  label->text = "Go";
  label->fontSize = 8;  // canvas units: 16 pixels, the built-in font's cell magnified twice
  LogCapture capture;   // no system font: the built-in one
  paint();
  paint();
  ASSERT_EQ(ui.quads.size(), 1u);
  const UiQuad& quad = ui.quads[0];
  EXPECT_EQ(quad.corners[2] - quad.corners[0], glm::vec2(2 * 12, 16)) << "two 6 x 8 cells, twice";
  // The label is 50 units high from y = 0, so its top edge is at 100 pixels. Corner 3 is the upper
  // left.
  EXPECT_EQ(quad.corners[3], glm::vec2(0, 100)) << "upper left of its rectangle";
  // Two paints but one upload: the second frame reuses the kept texture.
  EXPECT_EQ(ui.uploads.size(), 1u);
  label->text = "Stop";
  paint();
  EXPECT_EQ(ui.uploads.size(), 2u);
  // "Go" is still kept beside "Stop", since the cache has room for four texts.
  EXPECT_EQ(painter.textCache().size(), 2u);
}

TEST_F(UiPainterTest, EmptyTextsDrawNothing) {
  makeRect("Label", &canvas->node(), at(0, 0, 100, 50))->node().addComponent<Text>();
  paint();
  EXPECT_TRUE(ui.quads.empty());
  EXPECT_TRUE(ui.uploads.empty());
}

}  // namespace
}  // namespace engine::testing
