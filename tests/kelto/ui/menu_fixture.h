#pragma once
// The main menu under test: a world over the app's real assets (the menu templates and the
// localization tables), a temporary data folder, and an app manager built in code with the
// categories and switches a test asks for.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/device.h"
#include "engine/engine_systems.h"
#include "engine/stored_settings.h"
#include "engine/world.h"
#include "kelto/core/kelto_manager.h"
#include "kelto/core/screen_interfaces.h"
#include "kelto/ui/main_canvas_controller.h"
#include "kelto/ui/tweening_canvas_controller.h"
#include "tests/engine/engine_test_support.h"

namespace menu_test {

// A remove-ads (or any yes/no) dialog that only counts how often it was opened.
class CountingConfirmDialog : public engine::Component, public KeltoKit::UI::IConfirmDialog {
 public:
  static inline int opened = 0;
  void Setup(std::function<void(bool)>) override { ++opened; }
};

struct CategorySpec {
  std::string name;
  int levels = 12;
  int unlockStep = 5;
};

struct Switches {
  bool category = true;
  bool list = true;
};

class MenuTest : public ::testing::Test {
 protected:
  MenuTest();
  ~MenuTest() override;

  // A fresh world (and engine systems) over the app's assets and an empty data folder, as on a
  // first launch; for tests that run a table of cases. The old world goes first, as only one
  // may exist.
  void restartWorld();

  // The app manager with these categories and switches, after its start step (so its save
  // manager exists). With `localized` a localization manager in English sits below it.
  void startManager(const std::vector<CategorySpec>& categories, Switches switches = {}, bool localized = true);
  // Saved level values of `category`, from level 0 on.
  void setLevelValues(int category, const std::vector<float>& values);
  void setUnlockProgress(int category, float progress);
  // A copy of the app's main menu template, after its start step.
  void openMenu();
  // Plays on long enough for any page switch to end.
  void settle();
  void step(int frames = 1);

  // The keys of the visible pages, joined by "+" ("" when none shows).
  std::string shownPages() const;
  engine::Node& page(const std::string& key) const;
  KeltoKit::UI::MainCanvasController& menu() const;
  KeltoKit::UI::TweeningCanvasController& pages() const;
  KeltoKit::Manager::KeltoManager& manager() const { return *KeltoKit::Manager::KeltoManager::instance(); }

  engine::testing::TempFolder data;
  std::optional<engine::StoredSettings> store;
  std::optional<engine::World> world;
  std::optional<engine::EngineSystems> systems;
  engine::Node* menuRoot = nullptr;

 private:
  engine::SystemLanguage savedLanguage_;
  std::unique_ptr<engine::Node> confirmTemplate_;
};

}  // namespace menu_test
