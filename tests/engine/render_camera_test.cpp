/*
 * Checks how a camera maps between world, viewport and screen points, its rays and matrices, and
 * which camera counts as the main one. Viewport points run from 0 to 1 from the bottom left,
 * screen points are the same in pixels, and z carries the depth along the view axis in both. Tests
 * of the projection set the screen size first, since the aspect follows from it. Known points fix
 * the conventions, and round trips with tilted cameras check that the mappings undo each other.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <optional>
#include <vector>

#include "engine/render/camera.h"
#include "tests/engine/render_test_support.h"

namespace engine::testing {
namespace {

// Compares axis by axis, so a failure names the component that is off.
void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance, const std::string& what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " component " << i;
}

class CameraTest : public RenderTest {};

TEST_F(CameraTest, ProjectsKnownPointsOfAStraightCamera) {
  setScreen(200, 100);
  Camera* camera = addCamera();
  camera->fieldOfView = 90;  // half height at distance d is d; half width is 2d on a 2:1 screen
  struct Case {
    glm::vec3 world;
    glm::vec3 viewport;
  };
  // At depth 5 the picture spans 20 units across and 10 up. So x = 5 lands at 0.5 + 5 / 20 = 0.75,
  // and y = 2.5 at 0.5 + 2.5 / 10 = 0.75.
  const Case cases[] = {
      {{0, 0, 5}, {0.5f, 0.5f, 5}},      // straight ahead: the centre
      {{10, 0, 5}, {1, 0.5f, 5}},        // right edge
      {{-10, -5, 5}, {0, 0, 5}},         // bottom-left corner
      {{0, 5, 5}, {0.5f, 1, 5}},         // top edge
      {{5, 2.5f, 5}, {0.75f, 0.75f, 5}},
  };
  for (const Case& c : cases) {
    expectNear(camera->worldToViewportPoint(c.world), c.viewport, 1e-5f, "viewport");
    // Only x and y scale with the picture size; the depth stays in world units, hence the factor 1
    // for z.
    expectNear(camera->worldToScreenPoint(c.world), c.viewport * glm::vec3(200, 100, 1), 1e-3f, "screen");
  }
  // The depth is signed, so callers can tell a point behind the camera from one in front of it.
  EXPECT_FLOAT_EQ(camera->worldToViewportPoint({0, 0, -5}).z, -5) << "behind the camera";
}

TEST_F(CameraTest, ATurnedCameraSeesItsRightOnTheRightOfThePicture) {
  setScreen(100, 100);
  Camera* camera = addCamera({0, 0, 0}, {0, 90, 0});  // yaw 90: looks along +X, its right is -Z
  EXPECT_NEAR(glm::distance(camera->transform().forward(), glm::vec3(1, 0, 0)), 0, 1e-5f);
  glm::vec3 ahead = camera->worldToViewportPoint({5, 0, 0});
  expectNear(ahead, {0.5f, 0.5f, 5}, 1e-5f, "ahead");
  // A point towards -Z must land right of the centre; a mirrored x axis would put it on the left.
  EXPECT_GT(camera->worldToViewportPoint({5, 0, -1}).x, 0.5f);
  EXPECT_GT(camera->worldToViewportPoint({5, 1, 0}).y, 0.5f);
}

TEST_F(CameraTest, ViewportPointsRoundTripThroughTheWorld) {
  setScreen(540, 960);
  Camera* camera = addCamera({1, 2, -3}, {20, -35, 5});
  // Two opposite corners, an off-centre point and the centre are tried with a camera turned about
  // all three axes, so that no rotation term drops out.
  for (glm::vec2 screen : {glm::vec2(0, 0), glm::vec2(540, 960), glm::vec2(100, 700), glm::vec2(270, 480)}) {
    for (float depth : {0.5f, 7.0f, 300.0f}) {
      glm::vec3 viewport(screen / glm::vec2(540, 960), depth);
      glm::vec3 point = camera->viewportToWorldPoint(viewport);
      // Float error grows with distance, so the tolerance does too: it is 0.0001 up to depth 1 and
      // 0.03 at depth 300.
      expectNear(camera->worldToViewportPoint(point), viewport, 1e-4f * std::max(1.0f, depth), "viewport round trip");
      expectNear(camera->worldToScreenPoint(point), glm::vec3(screen, depth), 2e-2f, "screen round trip");
    }
  }
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndPassThroughTheirScreenPoint) {
  setScreen(540, 960);
  Camera* camera = addCamera({1, 2, -3}, {20, -35, 5});
  camera->nearClipPlane = 0.5f;
  for (glm::vec2 screen : {glm::vec2(0, 0), glm::vec2(540, 960), glm::vec2(33, 900), glm::vec2(270, 480)}) {
    Ray ray = camera->screenPointToRay(screen);
    EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
    // The origin must project back to the same pixel at depth 0.5, the near distance set above.
    expectNear(camera->worldToScreenPoint(ray.origin), {screen, 0.5f}, 1e-2f, "origin");
    for (float distance : {1.0f, 50.0f}) {
      // Moving along the ray must leave x and y on the screen unchanged while the depth grows.
      glm::vec3 seen = camera->worldToScreenPoint(ray.point(distance));
      EXPECT_NEAR(seen.x, screen.x, 1e-2f);
      EXPECT_NEAR(seen.y, screen.y, 1e-2f);
      EXPECT_GT(seen.z, 0.5f) << "the ray leads away from the camera";
    }
    // Dividing by the screen size gives the viewport form of the same point, so both calls must
    // build one ray.
    Ray viewportRay = camera->viewportPointToRay(screen / glm::vec2(540, 960));
    expectNear(viewportRay.origin, ray.origin, 1e-4f, "the same ray from viewport coordinates");
    expectNear(viewportRay.direction, ray.direction, 1e-5f, "the same direction");
  }
  Ray centre = camera->viewportPointToRay({0.5f, 0.5f});
  expectNear(centre.direction, camera->transform().forward(), 1e-5f, "the centre ray is the forward axis");
}

TEST_F(CameraTest, RendererMatricesAgreeWithTheProjections) {
  setScreen(300, 200);
  Camera* camera = addCamera({-2, 1, 4}, {-15, 140, 0});
  // With column vectors the right-hand matrix applies first: world to view, then view to clip.
  glm::mat4 clipFromWorld = camera->projectionMatrix() * camera->viewMatrix();
  for (glm::vec3 viewport : {glm::vec3(0.5f, 0.5f, 3), glm::vec3(0.1f, 0.9f, 20), glm::vec3(1, 0, 900)}) {
    glm::vec4 clip = clipFromWorld * glm::vec4(camera->viewportToWorldPoint(viewport), 1);
    // Dividing by w gives OpenGL's range of -1 to 1, which half plus a half maps to the viewport:
    // 0.8 becomes 0.9.
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    EXPECT_NEAR(ndc.x * 0.5f + 0.5f, viewport.x, 1e-4f);
    EXPECT_NEAR(ndc.y * 0.5f + 0.5f, viewport.y, 1e-4f);
    EXPECT_GT(clip.w, 0) << "in front of the camera for OpenGL too";
  }
}

TEST_F(CameraTest, PictureSizeIsTheRenderTargetsOrTheScreens) {
  setScreen(540, 960);
  RenderTargets::shared().define("Minimap", 128, 64);
  struct Case {
    std::string target;
    glm::ivec2 size;
  };
  // A name that is not defined falls back to the screen's size, as an empty name does.
  const Case cases[] = {{"", {540, 960}}, {"Minimap", {128, 64}}, {"Unknown", {540, 960}}};
  Camera* camera = addCamera();
  for (const Case& c : cases) {
    camera->targetTexture = c.target;
    EXPECT_EQ(camera->pixelSize(), c.size) << c.target;
    EXPECT_FLOAT_EQ(camera->aspect(), float(c.size.x) / float(c.size.y)) << c.target;
    // A point on the view axis lands at half the picture's width, so at 64 for the target that is
    // 128 wide.
    EXPECT_NEAR(camera->worldToScreenPoint({0, 0, 4}).x, float(c.size.x) / 2.0f, 1e-3f) << c.target;
  }
  // The size is looked up at each call, so a camera made before the change reports the new one.
  setScreen(1000, 500);  // a resized window
  camera->targetTexture.clear();
  EXPECT_EQ(camera->pixelSize(), glm::ivec2(1000, 500));
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledTaggedOneElseTheFirstEnabled) {
  struct CameraSetup {
    bool tagged = false;
    bool enabled = true;
    bool nodeActive = true;
  };
  struct Case {
    const char* what;
    std::vector<CameraSetup> cameras;
    std::optional<std::size_t> expected;
  };
  // The values of a setup are tagged, enabled and node active, with the last two true when left
  // out. The expected number is an index into the row's cameras, and nullopt means that no camera
  // qualifies.
  const Case cases[] = {
      {"tagged wins over earlier", {{false}, {true}, {true}}, 1},
      {"no tag: the first", {{false}, {false}}, 0},
      {"disabled tagged is skipped", {{true, false}, {false}}, 1},
      {"tagged on an inactive node is skipped", {{true, true, false}, {false}}, 1},
      {"only disabled cameras", {{false, false}, {true, true, false}}, std::nullopt},
      {"no camera", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    std::vector<Camera*> made;
    for (std::size_t i = 0; i < c.cameras.size(); ++i) {
      Camera* camera = addCamera({}, {}, "Camera" + std::to_string(i));
      camera->node().tag = c.cameras[i].tagged ? "MainCamera" : "Untagged";
      camera->setEnabled(c.cameras[i].enabled);
      camera->node().setActive(c.cameras[i].nodeActive);
      made.push_back(camera);
    }
    Camera* expected = c.expected ? made[*c.expected] : nullptr;
    EXPECT_EQ(Camera::main(), expected) << c.what;
    // This case's cameras must be gone before the next one, or Camera::main could pick one of
    // them.
    for (Camera* camera : made) world.destroy(&camera->node());
    step();
  }
}

TEST_F(CameraTest, AllCamerasListsTheEnabledOnesInTreeOrder) {
  Camera* first = addCamera({}, {}, "A");
  Camera* off = addCamera({}, {}, "B");
  // C is created last but sits under A, and with B disabled the list holds just A and its child.
  Camera* child = world.createNode("C", &first->node())->addComponent<Camera>();
  off->setEnabled(false);
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{first, child}));
}

TEST_F(CameraTest, OutOfRangeLensValuesStillGiveFiniteProjections) {
  setScreen(100, 100);
  Camera* camera = addCamera();
  // These are the angles where the usual formula breaks down: the tangent of half the angle is
  // zero at 0 and unbounded at 180. The clip planes set below are also unusable as given, with
  // near at 0 and far behind it.
  for (float fieldOfView : {0.0f, -10.0f, 180.0f, 400.0f}) {
    camera->fieldOfView = fieldOfView;
    camera->nearClipPlane = 0;
    camera->farClipPlane = -1;
    glm::vec3 seen = camera->worldToViewportPoint({1, 1, 10});
    Ray ray = camera->screenPointToRay({20, 80});
    glm::mat4 projection = camera->projectionMatrix();
    EXPECT_TRUE(std::isfinite(seen.x) && std::isfinite(seen.y)) << fieldOfView;
    EXPECT_TRUE(std::isfinite(ray.direction.x) && std::isfinite(ray.origin.z)) << fieldOfView;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) EXPECT_TRUE(std::isfinite(projection[i][j])) << fieldOfView;
  }
}

}  // namespace
}  // namespace engine::testing
