#pragma once
// A temporary assets folder and data folder with a small settings asset, dialog and screen
// templates made of test components, and a world that boots the app manager from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/device.h"
#include "engine/reflection.h"
#include "engine/stored_settings.h"
#include "engine/world.h"
#include "kelto/core/kelto_manager.h"
#include "kelto/core/screen_interfaces.h"
#include "kelto/register.h"

namespace kelto_test {

// Dialogs that keep their callback so the test can answer as the player would.
class TestConfirmDialog : public engine::Component, public KeltoKit::UI::IConfirmDialog {
 public:
  static inline engine::Ref<TestConfirmDialog> last;
  std::function<void(bool)> answer;
  void Setup(std::function<void(bool)> callback) override {
    answer = std::move(callback);
    last = this;
  }
  // Answers, then closes like the real dialog does.
  static void respond(bool confirmed) {
    ASSERT_TRUE(last) << "no confirmation dialog is open";
    TestConfirmDialog* dialog = last.get();
    dialog->answer(confirmed);
    dialog->world()->destroy(&dialog->node());
  }
};

class TestDailyRewardScreen : public engine::Component, public KeltoKit::UI::IDailyRewardScreen {
 public:
  static inline engine::Ref<TestDailyRewardScreen> last;
  std::function<void()> done;
  void Open(std::function<void()> callback) override {
    done = std::move(callback);
    last = this;
  }
  void close() {
    if (done) done();
    node().sendMessageUpwards("ScreenDismissed", engine::Value(engine::Ref<engine::Object>(this)));
    world()->destroy(&node());
  }
};

class KeltoWorld : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a file below the assets folder.
  void writeAsset(const std::string& path, const std::string& text);
  // The settings asset: two categories of `levels` levels (unlock step 5) and the test dialogs.
  void writeSettings(int levels = 12);
  // Boots the world on scene "Boot" and steps one frame (Start runs, Main is loaded).
  void boot();
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world->step(1.0f / 60.0f);
  }
  KeltoKit::Manager::KeltoManager& manager() { return *KeltoKit::Manager::KeltoManager::instance(); }

  std::filesystem::path root;
  std::filesystem::path assets;
  std::filesystem::path data;
  std::optional<engine::StoredSettings> store;
  std::optional<engine::World> world;
};

}  // namespace kelto_test
