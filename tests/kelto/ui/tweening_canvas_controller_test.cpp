// The panel controller: registration by key at creation, switching (close, then open, then
// current), popping and closing by key, and the calls by name with one text argument.
#include "kelto/ui/tweening_canvas_controller.h"

#include <string>

#include "engine/log.h"
#include "ui_world.h"

namespace {

using KeltoKit::UI::TweeningCanvas;
using KeltoKit::UI::TweeningCanvasController;
using ui_test::shown;

// Builds a screen of keyed pages outside the world, hands it to the controller and then switches,
// pops up and closes pages by key. The order is fixed: page() adds panels to the detached screen,
// and start() adds the controller, puts the screen in the world and steps once so that default
// pages become visible. A switch takes 1 s, 0.75 s to close the current page and 0.25 s to open
// the next, and the controller's current page changes only at the end. Popups go past that and
// leave the current page as it is.
class TweeningCanvasControllerTest : public ui_test::UiWorld {
 protected:
  void SetUp() override {
    startWorld();
    screen = std::make_unique<engine::Node>("Screen");
  }

  // A page below the screen, built before the screen enters the world.
  TweeningCanvas& page(const std::string& key, bool isDefault = false) {
    auto node = std::make_unique<engine::Node>(key);
    auto* panel = node->addComponent<TweeningCanvas>();
    auto content = std::make_unique<engine::Node>("Content");
    panel->contentGroup = content->addComponent<engine::CanvasGroup>();
    node->adoptChild(std::move(content));
    panel->key = key;
    panel->defaultCanvas = isDefault;
    // The panel was the first component added to its node, so it is component 0 and the cast is
    // valid.
    return *static_cast<TweeningCanvas*>(screen->adoptChild(std::move(node))->component(0));
  }

  // Puts the screen in the world (the controller registers its pages) and starts it.
  TweeningCanvasController& start() {
    // Added after all the pages, because registration looks at the pages present at creation; a
    // page added later would be missed.
    auto* controller = screen->addComponent<TweeningCanvasController>();
    // The screen is moved away here, so page() must not be called after start().
    world->adopt(std::move(screen));
    step();
    return *controller;
  }

  std::unique_ptr<engine::Node> screen;
};

TEST_F(TweeningCanvasControllerTest, SwitchClosesTheCurrentPageThenOpensTheNextWhichBecomesCurrentAtItsEnd) {
  TweeningCanvas& menu = page("Menu", true);
  TweeningCanvas& list = page("List");
  TweeningCanvasController& controller = start();
  ASSERT_EQ(controller.currentCanvas(), &menu);
  ASSERT_TRUE(shown(menu));
  ASSERT_FALSE(shown(list));

  controller.SwitchCanvas("List");
  // One frame short of the close's 0.75 s, to pin down the frame on which the pages change over.
  advance(0.75f - ui_test::kFrame);
  EXPECT_TRUE(shown(menu));
  EXPECT_FALSE(shown(list)) << "the next page waits for the close to end";
  step();  // 0.75 s
  EXPECT_FALSE(shown(menu));
  EXPECT_TRUE(shown(list));
  EXPECT_EQ(controller.currentCanvas(), &menu) << "current changes only when the opening has ended";
  step();
  // With the step before it this reaches 0.75 + 0.25 s less one frame, so the next step lands
  // exactly on 1.0 s.
  advance(0.25f - 2 * ui_test::kFrame);
  EXPECT_EQ(controller.currentCanvas(), &menu);
  step();  // 1.0 s
  EXPECT_EQ(controller.currentCanvas(), &list);
}

TEST_F(TweeningCanvasControllerTest, SwitchWithoutACurrentPageDoesNothing) {
  TweeningCanvas& menu = page("Menu");
  TweeningCanvas& list = page("List");
  TweeningCanvasController& controller = start();
  // Opened directly on the panel, without the controller, so the page is visible while the
  // controller still has no current page.
  menu.Open(nullptr);
  advance(0.25f);

  controller.SwitchCanvas("List");
  // Twice the length of a full switch, so a late opening would be noticed.
  advance(2);
  EXPECT_EQ(controller.currentCanvas(), nullptr);
  EXPECT_TRUE(shown(menu));
  EXPECT_FALSE(shown(list));
}

TEST_F(TweeningCanvasControllerTest, SwitchToTheCurrentPageClosesAndReopensIt) {
  TweeningCanvas& menu = page("Menu", true);
  TweeningCanvasController& controller = start();
  controller.SwitchCanvas("Menu");
  advance(0.75f);
  EXPECT_TRUE(shown(menu)) << "closed at 0.75 s and opened again at once";
  // The reopened page is active but its content fade has only just begun from 0.
  EXPECT_FLOAT_EQ(menu.contentGroup->alpha, 0);
  advance(0.25f);
  EXPECT_FLOAT_EQ(menu.contentGroup->alpha, 1);
  EXPECT_EQ(controller.currentCanvas(), &menu);
}

TEST_F(TweeningCanvasControllerTest, SwitchToAnUnknownKeyLeavesNoPageVisible) {
  TweeningCanvas& menu = page("Menu", true);
  TweeningCanvas& list = page("List");
  TweeningCanvasController& controller = start();
  controller.SwitchCanvas("Shop");
  // The current page is closed before the next key matters, so an unknown key ends with nothing
  // opened in its place.
  advance(2);
  EXPECT_FALSE(shown(menu));
  EXPECT_FALSE(shown(list));
  EXPECT_EQ(controller.currentCanvas(), &menu) << "the closed page stays current";
}

TEST_F(TweeningCanvasControllerTest, SecondSwitchDuringASwitchOpensBothTargets) {
  page("Menu", true);
  TweeningCanvas& list = page("List");
  TweeningCanvas& shop = page("Shop");
  TweeningCanvasController& controller = start();
  controller.SwitchCanvas("List");
  advance(0.25f);
  // At 0.25 s the first close is still running and Menu is still current, so this switch starts
  // from Menu too and each switch goes on to open its own target.
  controller.SwitchCanvas("Shop");
  advance(2);
  EXPECT_TRUE(shown(list));
  EXPECT_TRUE(shown(shop));
  EXPECT_EQ(controller.currentCanvas(), &shop) << "the opening that ended last";
}

TEST_F(TweeningCanvasControllerTest, TwoDefaultPagesAreBothVisibleAndTheLaterOneIsCurrent) {
  TweeningCanvas& first = page("First", true);
  TweeningCanvas& second = page("Second", true);
  TweeningCanvasController& controller = start();
  EXPECT_TRUE(shown(first));
  EXPECT_TRUE(shown(second));
  EXPECT_EQ(controller.currentCanvas(), &second);
  EXPECT_EQ(controller.tweeningCanvasDict().size(), 2u);
}

TEST_F(TweeningCanvasControllerTest, RepeatedKeyStopsTheRegistrationWithAnError) {
  page("Menu", true);
  page("List");
  TweeningCanvas& again = page("Settings");
  // Changed after page() gave the node its name, so the node is still "Settings" and only the key
  // repeats.
  again.key = "List";
  page("Shop");
  // Must exist before start(), since the error is logged while the controller registers its pages.
  engine::LogCapture capture;
  TweeningCanvasController& controller = start();
  EXPECT_TRUE(capture.has(engine::LogLevel::Error, "two panels have the key \"List\""));
  // Menu and the first List were registered in child order; the repeated key ended the pass before
  // it reached Shop.
  EXPECT_EQ(controller.tweeningCanvasDict().size(), 2u);
  EXPECT_FALSE(controller.tweeningCanvasDict().contains("Shop"));
}

TEST_F(TweeningCanvasControllerTest, PagesBelowInactiveNodesAreNotRegistered) {
  page("Menu", true);
  TweeningCanvas& hidden = page("Hidden");
  // Switched off before the controller looks for pages, which is the only time it matters for
  // registration.
  hidden.node().setActive(false);
  TweeningCanvasController& controller = start();
  EXPECT_FALSE(controller.tweeningCanvasDict().contains("Hidden"));
}

TEST_F(TweeningCanvasControllerTest, PopupAndCloseByNameLeaveTheCurrentPage) {
  TweeningCanvas& game = page("Game", true);
  TweeningCanvas& pause = page("Pause");
  TweeningCanvasController& controller = start();
  engine::Node& node = controller.node();

  // The call goes by name with the key as its one argument, the form in which a designer's button
  // binding reaches the controller.
  node.sendMessage("PopupCanvas", engine::Value(std::string("Pause")), true);
  advance(0.25f);
  EXPECT_TRUE(shown(pause));
  EXPECT_TRUE(shown(game));
  EXPECT_EQ(controller.currentCanvas(), &game);
  node.sendMessage("CloseCanvas", engine::Value(std::string("Pause")), true);
  advance(0.75f);
  EXPECT_FALSE(shown(pause));
  EXPECT_EQ(controller.currentCanvas(), &game);

  // Unknown keys are ignored by both calls: no page opens, closes or becomes current.
  node.sendMessage("PopupCanvas", engine::Value(std::string("Nothing")), true);
  node.sendMessage("CloseCanvas", engine::Value(std::string("Nothing")), true);
  advance(1);
  EXPECT_TRUE(shown(game));
  EXPECT_FALSE(shown(pause));
}

TEST_F(TweeningCanvasControllerTest, SwitchIsBoundByNameToo) {
  page("Menu", true);
  TweeningCanvas& list = page("List");
  TweeningCanvasController& controller = start();
  controller.node().sendMessage("SwitchCanvas", engine::Value(std::string("List")), true);
  advance(1);
  EXPECT_EQ(controller.currentCanvas(), &list);
}

}  // namespace
