// The menu controller: page navigation by the CATEGORY and LIST switches, the order of the
// events it raises, the level label, the no-ads button, and what it does without an app manager.
#include "kelto/ui/main_canvas_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "kelto/events/game_event.h"
#include "kelto/save/game_save_manager.h"
#include "menu_fixture.h"

namespace menu_test {
namespace {

using KeltoKit::Manager::GameEvent;
using KeltoKit::Manager::KeltoManager;

// Every event of the menu's road, as "GameStarted", "CategorySelected(1)", ...
class EventRecorder {
 public:
  // All three events go into one list, so their order relative to each other can be checked. The
  // handlers capture this, so a recorder must not be copied or moved.
  EventRecorder() {
    GameEvent::GameStarted.add(this, [this] { events.push_back("GameStarted"); });
    GameEvent::CategorySelected.add(this, [this](int i) { events.push_back("CategorySelected(" + std::to_string(i) + ")"); });
    GameEvent::LevelSelected.add(this, [this](int i) { events.push_back("LevelSelected(" + std::to_string(i) + ")"); });
  }
  // A recorder lives for one pass of a case loop; handlers left behind would write into a
  // destroyed list.
  ~EventRecorder() {
    GameEvent::GameStarted.remove(this);
    GameEvent::CategorySelected.remove(this);
    GameEvent::LevelSelected.remove(this);
  }
  std::vector<std::string> events;
};

using MenuMainCanvas = MenuTest;

TEST_F(MenuMainCanvas, NavigationFollowsTheCategoryAndListSwitches) {
  struct Case {
    const char* name;
    Switches switches;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*act)(KeltoKit::UI::MainCanvasController&);
    std::string page;
    std::vector<std::string> events;
  };
  // The switches are given as category, then list. With both off, SelectCategory(1) has no list to
  // open, so it raises CategorySelected(1) and then GameStarted while the page stays "Main". The
  // order counts: the choice has to be announced before play starts.
  const std::vector<Case> cases = {
      {"category page", {true, true}, [](auto& m) { m.OpenCategory(); }, "Category", {}},
      {"list page without categories", {false, true}, [](auto& m) { m.OpenCategory(); }, "List", {}},
      {"straight to play", {false, false}, [](auto& m) { m.OpenCategory(); }, "Main", {"GameStarted"}},
      {"category pick opens its list", {true, true}, [](auto& m) { m.SelectCategory(1); }, "List", {"CategorySelected(1)"}},
      {"category pick starts play", {false, false}, [](auto& m) { m.SelectCategory(1); }, "Main",
       {"CategorySelected(1)", "GameStarted"}},
      {"level pick starts play", {true, true}, [](auto& m) { m.SelectLevel(3); }, "Main",
       {"LevelSelected(3)", "GameStarted"}},
      {"shop", {true, true}, [](auto& m) { m.OpenShop(); }, "Shop", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restartWorld();
    startManager({{"A"}, {"B"}}, c.switches);
    openMenu();
    // Created after openMenu, so events raised while the menu opens are not recorded.
    EventRecorder recorder;
    c.act(menu());
    // Lets the page change finish, so that only the new page is still visible.
    settle();
    EXPECT_EQ(shownPages(), c.page);
    EXPECT_EQ(recorder.events, c.events);
  }
}

TEST_F(MenuMainCanvas, CloseListGoesBackToTheCategoriesOnlyWhenTheGameHasThem) {
  startManager({{"A"}}, {.category = false, .list = true});
  openMenu();
  menu().OpenCategory();
  settle();
  // Without this check the test could pass with the list never opened, as "Main" is also the page
  // it started from.
  ASSERT_EQ(shownPages(), "List");
  menu().CloseList();
  settle();
  EXPECT_EQ(shownPages(), "Main");
}

TEST_F(MenuMainCanvas, ListAndCategoryPagesLeadBackTheWayTheyCame) {
  // No switches are passed here; the defaults have both pages on, so the way in is Category, then
  // List, and the way back is the reverse.
  startManager({{"A"}, {"B"}});
  openMenu();
  menu().OpenCategory();
  settle();
  menu().SelectCategory(0);
  settle();
  ASSERT_EQ(shownPages(), "List");
  menu().CloseList();
  settle();
  EXPECT_EQ(shownPages(), "Category");
  menu().CloseCategory();
  settle();
  EXPECT_EQ(shownPages(), "Main");
}

TEST_F(MenuMainCanvas, LabelShowsTheFirstLevelNotCompleted) {
  struct Case {
    bool categorySwitch;
    std::string label;
  };
  for (const Case& c : {Case{true, "Level 1-5"}, Case{false, "Level 5"}}) {
    SCOPED_TRACE(c.label);
    restartWorld();
    startManager({{"A"}, {"B"}}, {.category = c.categorySwitch, .list = true});
    // Levels 0 to 3 are completed, so the first open one is index 4, shown as 5. With the category
    // switch on, category 0 is put in front as 1, giving "Level 1-5".
    setLevelValues(0, {1, 1, 1, 1});
    openMenu();
    EXPECT_EQ(manager().category(), 0);
    EXPECT_EQ(manager().level(), 4);
    EXPECT_EQ(menu().levelLabel->text, c.label);
  }
}

TEST_F(MenuMainCanvas, NoAdsShowsTheToastOnlyWhenAdsAreGoneAndAToastDisplayListens) {
  struct Case {
    const char* name;
    bool noAds;
    bool toastListens;
    std::vector<std::string> toasts;
    int dialogs;
  };
  // The toast needs both conditions. When ads are gone but nobody listens, the toast would be
  // lost, so the confirm dialog opens instead, just as it does while ads are on.
  const std::vector<Case> cases = {
      {"already no ads", true, true, {"Ads are already removed"}, 0},
      {"no toast display", true, false, {}, 1},
      {"ads still on", false, true, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restartWorld();
    startManager({{"A"}});
    KeltoManager::gameSaveManager()->setNoAds(c.noAds);
    openMenu();
    std::vector<std::string> toasts;
    if (c.toastListens) GameEvent::ToastPoped.add(&toasts, [&toasts](const std::string& text) { toasts.push_back(text); });
    menu().NoAds();
    // Runs in every case, also in the one that added no handler.
    GameEvent::ToastPoped.remove(&toasts);
    EXPECT_EQ(toasts, c.toasts);
    // The counter is static and compared per case, so it has to start from 0 on each pass.
    EXPECT_EQ(WaitingConfirmDialog::opened, c.dialogs);
  }
}

TEST_F(MenuMainCanvas, WithoutTheAppManagerTheMenuOnlyPlaysTheClick) {
  // startManager is left out on purpose, so each menu call below has to cope without a manager.
  openMenu();
  EventRecorder recorder;
  menu().OpenCategory();
  menu().NoAds();
  settle();
  EXPECT_EQ(shownPages(), "Main");
  // Not even GameStarted is raised, unlike the case with a manager and both switches off.
  EXPECT_TRUE(recorder.events.empty());
  EXPECT_EQ(WaitingConfirmDialog::opened, 0);
  EXPECT_EQ(menu().levelLabel->text, "Level 1-1");  // as the template has it
}

}  // namespace
}  // namespace menu_test
