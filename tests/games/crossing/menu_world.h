#pragma once
// A world for the tests of the crossing game's menus and tools: temporary assets and data
// folders, a fresh stored-settings file, the engine systems and frames of 1/64 s. The scene
// files "Splash", "Menu" and "GameOver" are the real ones, copied beside a stand-in "Game".
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/device.h"
#include "engine/engine_systems.h"
#include "engine/input.h"
#include "engine/register_engine.h"
#include "engine/stored_settings.h"
#include "engine/ui/button.h"
#include "engine/world.h"
#include "games/crossing/register_crossing.h"

namespace crossing_test {

inline constexpr float kMenuFrame = 1.0f / 64;

class MenuWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = std::filesystem::temp_directory_path() /
           (std::string("crossing-menu-") + info->test_suite_name() + "-" + info->name() + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    assets = root / "assets";
    data = root / "data";
    std::filesystem::create_directories(assets / "scenes");
    std::filesystem::create_directories(data);
    savedDevice = engine::device();
    engine::setPersistentDataPath(data);
    store.emplace(data / "settings.json");
    engine::StoredSettings::setShared(&*store);
    engine::registerEngineComponents();
    registerCrossingComponents();
    writeAsset("scenes/build.json", R"(["Splash", "Menu", "Game", "GameOver"])");
    writeAsset("scenes/Game.json", R"({"nodes": [{"name": "GameRoot"}]})");
    for (const char* scene : {"Splash", "Menu", "GameOver"}) copyRealScene(scene);
  }

  void TearDown() override {
    systems.reset();
    world.reset();
    engine::StoredSettings::setShared(nullptr);
    store.reset();
    engine::setPersistentDataPath({});
    engine::device() = savedDevice;
    std::filesystem::remove_all(root);
  }

  void writeAsset(const std::string& path, const std::string& text) {
    std::filesystem::path file = assets / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }

  void copyRealScene(const std::string& name) {
    std::filesystem::copy_file(std::filesystem::path(KELTO_SOURCE_DIR) / "assets/scenes" / (name + ".json"),
                               assets / "scenes" / (name + ".json"), std::filesystem::copy_options::overwrite_existing);
  }

  void startWorld() {
    world.emplace(engine::WorldSettings{.assetsRoot = assets});
    systems = std::make_unique<engine::EngineSystems>(*world);
  }

  // A world showing scene `name`, after its first frame.
  void startInScene(const std::string& name) {
    startWorld();
    ASSERT_TRUE(world->loadSceneNow(name));
    frames(1);
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) world->step(kMenuFrame);
  }
  void advance(float seconds) { frames(static_cast<int>(std::lround(seconds / kMenuFrame))); }

  // Presses the button at `path` as the pointer would.
  void press(const std::string& path) {
    engine::Node* node = world->find(path);
    ASSERT_NE(node, nullptr) << path;
    ASSERT_TRUE(node->getComponent<engine::Button>()->Press()) << path << " does not take input";
  }

  std::filesystem::path root, assets, data;
  engine::DeviceInfo savedDevice;
  std::optional<engine::StoredSettings> store;
  std::optional<engine::World> world;
  std::unique_ptr<engine::EngineSystems> systems;
};

}  // namespace crossing_test
