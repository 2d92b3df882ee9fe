// The OpenGL renderer, drawing into a windowless EGL context (Mesa's software renderer), read
// back pixel by pixel.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "engine/log.h"
#include "engine/platform/offscreen_gl_context.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "tests/engine/render_test_support.h"

namespace engine::testing {
namespace {

using Rgb = glm::ivec3;

// Channels of 0 and 1 read back as 0 and 255, so a test can tell these colours apart without
// rounding.
const Color kBlack{0, 0, 0, 1}, kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};

// Gives each test its own GL context and renderer with a 64 x 64 screen. A test builds a scene,
// calls draw to render one picture and then checks single pixels of it.
class GlRenderTest : public RenderTest {
 protected:
  static constexpr int kSide = 64;  // screen pixels

  void SetUp() override {
    RenderTest::SetUp();
    std::string error;
    // The context has to exist before the renderer, which looks up its GL functions through it.
    // Where none can be made, the skip leaves SetUp at once and the test body does not run, while
    // TearDown still does and finds both pointers null.
    context = OffscreenGlContext::create(error);
    if (!context) GTEST_SKIP() << "no windowless OpenGL here: " << error;
    renderer = GlRenderer::create({.lookup = &OffscreenGlContext::procAddress, .offscreen = true});
    ASSERT_TRUE(renderer);
    setScreen(kSide, kSide);
    // The settings are shared, so an ambient colour or sky left by an earlier test would otherwise
    // change the pixels here.
    RenderSettings::current() = RenderSettings{};
  }
  void TearDown() override {
    renderer.reset();  // its GL objects go while the context still exists
    context.reset();
  }

  Bitmap draw() {
    renderer->render(world);
    return renderer->readScreen();
  }

  // A camera at the origin looking along +Z that clears to `background`.
  Camera* addSolidCamera(Color background, float depth = 0) {
    Camera* camera = addCamera();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = background;
    camera->depth = depth;
    return camera;
  }

  // Unlit by default, so the pixels show the material's own colour whatever the lights and the
  // ambient are. Only the lighting tests pass false.
  MeshRenderer* addMesh(const glm::vec3& position, Color color, bool unlit = true, Primitive mesh = Primitive::Cube) {
    Node* node = world.createNode("Mesh");
    node->transform().localPosition = position;
    auto* meshRenderer = node->addComponent<MeshRenderer>();
    meshRenderer->mesh = mesh;
    meshRenderer->material.color = color;
    meshRenderer->material.unlit = unlit;
    return meshRenderer;
  }

  // x from the left, y from the bottom, as screen points are.
  static Rgb at(const Bitmap& image, int x, int y) {
    // Bitmap rows run from the top, so y is flipped. In a 64 x 64 picture y = 0 is row 63, and the
    // pixel at (2, 0) starts at byte (63 * 64 + 2) * 4 = 16136.
    std::size_t i = (std::size_t(image.height - 1 - y) * std::size_t(image.width) + std::size_t(x)) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
  }
  static Rgb centre(const Bitmap& image) { return at(image, image.width / 2, image.height / 2); }

  // Declared before the renderer because members are destroyed in reverse order, which keeps the
  // context alive longer than the GL objects made in it.
  std::unique_ptr<OffscreenGlContext> context;
  std::unique_ptr<GlRenderer> renderer;
};

// The default tolerance of 2 steps out of 255 absorbs the rounding of colours to bytes.
void expectColor(Rgb actual, Rgb expected, const std::string& what, int tolerance = 2) {
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(actual[i], expected[i], tolerance) << what << ": got " << actual.r << "," << actual.g << "," << actual.b;
}

TEST_F(GlRenderTest, ASolidColourCameraClearsTheWholeScreen) {
  addSolidCamera({0.2f, 0.4f, 0.6f, 1});
  Bitmap screen = draw();
  ASSERT_EQ(screen.width, kSide);
  ASSERT_EQ(screen.height, kSide);
  // The colour is 255 times 0.2, 0.4 and 0.6. Three corners and the middle are checked, so a
  // viewport that covers only part of the screen would fail.
  for (auto [x, y] : {std::pair{0, 0}, {63, 63}, {0, 63}, {32, 32}}) expectColor(at(screen, x, y), {51, 102, 153}, "pixel");
}

TEST_F(GlRenderTest, AnUnlitMeshShowsItsExactColourWhereItStands) {
  addSolidCamera(kBlack);
  addMesh({0, 0, 3}, {1, 0.5f, 0.25f, 1});
  Bitmap screen = draw();
  // 0.5 and 0.25 of 255 are 127.5 and 63.75, so the bytes come out near 128 and 64.
  expectColor(centre(screen), {255, 128, 64}, "centre");
  expectColor(at(screen, 2, 2), {0, 0, 0}, "corner");
}

TEST_F(GlRenderTest, ThingsOnTheCamerasRightAndAboveShowThereOnScreen) {
  addSolidCamera(kBlack);
  addMesh({1.2f, 0, 4}, kRed);    // right
  addMesh({-1.2f, 0, 4}, kBlue);  // left
  addMesh({0, 1.2f, 4}, kGreen);  // above
  Bitmap screen = draw();
  expectColor(at(screen, 52, 32), {255, 0, 0}, "right");
  expectColor(at(screen, 12, 32), {0, 0, 255}, "left");
  expectColor(at(screen, 32, 52), {0, 255, 0}, "top");
  // Only the side above has a cube, so a picture turned upside down would fail both this check and
  // the one before it.
  expectColor(at(screen, 32, 12), {0, 0, 0}, "below is empty");
}

TEST_F(GlRenderTest, AMeshShowsAtTheScreenPointTheCameraProjectsItTo) {
  Camera* camera = addSolidCamera(kBlack);
  camera->transform().localPosition = {1, 6, -4};
  camera->transform().setLocalEulerAngles({50, -20, 0});  // looking down on a board, as games do
  const glm::vec3 spots[] = {{0, 0, 0}, {2.5f, 0, 1}, {-1, 0, 2}};
  const Color colors[] = {kRed, kGreen, kBlue};
  // The cubes are kept small so that hitting each one at its projected point is a strict test of
  // the position.
  for (int i = 0; i < 3; ++i) addMesh(spots[i], colors[i])->transform().localScale = glm::vec3(0.3f);
  Bitmap screen = draw();
  for (int i = 0; i < 3; ++i) {
    glm::vec3 point = camera->worldToScreenPoint(spots[i]);
    ASSERT_GT(point.z, 0);
    Rgb expected(int(colors[i].r * 255), int(colors[i].g * 255), int(colors[i].b * 255));
    // Cutting off the fraction picks the pixel that contains the point, since pixel n covers the
    // range from n to n + 1.
    expectColor(at(screen, int(point.x), int(point.y)), expected, "spot " + std::to_string(i));
  }
}

TEST_F(GlRenderTest, ASwappedMaterialIsWhatIsDrawnUntilRestored) {
  addSolidCamera(kBlack);
  MeshRenderer* mesh = addMesh({0, 0, 3}, kRed);
  auto green = std::make_shared<Material>();
  green->color = kGreen;
  green->unlit = true;
  // The shared material takes the place of the mesh's own for drawing only; the red one is kept
  // and comes back with restoreMaterial.
  mesh->setSharedMaterial(green);
  expectColor(centre(draw()), {0, 255, 0}, "shared");
  mesh->restoreMaterial();
  expectColor(centre(draw()), {255, 0, 0}, "restored");
}

TEST_F(GlRenderTest, LambertLightingAddsTheLightToTheAmbient) {
  addSolidCamera(kBlack);
  RenderSettings::current().ambientColor = {0.25f, 0.25f, 0.25f, 1};
  addMesh({0, 0, 3}, kWhite, false);
  Node* sun = world.createNode("Sun");
  auto* light = sun->addComponent<Light>();
  struct Case {
    const char* what;
    glm::vec3 degrees;  // the light shines along its node's forward axis
    float intensity;
    bool enabled;
    int expected;  // brightness of the face the camera sees (it faces -Z)
  };
  // The brightness is 0.25 of ambient plus the intensity times the cosine of the angle to the
  // face. Straight on that is 0.25 + 0.5 = 0.75, or 191. At 60 degrees it is 0.25 + 0.5 * 0.5 =
  // 0.5, or 128. Light from behind adds nothing instead of darkening the face, and sums above 1
  // stop at 255.
  const Case cases[] = {
      {"shining straight onto the face", {0, 0, 0}, 0.5f, true, 191},
      {"from behind the cube", {0, 180, 0}, 1, true, 64},
      {"at 60 degrees", {0, 60, 0}, 0.5f, true, 128},
      {"overexposed", {0, 0, 0}, 2, true, 255},
      {"switched off", {0, 0, 0}, 1, false, 64},
  };
  for (const Case& c : cases) {
    sun->transform().setLocalEulerAngles(c.degrees);
    light->intensity = c.intensity;
    light->setEnabled(c.enabled);
    int brightness = centre(draw()).r;
    EXPECT_NEAR(brightness, c.expected, 2) << c.what;
  }
}

TEST_F(GlRenderTest, OnlyEnabledRenderersOnActiveNodesAreDrawn) {
  addSolidCamera(kBlack);
  Node* parent = world.createNode("Parent");
  MeshRenderer* cube = addMesh({0, 0, 3}, kRed);
  cube->node().setParent(parent);
  struct Case {
    const char* what;
    bool enabled, nodeActive, parentActive;
    Rgb expected;
  };
  // Each row after the first turns off exactly one switch, so a failure points at the one that was
  // ignored.
  const Case cases[] = {
      {"visible", true, true, true, {255, 0, 0}},
      {"renderer disabled", false, true, true, {0, 0, 0}},
      {"node inactive", true, false, true, {0, 0, 0}},
      {"parent inactive", true, true, false, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    // All three switches are set in each round, so no row depends on what the one before it left
    // behind.
    cube->setEnabled(c.enabled);
    cube->node().setActive(c.nodeActive);
    parent->setActive(c.parentActive);
    expectColor(centre(draw()), c.expected, c.what);
  }
}

TEST_F(GlRenderTest, AMirroredMeshIsStillSeenFromOutside) {
  addSolidCamera(kBlack);
  RenderSettings::current().ambientColor = {0.25f, 0.25f, 0.25f, 1};
  world.createNode("Sun")->addComponent<Light>()->intensity = 0.5f;  // shines along +Z, onto the near face
  MeshRenderer* cube = addMesh({0, 0, 3}, kRed, false);
  // A negative scale on one axis reverses the winding of the triangles. If culling did not allow
  // for that, the near face would vanish and the far one would show, at 64 from the ambient alone
  // instead of 191.
  cube->transform().localScale = {-1, 1, 1};
  expectColor(centre(draw()), {191, 0, 0}, "the lit near face, not the dark far one");
  // A scale of zero on one axis leaves a matrix that has no inverse.
  cube->transform().localScale = {1, 0, 1};
  expectColor(centre(draw()), {0, 0, 0}, "a flattened cube is not drawn");
}

// Lower depths draw first, and each of these cameras clears the whole screen, so the colour left
// over tells which one drew last.
TEST_F(GlRenderTest, CamerasDrawInDepthOrderEachOverTheOnesBefore) {
  Camera* red = addSolidCamera(kRed, 0);
  Camera* green = addSolidCamera(kGreen, 1);
  expectColor(centre(draw()), {0, 255, 0}, "green drawn last");
  red->depth = 2;
  expectColor(centre(draw()), {255, 0, 0}, "red drawn last");
  red->setEnabled(false);
  expectColor(centre(draw()), {0, 255, 0}, "a disabled camera draws nothing");
  green->setEnabled(false);
  // With no camera left to clear the screen, the previous picture must not stay visible.
  expectColor(centre(draw()), {0, 0, 0}, "no camera: black");
}

TEST_F(GlRenderTest, TheSkyIsAVerticalGradientSwitchableAtRunTime) {
  // The clear flags are left at their default, which draws the sky when there is one.
  Camera* camera = addCamera();
  camera->fieldOfView = 90;
  auto sky = std::make_shared<SkyMaterial>();
  sky->topColor = {0, 0, 1, 1};
  sky->horizonColor = {1, 1, 1, 1};
  sky->bottomColor = {0, 0, 0, 1};
  RenderSettings::current().skybox = sky;
  Bitmap screen = draw();
  // With 64 rows the horizon falls between two of them, so the centre pixel already lies half a
  // pixel into the gradient. Hence the wider tolerance.
  expectColor(centre(screen), {255, 255, 255}, "horizon", 6);
  Rgb top = at(screen, 32, 63), bottom = at(screen, 32, 0);
  // The bounds are loose on purpose: they check the direction of the gradient without fixing its
  // exact curve.
  EXPECT_LT(top.r, 100) << "towards the blue top";
  EXPECT_GT(top.b, 250);
  EXPECT_LT(bottom.r + bottom.g + bottom.b, 300) << "towards the black bottom";

  // All three colours are red, so any row would show whether the new sky is in use.
  auto dusk = std::make_shared<SkyMaterial>(SkyMaterial{kRed, kRed, kRed});
  RenderSettings::current().skybox = dusk;
  expectColor(at(draw(), 32, 63), {255, 0, 0}, "switched sky");
  RenderSettings::current().skybox = nullptr;
  camera->backgroundColor = kGreen;
  expectColor(centre(draw()), {0, 255, 0}, "no sky: the background colour");
}

TEST_F(GlRenderTest, ACameraDrawsIntoItsRenderTargetAndTheUiShowsIt) {
  RenderTargets::shared().define("Mini", 16, 16);
  // The target's camera clears to green and the screen's camera to red, so each pixel tells which
  // picture it came from.
  addSolidCamera(kGreen)->targetTexture = "Mini";
  addSolidCamera(kRed);
  UiTexture seen;
  // The hook captures locals of this test by reference, so nothing may be rendered with it after
  // the test body has ended.
  renderer->setUiHook([&](World&, UiDrawContext& ui) {
    seen = ui.renderTargetTexture("Mini");
    UiQuad quad;
    // The corners go round from the bottom left to the bottom right, the top right and the top
    // left, and cover the left half of the screen.
    quad.corners = {glm::vec2(0, 0), glm::vec2(32, 0), glm::vec2(32, 64), glm::vec2(0, 64)};
    quad.texture = seen;
    ui.drawQuad(quad);
  });
  Bitmap screen = draw();
  EXPECT_EQ(seen.id, renderer->textureId("Mini"));
  EXPECT_NE(seen.id, 0u);
  EXPECT_EQ(seen.width, 16);
  expectColor(at(screen, 10, 32), {0, 255, 0}, "the target's picture on the left");
  expectColor(at(screen, 50, 32), {255, 0, 0}, "the screen camera on the right");
}

TEST_F(GlRenderTest, ACameraWithAnUnknownTargetDrawsNothingAndSaysSoOnce) {
  addSolidCamera(kRed);
  // The depth of 1 puts this camera after the red one, so if it fell back to the screen its green
  // would cover the red.
  addSolidCamera(kGreen, 1)->targetTexture = "Nowhere";
  LogCapture capture;
  expectColor(centre(draw()), {255, 0, 0}, "the screen is untouched");
  draw();
  // Two frames were drawn but one line is expected, so the error is not repeated with each frame.
  EXPECT_EQ(capture.count(LogLevel::Error, "\"Nowhere\" is not defined"), 1);
  EXPECT_EQ(renderer->textureId("Nowhere"), 0u);
}

TEST_F(GlRenderTest, UiQuadsUseScreenPixelsFromTheBottomLeft) {
  addSolidCamera(kBlack);
  glm::ivec2 size(0);
  renderer->setUiHook([&](World&, UiDrawContext& ui) {
    size = ui.screenSize();
    UiQuad quad;
    quad.corners = {glm::vec2(0, 0), glm::vec2(16, 0), glm::vec2(16, 16), glm::vec2(0, 16)};
    // Half of full blue over black gives 128 in the blue channel.
    quad.color = {0, 0, 1, 0.5f};
    ui.drawQuad(quad);
  });
  Bitmap screen = draw();
  EXPECT_EQ(size, glm::ivec2(kSide, kSide));
  expectColor(at(screen, 4, 4), {0, 0, 128}, "half see-through blue at the bottom-left");
  expectColor(at(screen, 4, 60), {0, 0, 0}, "nothing at the top-left");
}

TEST_F(GlRenderTest, UiTexturesUploadedUnderAKeyAreDrawnTopRowUp) {
  addSolidCamera(kBlack);
  // One pixel wide and two high, four bytes per pixel, with the top row first. Stretched over the
  // whole screen, each row fills one half.
  const std::vector<std::uint8_t> twoRows = {255, 0, 0, 255, 0, 0, 255, 255};  // red above blue
  renderer->setUiHook([&](World&, UiDrawContext& ui) {
    UiQuad quad;
    quad.corners = {glm::vec2(0, 0), glm::vec2(64, 0), glm::vec2(64, 64), glm::vec2(0, 64)};
    quad.texture = ui.updateTexture("label", 1, 2, twoRows);
    ui.drawQuad(quad);
  });
  Bitmap screen = draw();
  expectColor(at(screen, 32, 60), {255, 0, 0}, "top");
  expectColor(at(screen, 32, 3), {0, 0, 255}, "bottom");
}

TEST_F(GlRenderTest, AQuadKeepsThePictureItsTextureHadWhenItWasDrawn) {
  addSolidCamera(kBlack);
  const std::vector<std::uint8_t> red = {255, 0, 0, 255}, blue = {0, 0, 255, 255};
  renderer->setUiHook([&](World&, UiDrawContext& ui) {
    UiQuad left;
    left.corners = {glm::vec2(0, 0), glm::vec2(32, 0), glm::vec2(32, 64), glm::vec2(0, 64)};
    left.texture = ui.updateTexture("label", 1, 1, red);
    ui.drawQuad(left);
    UiQuad right = left;
    right.corners = {glm::vec2(32, 0), glm::vec2(64, 0), glm::vec2(64, 64), glm::vec2(32, 64)};
    // Uploading under the same key replaces the picture that the left quad refers to. The left
    // quad must already be drawn, or have kept its own picture, by then; otherwise both halves
    // would turn out blue.
    right.texture = ui.updateTexture("label", 1, 1, blue);  // the same texture, drawn over
    ui.drawQuad(right);
  });
  Bitmap screen = draw();
  expectColor(at(screen, 16, 32), {255, 0, 0}, "drawn before the texture changed");
  expectColor(at(screen, 48, 32), {0, 0, 255}, "drawn after");
}

// Adds picture files in the test's asset folder and quads that show them.
class GlRenderTextureTest : public GlRenderTest {
 protected:
  // An 8 x 8 picture: red top half, blue bottom half.
  void writeRedOverBlue(const std::string& assetPath) {
    std::vector<std::uint8_t> pixels;
    for (int row = 0; row < 8; ++row)
      for (int column = 0; column < 8; ++column) pixels.insert(pixels.end(), {std::uint8_t(row < 4 ? 255 : 0), 0, std::uint8_t(row < 4 ? 0 : 255), 255});
    std::filesystem::create_directories((assets.path() / assetPath).parent_path());
    // A failed ASSERT leaves only this helper, not the test that called it, and it needs a
    // function that returns void.
    ASSERT_TRUE(writePng(assets.path() / assetPath, 8, 8, pixels));
  }

  MeshRenderer* addTexturedQuad(const std::string& assetPath) {
    // White and unlit, so the texture's colours reach the screen unchanged.
    MeshRenderer* quad = addMesh({0, 0, 1}, kWhite, true, Primitive::Quad);
    quad->material.texture = std::make_shared<const Sprite>(Sprite{assetPath});
    return quad;
  }
};

TEST_F(GlRenderTextureTest, APictureShowsUprightOnAQuadFacingTheCamera) {
  writeRedOverBlue("sprites/flag.png");
  addSolidCamera(kBlack);
  addTexturedQuad("sprites/flag.png");
  Bitmap screen = draw();
  // Both pixels lie 8 rows from the centre, one on each side, so a picture shown upside down would
  // swap the colours.
  expectColor(at(screen, 32, 40), {255, 0, 0}, "upper half");
  expectColor(at(screen, 32, 24), {0, 0, 255}, "lower half");
}

TEST_F(GlRenderTextureTest, AnUnreadablePictureShowsMagentaAfterOneErrorLine) {
  std::ofstream(assets.path() / "broken.png") << "not a png";
  addSolidCamera(kBlack);
  addTexturedQuad("broken.png");
  // One file exists but cannot be decoded and the other does not exist. Each must be reported once
  // over two frames, even for the quad that is out of view.
  addTexturedQuad("missing.png")->node().transform().localPosition = {5, 0, 1};  // off screen
  LogCapture capture;
  expectColor(centre(draw()), {255, 0, 255}, "placeholder");
  draw();
  EXPECT_EQ(capture.count(LogLevel::Error, "broken.png"), 1);
  EXPECT_EQ(capture.count(LogLevel::Error, "missing.png"), 1);
}

TEST_F(GlRenderTest, SeeThroughMaterialsBlendOverWhatIsBehind) {
  addSolidCamera(kBlack);
  addMesh({0, 0, 3}, kBlue);
  // The quad stands in front of the cube with an alpha of 0.5, so half of its red and half of the
  // blue behind it remain, 128 each.
  addMesh({0, 0, 1.5f}, {1, 0, 0, 0.5f}, true, Primitive::Quad);
  expectColor(centre(draw()), {128, 0, 128}, "half red over blue");
}

TEST_F(GlRenderTest, CaptureWritesTheScreenAsAnUprightPng) {
  addSolidCamera(kBlack);
  addMesh({0, 1.2f, 4}, kRed);
  renderer->render(world);
  std::filesystem::path file = assets.path() / "shot.png";
  ASSERT_TRUE(renderer->capture(file));
  std::optional<Bitmap> written = readPng(file);
  ASSERT_TRUE(written);
  Bitmap screen = renderer->readScreen();
  // The file must hold the same bytes as the screen read back, alpha included, in the same row
  // order.
  EXPECT_EQ(written->rgba, screen.rgba);
  // at flips y, so this looks at row 64 - 1 - 52 = 11 counted from the top of the file.
  expectColor(at(*written, 32, 52), {255, 0, 0}, "the cube above the centre is in the upper rows");
}

TEST_F(GlRenderTest, TheRenderSystemDrawsEveryFrameAfterLateUpdate) {
  Camera* camera = addSolidCamera(kRed);
  int frames = 0;
  renderer->setUiHook([&](World&, UiDrawContext&) { ++frames; });
  {
    // The system draws only while it exists, so the inner scope decides which steps produce a
    // frame: three, then one more, and none for the step after it.
    RenderSystem system(world, *renderer);
    step(3);
    camera->backgroundColor = kGreen;
    step();
  }
  step();  // no longer drawn
  EXPECT_EQ(frames, 4);
  // The picture read back is the fourth frame, drawn after the colour changed to green.
  expectColor(centre(renderer->readScreen()), {0, 255, 0}, "the last frame drawn");
}

// Stands in where there is no GL at all: a capture must fail with a logged reason and leave no
// file behind.
TEST(NullRenderer, DrawsNothingAndCannotCapture) {
  NullRenderer renderer;
  LogCapture capture;
  EXPECT_FALSE(renderer.capture("/tmp/never.png"));
  EXPECT_TRUE(capture.has(LogLevel::Error, "headless"));
  EXPECT_FALSE(std::filesystem::exists("/tmp/never.png"));
}

}  // namespace
}  // namespace engine::testing
