#pragma once
// A world for the tests of the crossing game's menus and tools (support/app_world.h) at frames of
// 1/64 s. The scene files "Splash", "Menu" and "GameOver" are the shipped ones, copied beside a
// stand-in "Game".
#include <gtest/gtest.h>

#include <string>

#include "engine/register_engine.h"
#include "engine/ui/button.h"
#include "games/crossing/register_crossing.h"
#include "support/app_world.h"

namespace crossing_test {

inline constexpr float kMenuFrame = 1.0f / 64;

class MenuWorld : public ::testing::Test, public testing_support::AppWorld {
 protected:
  MenuWorld() : AppWorld(kMenuFrame) {
    engine::registerEngineComponents();
    registerCrossingComponents();
    writeAsset("scenes/build.json", R"(["Splash", "Menu", "Game", "GameOver"])");
    writeAsset("scenes/Game.json", R"({"nodes": [{"name": "GameRoot"}]})");
    for (const char* scene : {"Splash", "Menu", "GameOver"})
      testing_support::copyShipped("scenes/" + std::string(scene) + ".json", assets);
  }

  // A world showing scene `name`, after its first frame.
  void startInScene(const std::string& name) {
    startWorld();
    ASSERT_TRUE(world->loadSceneNow(name));
    step();
  }

  // Presses the button at `path` as the pointer would.
  void press(const std::string& path) {
    engine::Node* node = world->find(path);
    ASSERT_NE(node, nullptr) << path;
    ASSERT_TRUE(node->getComponent<engine::Button>()->Press()) << path << " does not take input";
  }
};

}  // namespace crossing_test
