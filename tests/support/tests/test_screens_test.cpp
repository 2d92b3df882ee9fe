// The waiting screens: each calls back once, when the test answers or closes it, and then closes
// as the real one does; a closed screen tells its parents it was dismissed.
#include "support/test_screens.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/reflection.h"
#include "engine/world.h"

namespace testing_support {
namespace {

// Counts the "ScreenDismissed" messages that reach it.
class DismissCounter : public engine::Component {
 public:
  int dismissed = 0;
  void ScreenDismissed(engine::Ref<engine::Object>) { ++dismissed; }
  static void Reflect(engine::Reflection<DismissCounter>& r) {
    r.operation("ScreenDismissed", &DismissCounter::ScreenDismissed);
  }
};

class WaitingScreens : public ::testing::Test {
 protected:
  // Registered before a test makes its nodes; the counter's Reflect ties the message name to the
  // method that counts.
  WaitingScreens() { engine::registerComponent<DismissCounter>("DismissCounter"); }
  engine::World world;
};

TEST_F(WaitingScreens, ADialogAnswersOnceAndCloses) {
  // The counter is static and goes on from test to test, so the check compares it with its value
  // before Setup.
  const int openedBefore = WaitingConfirmDialog::opened;
  auto* dialog = world.createNode("Confirm")->addComponent<WaitingConfirmDialog>();
  std::vector<bool> answers;
  dialog->Setup([&answers](bool confirmed) { answers.push_back(confirmed); });
  EXPECT_EQ(WaitingConfirmDialog::opened, openedBefore + 1);
  EXPECT_EQ(WaitingConfirmDialog::last.get(), dialog);
  // A Ref turns empty once its node is gone, which the plain `dialog` pointer could not show.
  engine::Ref<engine::Node> node = &dialog->node();
  WaitingConfirmDialog::answerLast(false);
  // The opposite answer makes a second call visible: the list would be {false, true}. The dialog
  // can still be reached here because its node stays until the world steps.
  dialog->answer(true);
  world.step(0.1f);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_FALSE(node);
  EXPECT_FALSE(WaitingConfirmDialog::last);
}

TEST_F(WaitingScreens, AnsweringWithNoDialogOpenFailsTheTest) {
  // Opening and answering a dialog first leaves `last` referring to a destroyed one, rather than
  // testing a reference that was never set.
  world.createNode("Confirm")->addComponent<WaitingConfirmDialog>()->Setup([](bool) {});
  WaitingConfirmDialog::answerLast(true);
  world.step(0.1f);
  // GoogleTest runs this statement in a static function, where locals and fixture members cannot
  // be used; answerLast() is static and needs neither.
  EXPECT_FATAL_FAILURE(WaitingConfirmDialog::answerLast(true), "no confirmation dialog is open");
}

TEST_F(WaitingScreens, AScreenCallsBackOnceAndTellsItsParentsItWasDismissed) {
  // The counter sits on the parent, so it counts a message only if it travels up from the screen's
  // node.
  engine::Node* canvas = world.createNode("Canvas");
  auto* counter = canvas->addComponent<DismissCounter>();
  auto* screen = world.createNode("Daily", canvas)->addComponent<WaitingDailyReward>();
  int done = 0;
  screen->Open([&done] { ++done; });
  EXPECT_EQ(WaitingDailyReward::last.get(), screen);
  screen->close();
  // The step completes the destruction; the child count and `last` are checked after it.
  world.step(0.1f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(counter->dismissed, 1);
  EXPECT_EQ(canvas->childCount(), 0u);
  EXPECT_FALSE(WaitingDailyReward::last);
}

}  // namespace
}  // namespace testing_support
