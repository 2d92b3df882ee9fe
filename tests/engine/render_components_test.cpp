/*
 * Checks how render data reaches the engine: scene files that fill the fields of cameras, lights
 * and mesh renderers, render targets defined by name, and settings and sky records read from
 * assets. The scene tests write JSON, load it and then look at the components or at the logged
 * errors. Render targets and the current settings are reached through shared accessors, so what a
 * test sets there is not tied to one world.
 */
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources.h"
#include "tests/engine/render_test_support.h"

namespace engine::testing {
namespace {

class RenderComponentsTest : public RenderTest {};

TEST_F(RenderComponentsTest, SceneFilesSetEveryDesignerField) {
  writeAsset("sprites/crate.png", "");  // only its existence is checked while loading
  writeAsset("scenes/Stage.json", R"({"nodes": [
    {"name": "Eye", "tag": "MainCamera", "components": [{"class": "Camera", "fieldOfView": 40,
      "nearClipPlane": 0.1, "farClipPlane": 50, "clearFlags": "SolidColor", "backgroundColor": "#102030",
      "depth": 2, "targetTexture": "Minimap"}]},
    {"name": "Sun", "components": [{"class": "Light", "color": [1, 0.9, 0.8], "intensity": 0.5}]},
    {"name": "Crate", "components": [{"class": "MeshRenderer", "mesh": "Capsule",
      "material": {"color": "#ff000080", "texture": "sprites/crate.png", "unlit": true}}]},
    {"name": "Plain", "components": [{"class": "MeshRenderer"}]}
  ]})");
  ASSERT_TRUE(world.loadSceneNow("Stage"));

  const Camera* camera = world.find("Eye")->getComponent<Camera>();
  EXPECT_FLOAT_EQ(camera->fieldOfView, 40);
  EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.1f);
  EXPECT_FLOAT_EQ(camera->farClipPlane, 50);
  EXPECT_EQ(camera->clearFlags, CameraClearFlags::SolidColor);
  // The last pair of "#102030" is blue: 0x30 is 48, and 48 / 255 is about 0.188.
  EXPECT_NEAR(camera->backgroundColor.b, 0x30 / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(camera->depth, 2);
  EXPECT_EQ(camera->targetTexture, "Minimap");
  EXPECT_EQ(Camera::main(), camera);

  const Light* light = world.find("Sun")->getComponent<Light>();
  // The scene gives three numbers, and the alpha left out becomes 1.
  EXPECT_EQ(light->color, (Color{1, 0.9f, 0.8f, 1}));
  EXPECT_FLOAT_EQ(light->intensity, 0.5f);

  const MeshRenderer* crate = world.find("Crate")->getComponent<MeshRenderer>();
  EXPECT_EQ(crate->mesh, Primitive::Capsule);
  // Eight hex digits carry the alpha last: 0x80 is 128, or about 0.502.
  EXPECT_NEAR(crate->material.color.a, 0x80 / 255.0f, 1e-6f);
  ASSERT_TRUE(crate->material.texture);
  EXPECT_EQ(crate->material.texture->path, "sprites/crate.png");
  EXPECT_TRUE(crate->material.unlit);

  // A component given by its class alone keeps its defaults: a lit cube in the default colour
  // without a texture.
  const MeshRenderer* plain = world.find("Plain")->getComponent<MeshRenderer>();
  EXPECT_EQ(plain->mesh, Primitive::Cube);
  EXPECT_EQ(plain->material.color, Color{});
  EXPECT_FALSE(plain->material.texture);
  EXPECT_FALSE(plain->material.unlit);
}

TEST_F(RenderComponentsTest, BadFieldValuesFailTheLoadNamingTheField) {
  struct Case {
    const char* component;
    const char* fragment;  // of the error line
  };
  // Covers an unknown enum name, an unknown key inside a nested record and a value of the wrong
  // type. Each has to stop the load, not just be skipped.
  const Case cases[] = {
      {R"({"class": "MeshRenderer", "mesh": "Teapot"})", "\"Teapot\" is not a known name"},
      {R"({"class": "Camera", "clearFlags": "Depth"})", "\"Depth\" is not a known name"},
      {R"({"class": "MeshRenderer", "material": {"shininess": 3}})", "shininess"},
      {R"({"class": "Light", "intensity": "bright"})", "expected a number"},
  };
  for (const Case& c : cases) {
    // Each case overwrites the same scene file, so the load has to read the new text.
    writeAsset("scenes/Bad.json", std::string(R"({"nodes": [{"name": "N", "components": [)") + c.component + "]}]}");
    LogCapture capture;
    EXPECT_FALSE(world.loadSceneNow("Bad")) << c.component;
    EXPECT_TRUE(capture.has(LogLevel::Error, c.fragment)) << c.component;
  }
}

TEST_F(RenderComponentsTest, RenderTargetsAreDefinedResizedAndRemovedByName) {
  RenderTargets& targets = RenderTargets::shared();
  EXPECT_TRUE(targets.define("Minimap", 256, 128));
  EXPECT_EQ(targets.size("Minimap"), glm::ivec2(256, 128));
  // Defining a known name again replaces its size and adds no second entry, which the count of 1
  // below confirms.
  EXPECT_TRUE(targets.define("Minimap", 64, 64));
  EXPECT_EQ(targets.size("Minimap"), glm::ivec2(64, 64));
  EXPECT_EQ(targets.all().size(), 1u);
  targets.remove("Minimap");
  // The size of an unknown name is an empty result, not a size of zero.
  EXPECT_FALSE(targets.size("Minimap"));
  targets.remove("Minimap");  // removing an unknown name is harmless
}

TEST_F(RenderComponentsTest, BadRenderTargetsAreRefusedWithAnErrorAndChangeNothing) {
  RenderTargets& targets = RenderTargets::shared();
  ASSERT_TRUE(targets.define("Kept", 10, 20));
  struct Case {
    std::string name;
    int width, height;
  };
  // The rows try an empty name, a zero, a negative and two sizes that are too large. Most of them
  // use "Kept", so a refused call that still changed the entry would show in the check after the
  // loop.
  const Case cases[] = {{"", 10, 10}, {"Kept", 0, 5}, {"Kept", 5, -1}, {"Kept", 8193, 5}, {"New", 5, 9000}};
  for (const Case& c : cases) {
    LogCapture capture;
    EXPECT_FALSE(targets.define(c.name, c.width, c.height)) << c.name << " " << c.width << "x" << c.height;
    EXPECT_EQ(capture.count(LogLevel::Error), 1);
  }
  EXPECT_EQ(targets.size("Kept"), glm::ivec2(10, 20));
  EXPECT_FALSE(targets.size("New"));
}

TEST_F(RenderComponentsTest, RenderSettingsAndSkiesAreRecordsInAssets) {
  writeAsset("materials/Dusk.json", R"({"topColor": "#200040", "horizonColor": "#ff8040", "bottomColor": "#000000"})");
  // The sky is named by its asset path, so loading the settings also loads the sky record.
  writeAsset("settings/render.json", R"({"ambientColor": [0.1, 0.2, 0.3], "skybox": {"asset": "materials/Dusk.json"}})");
  auto loaded = world.resources().loadRecord<RenderSettings>("settings/render.json");
  ASSERT_TRUE(loaded);
  RenderSettings::current() = *loaded;
  EXPECT_EQ(RenderSettings::current().ambientColor, (Color{0.1f, 0.2f, 0.3f, 1}));
  ASSERT_TRUE(RenderSettings::current().skybox);
  EXPECT_NEAR(RenderSettings::current().skybox->horizonColor.r, 1, 1e-6f);
  // The comparison is between pointers: a second load of the same path must hand back the same
  // object, not an equal copy.
  EXPECT_EQ(RenderSettings::current().skybox, world.resources().loadRecord<SkyMaterial>("materials/Dusk.json"))
      << "a sky asset is shared, so switching to it again costs nothing";
}

}  // namespace
}  // namespace engine::testing
