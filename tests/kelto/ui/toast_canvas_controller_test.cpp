// The toast: shown for two seconds of game time after its fade-in, requests while toasting are
// dropped, a paused game holds it on screen, and it is one instance that survives scene loads.
#include "kelto/ui/toast_canvas_controller.h"

#include <string>

#include "kelto/events/game_event.h"
#include "ui_world.h"

namespace {

using KeltoKit::Manager::GameEvent;
using KeltoKit::UI::ToastCanvasController;
using KeltoKit::UI::TweeningCanvas;
using ui_test::shown;

// Sends toasts through the GameEvent::ToastPoped event, as game code would, and follows the
// controller from idle to toasting and back. makeToast builds the root node with its text and, if
// wanted, a panel whose open and close do the fading. A toast takes about 3 s: 0.25 s to fade in,
// 2 s on screen and 0.75 s to close. A request that arrives in that time leaves the text
// unchanged, which is how the tests tell a dropped toast from a shown one.
class ToastCanvasControllerTest : public ui_test::UiWorld {
 protected:
  void SetUp() override {
    startWorld();
  }
  // A toast on a root node; with a panel that has the default close values unless told not to.
  ToastCanvasController& makeToast(bool withPanel = true) {
    engine::Node* node = world->createNode("Toast");
    auto* toast = node->addComponent<ToastCanvasController>();
    toast->toastText = world->createNode("Text", node)->addComponent<engine::Text>();
    if (withPanel) toast->tweeningCanvas = &makePanel("Panel", node);
    // Lets the new components run their start step, which also hides the panel, before a test
    // sends its first toast.
    step();
    return *toast;
  }
  const std::string& text(ToastCanvasController& toast) { return toast.toastText->text; }
};

TEST_F(ToastCanvasControllerTest, ToastStaysTwoSecondsAfterItsFadeInAndIsIdleWhenTheCloseEnds) {
  ToastCanvasController& toast = makeToast();
  const TweeningCanvas& panel = *toast.tweeningCanvas;
  GameEvent::ToastPoped("Saved");
  EXPECT_EQ(text(toast), "Saved");
  EXPECT_TRUE(toast.isToasting());
  // The fade-in of 0.25 s and the hold of 2 s, less one frame.
  advance(2.25f - ui_test::kFrame);
  EXPECT_TRUE(shown(panel));
  EXPECT_FLOAT_EQ(panel.contentGroup->alpha, 1);
  EXPECT_TRUE(ui_test::takesInput(panel)) << "not closing yet";
  advance(0.75f);  // 2.98 s: the close has ended
  EXPECT_FALSE(shown(panel));
  EXPECT_FALSE(toast.isToasting());

  GameEvent::ToastPoped("Again");
  EXPECT_EQ(text(toast), "Again") << "idle again: the next toast is shown";
}

TEST_F(ToastCanvasControllerTest, OnlyTheFirstOfTwoToastsIsShown) {
  ToastCanvasController& toast = makeToast();
  GameEvent::ToastPoped("First");
  GameEvent::ToastPoped("Second");
  EXPECT_EQ(text(toast), "First");
  // At 2 s the hold still has about 0.25 s to go, since it began only after the fade-in.
  advance(2);
  GameEvent::ToastPoped("Third");
  EXPECT_EQ(text(toast), "First") << "dropped while closing is still ahead";
  // 3.1 s in all, past the 3 s that a toast takes; the dropped requests were not queued, so
  // nothing follows.
  advance(1.1f);
  EXPECT_FALSE(toast.isToasting());
}

TEST_F(ToastCanvasControllerTest, PausedGameFadesTheToastInButHoldsItOnScreen) {
  ToastCanvasController& toast = makeToast();
  world->time().timeScale = 0;
  GameEvent::ToastPoped("Paused");
  advance(0.25f);
  EXPECT_FLOAT_EQ(toast.tweeningCanvas->contentGroup->alpha, 1) << "the fade-in runs on real time";
  // Five times the hold, but the hold counts game time, which stands still at a time scale of 0.
  advance(10);
  EXPECT_TRUE(toast.isToasting());
  EXPECT_TRUE(shown(*toast.tweeningCanvas));
  world->time().timeScale = 1;
  // Covers the full 2 s hold and the 0.75 s close, 2.75 s together.
  advance(3);
  EXPECT_FALSE(toast.isToasting());
  EXPECT_FALSE(shown(*toast.tweeningCanvas));
}

TEST_F(ToastCanvasControllerTest, ToastWithoutAPanelStaysToastingAndDropsLaterRequests) {
  ToastCanvasController& toast = makeToast(false);
  GameEvent::ToastPoped("First");
  // Longer than a whole toast with a panel, so the state checked below is lasting and not just a
  // matter of timing.
  advance(5);
  GameEvent::ToastPoped("Second");
  EXPECT_TRUE(toast.isToasting());
  EXPECT_EQ(text(toast), "First");
}

TEST_F(ToastCanvasControllerTest, OneToastListensAndItSurvivesSceneLoads) {
  writeAsset("scenes/Next.json", R"({"nodes": [{"name": "NextRoot"}]})");
  ToastCanvasController& toast = makeToast();
  engine::Node* duplicate = world->createNode("Duplicate");
  auto* second = duplicate->addComponent<ToastCanvasController>();
  second->toastText = world->createNode("Text", duplicate)->addComponent<engine::Text>();
  // The second controller finds an instance already in place during its start and removes itself;
  // the first one stays the instance.
  step();
  EXPECT_EQ(ToastCanvasController::instance(), &toast);
  EXPECT_EQ(world->find("Duplicate"), nullptr) << "the duplicate destroyed its own node";

  ASSERT_TRUE(world->loadSceneNow("Next"));
  // Proves that the new scene is really in place, without which the survival checks below would
  // mean nothing.
  ASSERT_NE(world->find("NextRoot"), nullptr);
  EXPECT_EQ(ToastCanvasController::instance(), &toast);
  GameEvent::ToastPoped("After the load");
  EXPECT_EQ(text(toast), "After the load");
}

}  // namespace
