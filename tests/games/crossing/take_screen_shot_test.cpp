// The screenshot tool: off until enabled, then the key G writes the frame at the chosen size to
// a counted file in the data folder. Captured by a fake renderer, by the headless renderer
// (which cannot capture) and by the real OpenGL renderer on a windowless context.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/device.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform/offscreen_gl_context.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/png_image.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "games/crossing/take_screen_shot.h"
#include "menu_world.h"

namespace {

// Writes a picture of the screen's size and remembers where.
class FakeRenderer final : public engine::Renderer {
 public:
  void render(engine::World&) override {}
  // Takes the size from the device at the moment of capture, so the picture shows whether the tool
  // resized the screen first. The path is recorded before writing, so `written` counts attempts,
  // including any that fail.
  bool capture(const std::filesystem::path& path) override {
    const int w = engine::device().screenWidth, h = engine::device().screenHeight;
    written.push_back(path);
    // Four bytes of 255 for each pixel make an opaque white picture.
    return engine::writePng(path, w, h, std::vector<std::uint8_t>(std::size_t(w) * std::size_t(h) * 4, 255));
  }
  std::vector<std::filesystem::path> written;
};

// Resets the state that outlives a single test: the device's screen size, which the tool changes,
// and the renderer it was given. Tests start the world, choose a renderer, add the tool and only
// then enable it, because its start step turns it off.
class TakeScreenShotTest : public crossing_test::MenuWorld {
 protected:
  void SetUp() override {
    engine::device().screenWidth = 1080;
    engine::device().screenHeight = 1920;
  }
  // The renderers are locals of the tests, so the tool must not keep a pointer to one into the
  // next test.
  void TearDown() override { takeScreenShot::useRenderer(nullptr); }

  // The tool on its own node, after the start step that turns it off.
  takeScreenShot& addTool(int width = 1080, int height = 1920) {
    // Enabling the tool before this step would be undone by it, so tests call setEnabled(true) on
    // the returned reference.
    auto* tool = world->createNode("Tools")->addComponent<takeScreenShot>();
    tool->width = width;
    tool->height = height;
    step();
    return *tool;
  }
  // G goes down at the next frame and up at the one after.
  void tapG() {
    // The release gets a frame of its own, so that the next tapG() counts as a new press.
    engine::Input::shared().pressKey("g");
    step();
    engine::Input::shared().releaseKey("g");
    step();
  }
  bool shotExists(const std::string& name) const { return std::filesystem::exists(data / name); }
};

TEST_F(TakeScreenShotTest, TurnsItselfOffSoTheKeyDoesNothingUntilEnabled) {
  startWorld();
  FakeRenderer renderer;
  takeScreenShot::useRenderer(&renderer);
  takeScreenShot& tool = addTool();
  EXPECT_FALSE(tool.enabled());
  tapG();
  EXPECT_TRUE(renderer.written.empty());
  EXPECT_FALSE(store->hasKey("number"));
}

TEST_F(TakeScreenShotTest, FirstShotOfAFreshInstallIsCountedZeroThenOne) {
  startWorld();
  FakeRenderer renderer;
  takeScreenShot::useRenderer(&renderer);
  addTool().setEnabled(true);
  tapG();
  EXPECT_TRUE(shotExists("ScreenShot-1080X1920-0.png"));
  // The store holds the number of the next shot, not of the one just written.
  EXPECT_EQ(store->getInt("number"), 1);
  tapG();
  EXPECT_TRUE(shotExists("ScreenShot-1080X1920-1.png"));
  EXPECT_EQ(store->getInt("number"), 2);
  EXPECT_EQ(renderer.written.size(), 2u);
}

TEST_F(TakeScreenShotTest, HoldingTheKeyTakesOneShot) {
  startWorld();
  FakeRenderer renderer;
  takeScreenShot::useRenderer(&renderer);
  addTool().setEnabled(true);
  // The key is never released: five frames with it down are still one press.
  engine::Input::shared().pressKey("g");
  step(5);
  EXPECT_EQ(renderer.written.size(), 1u);
}

TEST_F(TakeScreenShotTest, SetsTheScreenAndItsCanvasesToTheChosenSize) {
  // Stored before the world starts; 41 goes into the file name and 42 is left for the next shot.
  store->setInt("number", 41);
  startWorld();
  auto* canvas = world->createNode("Canvas")->addComponent<engine::Canvas>();
  FakeRenderer renderer;
  takeScreenShot::useRenderer(&renderer);
  addTool(720, 1280).setEnabled(true);
  tapG();
  EXPECT_EQ(engine::device().screenWidth, 720);
  EXPECT_EQ(engine::device().screenHeight, 1280);
  EXPECT_EQ(canvas->screenSize(), glm::vec2(720, 1280));
  ASSERT_TRUE(shotExists("ScreenShot-720X1280-41.png"));
  std::optional<engine::Bitmap> picture = engine::readPng(data / "ScreenShot-720X1280-41.png");
  ASSERT_TRUE(picture);
  // The fake renderer draws at the device's size, so a width of 720 shows that the resize came
  // before the capture.
  EXPECT_EQ(picture->width, 720);
  EXPECT_EQ(store->getInt("number"), 42);
}

TEST_F(TakeScreenShotTest, AMissingDataFolderIsCreated) {
  // Two folder levels are missing, so creating just the last one would not be enough.
  engine::setPersistentDataPath(data / "not" / "yet");
  startWorld();
  FakeRenderer renderer;
  takeScreenShot::useRenderer(&renderer);
  addTool().setEnabled(true);
  tapG();
  EXPECT_TRUE(std::filesystem::exists(data / "not" / "yet" / "ScreenShot-1080X1920-0.png"));
}

TEST_F(TakeScreenShotTest, TheHeadlessRendererRefusesWithOneErrorAndNoFile) {
  startWorld();
  engine::NullRenderer renderer;
  takeScreenShot::useRenderer(&renderer);
  addTool().setEnabled(true);
  engine::LogCapture capture;
  tapG();
  EXPECT_EQ(capture.count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(capture.has(engine::LogLevel::Error, "ScreenShot-1080X1920-0.png"));
  EXPECT_FALSE(shotExists("ScreenShot-1080X1920-0.png"));
  EXPECT_EQ(store->getInt("number"), 1);  // the counter moves on, as after any shot
  // The refused shot used up number 0, so the second error names file 1.
  tapG();
  EXPECT_TRUE(capture.has(engine::LogLevel::Error, "ScreenShot-1080X1920-1.png"));
}

TEST_F(TakeScreenShotTest, WithoutARendererItLogsAndGoesOn) {
  startWorld();
  // No renderer has been set: TearDown clears the one from any test before.
  addTool().setEnabled(true);
  engine::LogCapture capture;
  tapG();
  EXPECT_TRUE(capture.has(engine::LogLevel::Error, "no renderer draws the screen"));
  // Further frames must not retry the failed shot, so the error count stays at one.
  step(2);
  EXPECT_EQ(capture.count(engine::LogLevel::Error), 1);
}

TEST_F(TakeScreenShotTest, ASizeThatIsNotPositiveChangesNothing) {
  startWorld();
  FakeRenderer renderer;
  takeScreenShot::useRenderer(&renderer);
  // One bad side is enough to refuse. Unlike a shot the renderer refuses, this one leaves the
  // screen size and the counter untouched.
  addTool(0, 1920).setEnabled(true);
  engine::LogCapture capture;
  tapG();
  EXPECT_TRUE(capture.has(engine::LogLevel::Error, "must be positive"));
  EXPECT_TRUE(renderer.written.empty());
  EXPECT_EQ(engine::device().screenWidth, 1080);
  EXPECT_FALSE(store->hasKey("number"));
}

TEST_F(TakeScreenShotTest, TheOpenGlRendererWritesTheFrameDrawnAtTheNewSize) {
  std::string error;
  std::unique_ptr<engine::OffscreenGlContext> context = engine::OffscreenGlContext::create(error);
  // Machines that cannot make such a context skip the test. The context is declared before the
  // renderer, so it is destroyed after it.
  if (!context) GTEST_SKIP() << "no windowless OpenGL here: " << error;
  std::unique_ptr<engine::GlRenderer> renderer =
      engine::GlRenderer::create({.lookup = &engine::OffscreenGlContext::procAddress, .offscreen = true});
  ASSERT_TRUE(renderer);
  startWorld();
  {
    // The block ends the render system, which uses both the world and the renderer, before either
    // of them goes away.
    engine::RenderSystem rendering(*world, *renderer);
    auto* camera = world->createNode("Camera")->addComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    // Nothing else is in the scene, so the clear colour fills the frame and any pixel should be
    // blue.
    camera->backgroundColor = {0, 0, 1, 1};
    takeScreenShot::useRenderer(renderer.get());
    addTool(90, 160).setEnabled(true);
    tapG();
  }
  std::optional<engine::Bitmap> picture = engine::readPng(data / "ScreenShot-90X160-0.png");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 90);
  EXPECT_EQ(picture->height, 160);
  // Row 80, column 45 of a 90 by 160 picture: 80 * 90 + 45 = 7245 pixels, at four bytes each,
  // gives offset 28980. The limits below allow a small error in each channel.
  const std::size_t middle = (std::size_t(80) * 90 + 45) * 4;
  EXPECT_LT(picture->rgba[middle], 8);        // red
  EXPECT_GT(picture->rgba[middle + 2], 247);  // blue
}

}  // namespace
