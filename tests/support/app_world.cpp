/*
 * Sets up process-wide state for a test and puts it back: data path, device facts and shared
 * settings store. The world and its systems come and go within that span, and are torn down before
 * the store they may use.
 */
#include "support/app_world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace testing_support {

// The initializers save the device and data path before the body overwrites them.
AppWorld::AppWorld(float frameSeconds)
    : assets(assetsFolder_.path()),
      data(dataFolder_.path()),
      frameSeconds_(frameSeconds),
      savedDevice_(engine::device()),
      savedDataPath_(engine::persistentDataPath()) {
  engine::setPersistentDataPath(data);
  engine::device().uniqueId = "test-device";
  openStore();
}

AppWorld::~AppWorld() {
  endWorld();
  engine::StoredSettings::setShared(nullptr);
  store.reset();
  engine::device() = savedDevice_;
  engine::setPersistentDataPath(savedDataPath_);
}

void AppWorld::writeAsset(std::string_view path, std::string_view text) const { writeFile(assets / path, text); }

// The old world is ended first even when the root stays the same.
void AppWorld::startWorld(const std::filesystem::path& assetsRoot) {
  endWorld();
  world.emplace(engine::WorldSettings{.assetsRoot = assetsRoot.empty() ? assets : assetsRoot});
  systems.emplace(*world);
}

void AppWorld::bootApp(int frames) {
  if (!world) startWorld();
  ASSERT_TRUE(world->loadSceneNow("Boot"));
  step(frames);
  ASSERT_TRUE(KeltoKit::Manager::KeltoManager::IsInstanceExists()) << "the boot scene brought up no app manager";
}

// The store is closed before its folder is emptied, then reopened on the same path.
void AppWorld::clearData() {
  endWorld();
  engine::StoredSettings::setShared(nullptr);
  store.reset();
  dataFolder_.clear();
  openStore();
}

void AppWorld::step(int frames) {
  for (int i = 0; i < frames; ++i) world->step(frameSeconds_);
}

// At 1/60 s a frame, 0.01 s gives 0.6 and steps one frame; 0.005 s gives 0.3 and steps none.
void AppWorld::advance(float seconds) { step(static_cast<int>(std::lround(seconds / frameSeconds_))); }

// The systems were built on the world, so they go first.
void AppWorld::endWorld() {
  systems.reset();
  world.reset();
}

void AppWorld::openStore() {
  store.emplace(data / "settings.json");
  engine::StoredSettings::setShared(&*store);
}

}  // namespace testing_support
