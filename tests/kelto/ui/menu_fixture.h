#pragma once
// The main menu under test: a world over the shipped app with the test game (support/test_game.h:
// the shipped menu templates and localization tables), a temporary data folder, and an app
// manager built in code with the categories and switches a test asks for.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kelto/ui/main_canvas_controller.h"
#include "kelto/ui/tweening_canvas_controller.h"
#include "support/app_world.h"
#include "support/test_screens.h"

namespace menu_test {

using testing_support::WaitingConfirmDialog;

struct CategorySpec {
  std::string name;
  int levels = 12;
  int unlockStep = 5;
};

struct Switches {
  bool category = true;
  bool list = true;
};

class MenuTest : public ::testing::Test, public testing_support::AppWorld {
 protected:
  MenuTest();
  ~MenuTest() override;

  // A fresh world (and engine systems) and an empty data folder, as on a first launch; for tests
  // that run a table of cases.
  void restartWorld();

  // The app manager with these categories and switches, after its start step (so its save
  // manager exists). With `localized` a localization manager in English sits below it.
  void startManager(const std::vector<CategorySpec>& categories, Switches switches = {}, bool localized = true);
  // Saved level values of `category`, from level 0 on.
  void setLevelValues(int category, const std::vector<float>& values);
  void setUnlockProgress(int category, float progress);
  // A copy of the shipped main menu template, after its start step.
  void openMenu();
  // Plays on long enough for any page switch to end.
  void settle();

  // The keys of the visible pages, joined by "+" ("" when none shows).
  std::string shownPages() const;
  engine::Node& page(const std::string& key) const;
  KeltoKit::UI::MainCanvasController& menu() const;
  KeltoKit::UI::TweeningCanvasController& pages() const;

  engine::Node* menuRoot = nullptr;

 private:
  std::unique_ptr<engine::Node> confirmTemplate_;  // a WaitingConfirmDialog
};

}  // namespace menu_test
