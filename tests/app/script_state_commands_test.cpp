// The script commands that set up and check game state: the colour a mesh is drawn in, and a
// currency balance set without an app manager to hold it (the shop play script sets one in the
// real game).
#include "app/script_state_commands.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/engine_systems.h"
#include "engine/register_engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/world.h"
#include "support/temp_folder.h"

namespace app {
namespace {

class ScriptStateCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::registerEngineComponents();
    world_.emplace(engine::WorldSettings{.assetsRoot = root_.path()});
    engine::Node* car = world_->createNode("Car");
    auto* body = world_->createNode("Body", car)->addComponent<engine::MeshRenderer>();
    body->material.color = {47 / 255.0f, 111 / 255.0f, 224 / 255.0f, 1};
    auto* roof = world_->createNode("Roof", car)->addComponent<engine::MeshRenderer>();
    auto white = std::make_shared<engine::Material>();
    white->color = {1, 1, 1, 0.5f};
    roof->sharedMaterial = white;
    world_->createNode("Empty", car);
    world_->createNode("Hidden", car)->setActive(false);
  }

  testing_support::TempFolder root_;
  std::optional<engine::World> world_;
};

TEST_F(ScriptStateCommandsTest, ExpectColorComparesTheDrawnColourOfTheMesh) {
  struct Case {
    const char* path;
    const char* color;
    std::optional<std::string> problem;
  };
  const std::vector<Case> cases = {
      {"Car/Body", "#2f6fe0", std::nullopt},
      {"Car/Body", "#2F6FE0", std::nullopt},
      {"Car/Roof", "#ffffff", std::nullopt},  // the shared material is the one drawn; alpha aside
      {"Car/Body", "#e8402a", "expected colour #e8402a, the mesh is drawn in #2f6fe0"},
      {"Car/Empty", "#ffffff", "\"Car/Empty\" has no mesh renderer"},
      {"Car/Hidden", "#ffffff", "no active node \"Car/Hidden\""},
      {"Car/Body", "2f6fe0", "\"2f6fe0\" is not a colour #rrggbb"},
      {"Car/Body", "#2f6fe", "\"#2f6fe\" is not a colour #rrggbb"},
      {"Car/Body", "#2f6fzz", "\"#2f6fzz\" is not a colour #rrggbb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.color);
    EXPECT_EQ(expectMeshColor(*world_, c.path, c.color), c.problem);
  }
}

TEST_F(ScriptStateCommandsTest, SetCurrencyWithoutAnAppManagerSaysSo) {
  EXPECT_EQ(setCurrency(0, 500), "there is no app manager to hold currencies");
}

}  // namespace
}  // namespace app
