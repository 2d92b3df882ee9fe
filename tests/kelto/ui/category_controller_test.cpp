// The category page: one button per category with its localized name, rebuilt on each
// opening, and the category pick that its buttons send up to the menu.
#include "kelto/ui/category_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "kelto/ui/category_button_controller.h"
#include "menu_fixture.h"

namespace menu_test {
namespace {

using KeltoKit::UI::CategoryButtonController;

class MenuCategories : public MenuTest {
 protected:
  // Opens the page, lets it settle, then collects the buttons below it. Reopening the page builds
  // new buttons, so the returned pointers are good only until then.
  std::vector<CategoryButtonController*> openCategories() {
    menu().OpenCategory();
    settle();
    std::vector<CategoryButtonController*> buttons;
    page("Category").getComponentsInChildren(buttons);
    return buttons;
  }
  static std::vector<std::string> names(const std::vector<CategoryButtonController*>& buttons) {
    std::vector<std::string> shown;
    for (CategoryButtonController* b : buttons) shown.push_back(b->categoryNameText->text);
    return shown;
  }
};

// The first two names are localization keys and come back translated; "Secret" is no such key and
// shows as it stands. The vector comparison also fixes the order.
TEST_F(MenuCategories, ButtonsShowTheLocalizedNamesInOrder) {
  startManager({{"LOCALIZATION_KEY_CATEGORY_CITY"}, {"LOCALIZATION_KEY_CATEGORY_DESERT"}, {"Secret"}});
  openMenu();
  EXPECT_EQ(names(openCategories()), (std::vector<std::string>{"City", "Desert", "Secret"}));
}

TEST_F(MenuCategories, WithoutALocalizationManagerTheRawNamesShow) {
  startManager({{"LOCALIZATION_KEY_CATEGORY_CITY"}}, {}, /*localized=*/false);
  openMenu();
  EXPECT_EQ(names(openCategories()), (std::vector<std::string>{"LOCALIZATION_KEY_CATEGORY_CITY"}));
}

// Two categories must give two buttons after the second opening too. If the page kept the old
// ones, the container would hold four children, which is why its child count is checked besides
// the collected buttons.
TEST_F(MenuCategories, ReopeningReplacesTheButtons) {
  startManager({{"A"}, {"B"}});
  openMenu();
  ASSERT_EQ(openCategories().size(), 2u);
  menu().CloseCategory();
  settle();
  std::vector<CategoryButtonController*> again = openCategories();
  EXPECT_EQ(again.size(), 2u);
  EXPECT_EQ(page("Category").findByPath("Panel/Buttons")->childCount(), 2u);
}

// The categories differ in their level counts, 4 and 7, so seven entries in the grid can only come
// from the second one. The button at position 1 must therefore select category index 1.
TEST_F(MenuCategories, ClickingACategoryOpensItsLevelList) {
  startManager({{"A", 4, 0}, {"B", 7, 0}});
  openMenu();
  std::vector<CategoryButtonController*> buttons = openCategories();
  ASSERT_EQ(buttons.size(), 2u);
  ASSERT_TRUE(buttons[1]->node().getComponent<engine::Button>()->Press());
  settle();
  EXPECT_EQ(manager().category(), 1);
  EXPECT_EQ(shownPages(), "List");
  EXPECT_EQ(page("List").findByPath("Panel/Grid")->childCount(), 7u);
}

}  // namespace
}  // namespace menu_test
