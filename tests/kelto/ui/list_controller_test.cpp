// The level list page: which levels can be chosen, which carry the lock and the video marks,
// the highlight of the current level, and the message a level button sends.
#include "kelto/ui/list_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/ui/button.h"
#include "kelto/events/game_event.h"
#include "kelto/ui/category_controller.h"
#include "kelto/ui/level_button_controller.h"
#include "menu_fixture.h"

namespace menu_test {
namespace {

using KeltoKit::Manager::GameEvent;
using KeltoKit::UI::LevelButtonController;

// Reads the level list through the buttons that the page builds under its grid. The pointers from
// openList are good only until the list is built again.
class MenuLevelList : public MenuTest {
 protected:
  // Opens the list page of `category` and answers its buttons in order.
  std::vector<LevelButtonController*> openList(int category) {
    // The category is selected before the page opens, because the list is built for the category
    // selected at that time.
    GameEvent::CategorySelected(category);
    pages().SwitchCanvas("List");
    settle();
    std::vector<LevelButtonController*> buttons;
    grid().getComponentsInChildren(buttons);
    return buttons;
  }
  engine::Node& grid() const { return *page("List").findByPath("Panel/Grid"); }

  // One letter per button: 'A' can be chosen, 'L' is locked (lock mark shown, not clickable).
  static std::string locks(const std::vector<LevelButtonController*>& buttons) {
    std::string out;
    for (LevelButtonController* b : buttons) {
      // The button's clickable state decides the letter, and the lock mark and number text are
      // checked against it: a locked button shows the lock and hides its number.
      const bool clickable = b->node().getComponent<engine::Button>()->interactable;
      EXPECT_EQ(b->lockObject->activeSelf(), !clickable) << b->node().name();
      EXPECT_EQ(b->levelNameText->node().activeSelf(), clickable) << b->node().name();
      out += clickable ? 'A' : 'L';
    }
    return out;
  }
  // Answers indexes from 0, so a 5 here means the button numbered 6.
  static std::vector<int> videoMarks(const std::vector<LevelButtonController*>& buttons) {
    std::vector<int> marked;
    for (std::size_t i = 0; i < buttons.size(); ++i)
      if (buttons[i]->videoObject->activeSelf()) marked.push_back(static_cast<int>(i));
    return marked;
  }
};

TEST_F(MenuLevelList, LevelsUpToTheFirstUnreachedOneCanBeChosen) {
  struct Case {
    const char* name;
    int levels;
    std::vector<float> values;
    std::string locks;
  };
  // A level is open when its value is 0 or more, or when it is the first negative one. For {1, -1,
  // -1, 0} that gives A for 1, A for the first -1, L for the second and A for 0, so "AALA". Levels
  // without a stored value count as negative, which is why {} gives "ALLL".
  const std::vector<Case> cases = {
      {"first negative is the last open", 10, {1, 1, 1, -1, -1, -1, -1, -1, -1, -1}, "AAAALLLLLL"},
      {"a later non-negative level stays open", 3, {1, -1, 1}, "AAA"},
      {"a value of 0 counts as reached", 3, {1, -1, 0}, "AAA"},
      {"a value of 0 opens a level past a locked one", 4, {1, -1, -1, 0}, "AALA"},
      {"a fresh category opens its first level", 4, {}, "ALLL"},
      {"everything completed", 3, {1, 1, 1}, "AAA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restartWorld();
    startManager({{"A", c.levels, 0}});
    // Needs the manager to be running, and has to come before openMenu so that the menu opens on
    // these values.
    setLevelValues(0, c.values);
    openMenu();
    EXPECT_EQ(locks(openList(0)), c.locks);
  }
}

TEST_F(MenuLevelList, VideoMarksFollowTheUnlockStepAndTheConfirmedUnlocks) {
  struct Case {
    const char* name;
    int unlockStep;
    float progress;
    std::vector<int> marked;
  };
  // Marks fall on multiples of the step above 0: with 12 levels and a step of 5 these are 5 and
  // 10, as 15 is past the end. Each confirmed unlock takes away the lowest one, so a progress of 1
  // leaves 10. A step of 0 or less marks nothing.
  const std::vector<Case> cases = {
      {"no unlock confirmed", 5, 0, {5, 10}},
      {"one unlock confirmed", 5, 1, {10}},
      {"never locked", 0, 0, {}},
      {"negative step", -3, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restartWorld();
    startManager({{"A", 12, c.unlockStep}});
    setUnlockProgress(0, c.progress);
    openMenu();
    EXPECT_EQ(videoMarks(openList(0)), c.marked);
  }
}

TEST_F(MenuLevelList, ButtonsShowNumbersAndHighlightTheNextLevel) {
  startManager({{"A", 6, 0}});
  // Indexes 0 and 1 are reached and index 2 is the first negative, so the highlight belongs on
  // index 2. Names and texts count from 1, so index 1 shows "2".
  setLevelValues(0, {1, 1, -1});
  openMenu();
  std::vector<LevelButtonController*> buttons = openList(0);
  ASSERT_EQ(buttons.size(), 6u);
  EXPECT_EQ(buttons[0]->node().name(), "LevelButton1");
  EXPECT_EQ(buttons[1]->levelNameText->text, "2");
  for (std::size_t i = 0; i < buttons.size(); ++i)
    EXPECT_EQ(buttons[i]->currentLevelBg->activeSelf(), i == 2) << i;  // the manager's level after FindNextLevel
}

TEST_F(MenuLevelList, ClickingALevelSelectsItAndStartsPlay) {
  startManager({{"A", 6, 0}, {"B", 6, 0}});
  openMenu();
  // The second category is used so that a selection stuck on the first one would fail the check
  // below.
  std::vector<LevelButtonController*> buttons = openList(1);
  int started = 0;
  // The counter's address is the key under which the handler is added and removed.
  GameEvent::GameStarted.add(&started, [&started] { ++started; });
  ASSERT_TRUE(buttons[0]->node().getComponent<engine::Button>()->Press());
  GameEvent::GameStarted.remove(&started);
  EXPECT_EQ(manager().category(), 1);
  EXPECT_EQ(manager().level(), 0);
  EXPECT_EQ(started, 1);
}

TEST_F(MenuLevelList, ReopeningRebuildsTheListOfTheNewCategory) {
  startManager({{"A", 6, 0}, {"B", 3, 0}});
  openMenu();
  // The two categories differ in size, so leftovers would show: 6 old buttons beside 3 new ones
  // would make 9.
  ASSERT_EQ(openList(0).size(), 6u);
  pages().SwitchCanvas("Main");
  settle();
  EXPECT_EQ(openList(1).size(), 3u);
  // Counts nodes rather than button components, so a leftover of any kind is noticed.
  EXPECT_EQ(grid().childCount(), 3u);  // the old buttons are gone
}

TEST_F(MenuLevelList, ACategoryOutsideTheSettingsLeavesTheListEmpty) {
  startManager({{"A", 6, 0}});
  openMenu();
  // With one category only index 0 is valid; 4 and -1 try both sides of that range.
  EXPECT_TRUE(openList(4).empty());
  EXPECT_TRUE(openList(-1).empty());
}

TEST_F(MenuLevelList, AFillerWithoutItsButtonTemplateReportsItAndBuildsNothing) {
  startManager({{"A", 6, 0}});
  // Both fillers share one root, so a single child count at the end covers the two of them.
  engine::Node* root = world->createNode("Root");
  auto* list = world->createNode("List")->addComponent<KeltoKit::UI::ListController>();
  list->listRoot = root;
  auto* categories = world->createNode("Categories")->addComponent<KeltoKit::UI::CategoryController>();
  categories->categoryRoot = root;
  // The capture must exist before the two calls, and each call is expected to report its missing
  // template exactly once.
  engine::LogCapture capture;
  list->SetList();
  categories->SetCategory();
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "levelButtonTemplate must be set"), 1);
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "categoryButtonTemplate must be set"), 1);
  EXPECT_EQ(root->childCount(), 0u);
}

}  // namespace
}  // namespace menu_test
