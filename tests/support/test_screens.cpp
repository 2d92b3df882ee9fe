/*
 * Runs the call-backs that the waiting dialogs and screens hold, then destroys their nodes. Each
 * call-back is taken out of its field before it runs, so a second answer or close finds nothing to
 * call, even when it comes from inside the call-back.
 */
#include "support/test_screens.h"

#include <gtest/gtest.h>

#include <utility>

#include "engine/node.h"
#include "engine/value.h"
#include "engine/world.h"

namespace testing_support {

void WaitingConfirmDialog::Setup(std::function<void(bool)> callback) {
  answer_ = std::move(callback);
  last = this;
  ++opened;
}

void WaitingConfirmDialog::answer(bool confirmed) {
  if (auto callback = std::exchange(answer_, nullptr)) callback(confirmed);
  world()->destroy(&node());
}

void WaitingConfirmDialog::answerLast(bool confirmed) {
  ASSERT_TRUE(last) << "no confirmation dialog is open";
  last->answer(confirmed);
}

template <class Screen>
void WaitingScreen<Screen>::close() {
  if (auto callback = std::exchange(done_, nullptr)) callback();
  // Sent before the destroy, while the node still has its parents above it.
  this->node().sendMessageUpwards("ScreenDismissed", engine::Value(engine::Ref<engine::Object>(this)));
  this->world()->destroy(&this->node());
}

// close() is defined in this file, so each screen type that tests use needs its instantiation
// here.
template class WaitingScreen<KeltoKit::UI::IDailyRewardScreen>;
template class WaitingScreen<KeltoKit::UI::ISpinWheelScreen>;

}  // namespace testing_support
