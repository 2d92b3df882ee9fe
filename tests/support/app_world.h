#pragma once
// The app's world for tests: a temporary assets folder and data folder, a fresh stored-settings
// file installed as the shared one, a fixed device id, and a world with the engine systems
// stepped at a fixed frame time. The data folder, the device facts and the shared store of the
// run are put back when it ends.
//
//   class MyTest : public ::testing::Test, public testing_support::AppWorld {};
//   writeAsset("scenes/Boot.json", ...);  // or startWorld(testing_support::shippedAssets())
//   bootApp();
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/device.h"
#include "engine/engine_systems.h"
#include "engine/stored_settings.h"
#include "engine/world.h"
#include "kelto/core/kelto_manager.h"
#include "support/shipped_assets.h"
#include "support/temp_folder.h"

namespace testing_support {

class AppWorld {
 private:
  TempFolder assetsFolder_, dataFolder_;  // first: the paths below are theirs

 public:
  // `frameSeconds`: the frame time of step() and advance().
  explicit AppWorld(float frameSeconds = 1.0f / 60);
  ~AppWorld();
  AppWorld(const AppWorld&) = delete;
  AppWorld& operator=(const AppWorld&) = delete;

  // Writes a file below the assets folder.
  void writeAsset(std::string_view path, std::string_view text) const;

  // A world over `assetsRoot` (the assets folder when empty) with the engine systems; the world
  // before it goes first, as only one may exist.
  void startWorld(const std::filesystem::path& assetsRoot = {});
  // Loads scene "Boot" into the world (started over the assets folder when there is none) and
  // steps `frames`; fails the test unless the app manager came up.
  void bootApp(int frames = 1);
  // As at a first launch: the world goes, the data folder is emptied and a fresh stored-settings
  // file is installed.
  void clearData();

  void step(int frames = 1);
  // Steps the whole frames nearest to `seconds`.
  void advance(float seconds);

  // The app manager; the app must be booted.
  static KeltoKit::Manager::KeltoManager& manager() { return *KeltoKit::Manager::KeltoManager::instance(); }

  const std::filesystem::path assets;  // empty until written
  const std::filesystem::path data;    // the persistent data folder while this lives; empty at first
  std::optional<engine::StoredSettings> store;
  std::optional<engine::World> world;
  std::optional<engine::EngineSystems> systems;

 private:
  void endWorld();
  void openStore();

  float frameSeconds_;
  engine::DeviceInfo savedDevice_;
  std::filesystem::path savedDataPath_;
};

}  // namespace testing_support
