// The UI painter drawing real canvases through the OpenGL renderer into a windowless context.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/register_render.h"
#include "engine/render/png_image.h"
#include "engine/render/render_targets.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "tests/engine/ui_paint_test_support.h"
#include "tests/engine/ui_test_support.h"

namespace engine::testing {
namespace {

using Rgb = glm::ivec3;

constexpr int kSide = 100;  // screen pixels; the canvas's reference size too, so 1 pixel per unit
const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kWhite{1, 1, 1, 1};

// Fixture for tests that read real pixels back. A test builds nodes under `canvas`, calls draw()
// and checks colours by coordinates, where y counts upwards from the bottom row. Only SetUp()
// creates the context and the canvas, so neither may be used before it has run.
class UiPainterGlTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    device().screenWidth = kSide;
    device().screenHeight = kSide;
    // The registry of render targets is shared by the whole process. It is emptied here and again
    // in TearDown(), so that a target defined by one test, such as "Minimap", is not found by the
    // next.
    RenderTargets::shared().clear();
    std::string error;
    screen = OffscreenUi::create(error, settings);
    // GTEST_SKIP returns from SetUp() at once, so `canvas` stays null. GoogleTest then does not
    // run the test body, which would dereference it.
    if (!screen) GTEST_SKIP() << "no windowless OpenGL here: " << error;
    canvas = makeCanvas();
    canvas->referenceWidth = canvas->referenceHeight = kSide;
  }
  void TearDown() override { RenderTargets::shared().clear(); }

  // The image is already in the tree when it is returned. Callers use the pointer to set the
  // sprite, type or fill before they call draw().
  Image* addImage(Node* parent, const Placement& where, Color color) {
    Image* image = makeImage("Image", parent, where);
    image->color = color;
    return image;
  }

  // The text is placed directly under the fixture's canvas. Callers set the alignment through the
  // returned pointer, since no parameter covers it.
  Text* addText(const Placement& where, const std::string& words, Color color, int fontSize = 20) {
    Text* text = makeRect("Label", &canvas->node(), where)->node().addComponent<Text>();
    text->text = words;
    text->color = color;
    text->fontSize = fontSize;
    return text;
  }

  // Draws the world as it is now, so a test may change a node and call this again. All calls in a
  // test go through the same OffscreenUi, which the tests that draw twice to look for repeated
  // errors depend on.
  ScreenPixels draw() { return screen->draw(world); }

  // Pixels within (inside) or outside the rectangle [x0, x1) x [y0, y1) for which `lit` holds.
  static int count(const ScreenPixels& pixels, glm::ivec4 box, bool inside, const std::function<bool(Rgb)>& lit) {
    int found = 0;
    for (int y = 0; y < pixels.height; ++y)
      for (int x = 0; x < pixels.width; ++x) {
        // The box holds two corners, not a corner and a size: x and y are the first pixel, z and w
        // lie one past the last. An image at(20, 30, 40, 20) therefore becomes {20, 30, 60, 50}.
        const bool within = x >= box.x && x < box.z && y >= box.y && y < box.w;
        if (within == inside && lit(pixels.at(x, y))) ++found;
      }
    return found;
  }
  static bool notBlack(Rgb c) { return c.r + c.g + c.b > 0; }

  // Read once, when SetUp() creates the screen. A derived fixture has to change it before it calls
  // this class's SetUp().
  UiPainterSettings settings;
  std::unique_ptr<OffscreenUi> screen;
  Canvas* canvas = nullptr;
};

// Compares channel by channel on the scale of 0 to 255. EXPECT_NEAR does not end the test, so one
// run reports all the channels and points that are off.
void expectColor(Rgb actual, Rgb expected, const std::string& what, int tolerance = 2) {
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(actual[i], expected[i], tolerance) << what << ": got " << actual.r << "," << actual.g << "," << actual.b;
}

// The rectangle starts at (20, 30) and is 40 by 20, so its last column is 59 and its last row 49.
// The two corner pixels give a readable message when the image is shifted, and the counts below
// then prove the whole area.
TEST_F(UiPainterGlTest, AFlatImageCoversExactlyItsRectangle) {
  addImage(&canvas->node(), at(20, 30, 40, 20), kRed);
  ScreenPixels pixels = draw();
  expectColor(pixels.at(20, 30), {255, 0, 0}, "lower-left pixel");
  expectColor(pixels.at(59, 49), {255, 0, 0}, "upper-right pixel");
  // No tolerance here: one blended pixel at an edge fails the first count, and one lit pixel
  // beyond the edge fails the second.
  EXPECT_EQ(count(pixels, {20, 30, 60, 50}, true, [](Rgb c) { return c != Rgb(255, 0, 0); }), 0);
  EXPECT_EQ(count(pixels, {20, 30, 60, 50}, false, notBlack), 0);
}

// Both groups cover both images, so the alpha from the groups is 0.5 * 0.5 = 0.25. White over
// black then gives 255 * 0.25, about 64, and the image with an alpha of 0.5 of its own gives about
// 32.
TEST_F(UiPainterGlTest, NestedGroupsMultiplyTheirAlphasWithTheColour) {
  RectTransform* outer = makeRect("Outer", &canvas->node(), at(0, 0, 100, 100));
  outer->node().addComponent<CanvasGroup>()->alpha = 0.5f;
  RectTransform* inner = makeRect("Inner", &outer->node(), at(0, 0, 100, 100));
  inner->node().addComponent<CanvasGroup>()->alpha = 0.5f;
  addImage(&inner->node(), at(0, 0, 50, 100), kWhite);
  addImage(&inner->node(), at(50, 0, 50, 100), {1, 1, 1, 0.5f});
  ScreenPixels pixels = draw();
  expectColor(pixels.at(25, 50), {64, 64, 64}, "a quarter of white");
  expectColor(pixels.at(75, 50), {32, 32, 32}, "an eighth of white");
}

// Two images share the screen: the upper half fills from the left, the lower half from the right.
// With an amount of 0.5 on a width of 100 the edge lies at x = 50, so column 49 must be lit and
// column 51 dark. Column 50 is left unchecked.
TEST_F(UiPainterGlTest, AHorizontalFillOfOneHalfShowsTheHalfOnTheOriginSide) {
  Image* left = addImage(&canvas->node(), at(0, 50, 100, 50), kGreen);
  left->type = ImageType::Filled;
  left->setFillAmount(0.5f);
  Image* right = addImage(&canvas->node(), at(0, 0, 100, 50), kRed);
  right->type = ImageType::Filled;
  // Origin 1 makes a horizontal fill start at the right side. The image above keeps the default
  // origin, the left side.
  right->fillOrigin = 1;
  right->setFillAmount(0.5f);
  ScreenPixels pixels = draw();
  expectColor(pixels.at(10, 75), {0, 255, 0}, "from the left: left part");
  expectColor(pixels.at(49, 75), {0, 255, 0}, "from the left: last filled column");
  expectColor(pixels.at(51, 75), {0, 0, 0}, "from the left: right part");
  expectColor(pixels.at(90, 25), {255, 0, 0}, "from the right: right part");
  expectColor(pixels.at(40, 25), {0, 0, 0}, "from the right: left part");
}

TEST_F(UiPainterGlTest, ARadialFillOfOneQuarterShowsTheQuarterAfterItsOrigin) {
  Image* clockwise = addImage(&canvas->node(), at(0, 0, 100, 100), kGreen);
  clockwise->type = ImageType::Filled;
  clockwise->fillMethod = FillMethod::Radial360;
  clockwise->setFillAmount(0.25f);  // from the bottom, clockwise: the lower-left quarter
  ScreenPixels pixels = draw();
  expectColor(pixels.at(25, 25), {0, 255, 0}, "lower left");
  expectColor(pixels.at(75, 25), {0, 0, 0}, "lower right");
  expectColor(pixels.at(25, 75), {0, 0, 0}, "upper left");
  expectColor(pixels.at(75, 75), {0, 0, 0}, "upper right");
  // The quarter has 50 * 50 = 2500 pixels and more than 2375 must be lit. This leaves a little
  // room for pixels along the edges of the wedge, yet catches a fill that covers only part of the
  // quarter.
  EXPECT_GT(count(pixels, {0, 0, 50, 50}, true, notBlack), 50 * 50 * 95 / 100);

  // The same image is changed and drawn again, so only the direction differs: the quarter moves to
  // the other side of the starting line at the bottom.
  clockwise->fillClockwise = false;
  pixels = draw();
  expectColor(pixels.at(75, 25), {0, 255, 0}, "counter-clockwise: lower right");
  expectColor(pixels.at(25, 25), {0, 0, 0}, "counter-clockwise: lower left");
}

// The panel is far larger than the 6 x 6 picture. Stretched as a whole, the 2 pixel frame would
// become about 27 pixels wide and 13 high, and the points just inside the border would be red.
// Sliced, the frame keeps its 2 pixels and those points are blue.
TEST_F(UiPainterGlTest, ASlicedSpriteKeepsItsBordersUnscaled) {
  // 6 x 6 pixels: a red frame 2 pixels wide around blue.
  std::vector<std::uint8_t> picture;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool frame = x < 2 || x >= 4 || y < 2 || y >= 4;
      // Four bytes per pixel: red, green, blue and an alpha of 255. Only columns and rows 2 and 3
      // are blue.
      picture.insert(picture.end(), {std::uint8_t(frame ? 255 : 0), 0, std::uint8_t(frame ? 0 : 255), 255});
    }
  // Without the file the colour checks would say nothing about slicing, so the test stops here if
  // it cannot be written.
  ASSERT_TRUE(writePicture(assets.path() / "frame.png", 6, 6, picture));
  Image* panel = addImage(&canvas->node(), at(10, 10, 80, 40), kWhite);
  panel->sprite = std::make_shared<const Sprite>(Sprite{"frame.png", {2, 2, 2, 2}});
  panel->type = ImageType::Sliced;
  ScreenPixels pixels = draw();
  // Beside a border the wide tolerance of 40 accepts some mixing of red and blue. The middle, far
  // from any border, is held to the usual 2.
  expectColor(pixels.at(10, 30), {255, 0, 0}, "left border", 40);
  expectColor(pixels.at(89, 30), {255, 0, 0}, "right border", 40);
  expectColor(pixels.at(14, 30), {0, 0, 255}, "just inside the left border", 40);
  expectColor(pixels.at(50, 47), {0, 0, 255}, "just inside the top border", 40);
  expectColor(pixels.at(50, 30), {0, 0, 255}, "middle");
}

TEST_F(UiPainterGlTest, ABrokenPictureIsNamedOnceAndShownAsAPlaceholder) {
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before anything tries to read it.
  std::ofstream(assets.path() / "broken.png") << "not a picture";
  Image* panel = addImage(&canvas->node(), at(10, 10, 80, 40), kWhite);
  panel->sprite = std::make_shared<const Sprite>(Sprite{"broken.png", {2, 2, 2, 2}});
  panel->type = ImageType::Sliced;
  LogCapture capture;
  ScreenPixels pixels = draw();
  // The picture is not needed. This second draw is there to show that the failed load is not
  // logged again.
  draw();
  EXPECT_EQ(capture.count(LogLevel::Error, "broken.png"), 1);
  // The placeholder is magenta and fills the whole rectangle, although the image is sliced and has
  // borders.
  expectColor(pixels.at(11, 11), {255, 0, 255}, "placeholder at the corner");
  expectColor(pixels.at(50, 30), {255, 0, 255}, "placeholder in the middle");
  expectColor(pixels.at(95, 30), {0, 0, 0}, "beside it");
}

// Pixels decoded at run time are drawn from memory: no file of that name exists.
TEST_F(UiPainterGlTest, ASpriteWithDecodedPixelsShowsThemInsteadOfAFile) {
  auto pixels = std::make_shared<Bitmap>(Bitmap{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}});  // red, blue
  // Two texels are spread over 100 pixels, so their centres fall at x = 25 and x = 75. The points
  // checked below, 10 and 90, lie outside the stretch between the centres where the two colours
  // could blend.
  Image* picture = addImage(&canvas->node(), at(0, 0, 100, 50), kWhite);
  picture->sprite = std::make_shared<const Sprite>(Sprite{"spread/downloaded.png", {0, 0, 0, 0}, pixels});
  LogCapture capture;
  ScreenPixels shown = draw();
  EXPECT_TRUE(capture.lines().empty()) << "nothing is read from the assets folder";
  expectColor(shown.at(10, 25), {255, 0, 0}, "left half");
  expectColor(shown.at(90, 25), {0, 0, 255}, "right half");
  // Another bitmap at the end of the first one's life gets a texture of its own.
  picture->sprite = std::make_shared<const Sprite>(
      Sprite{"spread/downloaded.png", {0, 0, 0, 0}, std::make_shared<Bitmap>(Bitmap{1, 1, {0, 255, 0, 255}})});
  // The second sprite has the same name as the first, so the name alone cannot tell the pictures
  // apart. The first bitmap was still held while the second was created, so both existed at once.
  // This drops the test's last hold on the first one before the next draw.
  pixels.reset();
  expectColor(draw().at(10, 25), {0, 255, 0}, "the new picture");
}

// The bar is 60 by 20 around the centre (50, 50). Unturned it would span x from 20 to 80; turned
// by 90 degrees it spans y from 20 to 80 and x from 40 to 60. The two points swap colours if the
// rotation is ignored.
TEST_F(UiPainterGlTest, ARotatedNodeTurnsItsImage) {
  Image* bar = addImage(&canvas->node(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 20}}, kRed);
  bar->node().transform().setLocalEulerAngles({0, 0, 90});
  ScreenPixels pixels = draw();
  expectColor(pixels.at(50, 75), {255, 0, 0}, "above the centre");
  expectColor(pixels.at(75, 50), {0, 0, 0}, "right of the centre");
}

// The red image of the upper canvas is added before the green one. Drawing images simply in the
// order of their creation would show green.
TEST_F(UiPainterGlTest, HigherCanvasesAreDrawnOnTop) {
  Canvas* top = makeCanvas("Top", 1);
  top->referenceWidth = top->referenceHeight = kSide;
  addImage(&top->node(), at(0, 0, 100, 100), kRed);
  addImage(&canvas->node(), at(0, 0, 100, 100), kGreen);
  expectColor(draw().at(50, 50), {255, 0, 0}, "the canvas with the higher sorting order");
}

// One name ties three things together: the defined target, the camera that draws into it and the
// raw image that shows it. The camera has nothing to look at, so its green background fills the
// target and proves that it was rendered before the UI used it.
TEST_F(UiPainterGlTest, ARawImageShowsItsRenderTarget) {
  RenderTargets::shared().define("Minimap", 8, 8);
  Camera* camera = world.createNode("MinimapCamera")->addComponent<Camera>();
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = kGreen;
  camera->targetTexture = "Minimap";
  auto* raw = makeRect("Raw", &canvas->node(), at(0, 0, 50, 50))->node().addComponent<RawImage>();
  raw->texture = "Minimap";
  ScreenPixels pixels = draw();
  expectColor(pixels.at(25, 25), {0, 255, 0}, "the target's picture");
  expectColor(pixels.at(75, 75), {0, 0, 0}, "beside it");
}

TEST_F(UiPainterGlTest, ATextOfAColourIsDrawnInsideItsRectangleOnly) {
  addText(at(10, 40, 80, 30), "Hello", kGreen)->alignment = TextAnchor::MiddleCenter;
  ScreenPixels pixels = draw();
  // Matches the solid parts of the strokes only. Their softer edges are darker green; they fail
  // this test but pass the check for stray red or blue below.
  auto green = [](Rgb c) { return c.g > 128 && c.r < 40 && c.b < 40; };
  EXPECT_GT(count(pixels, {10, 40, 90, 70}, true, green), 20);
  EXPECT_EQ(count(pixels, {10, 40, 90, 70}, true, [](Rgb c) { return c.r > 40 || c.b > 40; }), 0);
  EXPECT_EQ(count(pixels, {10, 40, 90, 70}, false, notBlack), 0);
}

// Both rectangles are 100 by 50, and each text has to stay within one 50 by 25 corner of its own.
// Comparing the count of the half with the count of the corner proves that nothing is lit
// elsewhere in that half.
TEST_F(UiPainterGlTest, TextsAlignInTheirRectangle) {
  addText(at(0, 50, 100, 50), "Hi", kWhite)->alignment = TextAnchor::UpperLeft;
  addText(at(0, 0, 100, 50), "Hi", kWhite)->alignment = TextAnchor::LowerRight;
  ScreenPixels pixels = draw();
  EXPECT_GT(count(pixels, {0, 75, 50, 100}, true, notBlack), 10) << "upper left corner of the upper half";
  EXPECT_EQ(count(pixels, {0, 50, 100, 100}, true, notBlack), count(pixels, {0, 75, 50, 100}, true, notBlack));
  EXPECT_GT(count(pixels, {50, 0, 100, 25}, true, notBlack), 10) << "lower right corner of the lower half";
  EXPECT_EQ(count(pixels, {0, 0, 100, 50}, true, notBlack), count(pixels, {50, 0, 100, 25}, true, notBlack));
}

// Characters without a glyph would come out as the same box, and two texts of two characters would
// then light equally many pixels. The second text is set on the same component, so the test also
// fails if the first drawing is shown again.
TEST_F(UiPainterGlTest, ChineseTextsShowTheirOwnGlyphs) {
  Text* text = addText(at(0, 0, 100, 100), "你好", kWhite, 40);
  const int hello = count(draw(), {0, 0, 100, 100}, true, notBlack);
  text->text = "世界";
  const int other = count(draw(), {0, 0, 100, 100}, true, notBlack);
  EXPECT_GT(hello, 100) << "glyphs, not an empty picture";
  EXPECT_NE(hello, other) << "different characters, not the same placeholders";
}

class UiPainterWithoutFontsTest : public UiPainterGlTest {
 protected:
  void SetUp() override {
    // Has to come before the base SetUp(), which hands the settings to OffscreenUi::create(). The
    // lookup finds no font for any request.
    settings.fontLookup = [](std::string_view) { return std::nullopt; };
    UiPainterGlTest::SetUp();
  }
};

TEST_F(UiPainterWithoutFontsTest, LatinTextsFallBackToTheBuiltInFontAfterOneErrorLine) {
  addText(at(10, 40, 80, 30), "Play", kGreen)->alignment = TextAnchor::MiddleCenter;
  LogCapture capture;
  ScreenPixels pixels = draw();
  // Drawn twice, so that the single error line below is shown to hold across frames and not just
  // for the first one.
  draw();
  EXPECT_EQ(capture.count(LogLevel::Error, "lang zh-cn"), 1);
  EXPECT_GT(count(pixels, {10, 40, 90, 70}, true, notBlack), 20);
  EXPECT_EQ(count(pixels, {10, 40, 90, 70}, false, notBlack), 0);
}

}  // namespace
}  // namespace engine::testing
