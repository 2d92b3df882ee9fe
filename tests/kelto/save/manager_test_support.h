#pragma once
// The save manager's test setting: a world over a temporary data folder, a fixed device id and
// a fixed day, all put back afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/device.h"
#include "engine/world.h"
#include "kelto/save/game_save.h"
#include "kelto/save/game_save_manager.h"
#include "save_test_support.h"
#include "support/temp_folder.h"

namespace save_test {

class ManagerWorld : public ::testing::Test {
 protected:
  static constexpr const char* kToday = "2026-03-04";

  void SetUp() override {
    previousPath_ = engine::persistentDataPath();
    previousId_ = engine::device().uniqueId;
    engine::setPersistentDataPath(folder_.path());
    engine::device().uniqueId = "device-a";
    KeltoKit::GameSave::PlayerLog::setTodayOverride(kToday);
    openWorld();
  }
  void TearDown() override {
    world_.reset();
    KeltoKit::GameSave::PlayerLog::setTodayOverride(std::nullopt);
    engine::device().uniqueId = previousId_;
    engine::setPersistentDataPath(previousPath_);
  }

  // A manager on a new node after one frame: its creation and start steps have both run.
  KeltoKit::GameSave::GameSaveManager& startManager() {
    auto* manager = world_->createNode("Save")->addComponent<KeltoKit::GameSave::GameSaveManager>();
    world_->step(kFrameSeconds);
    return *manager;
  }

  // Closes the app (the world and every node in it are destroyed) and launches it again.
  void restart() {
    world_.reset();
    openWorld();
  }

  std::filesystem::path savePath() const { return folder_.path() / "keltokit.sav"; }

  testing_support::TempFolder folder_;
  std::optional<engine::World> world_;

 private:
  static constexpr float kFrameSeconds = 0.02f;

  void openWorld() { world_.emplace(engine::WorldSettings{.assetsRoot = folder_.path()}); }

  std::filesystem::path previousPath_;
  std::string previousId_;
};

}  // namespace save_test
