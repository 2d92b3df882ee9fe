#pragma once
// The dialogs and screens the app manager opens, as test doubles: each keeps its call-back until
// the test answers or closes it the way the player would.
#include <functional>

#include "engine/component.h"
#include "engine/object.h"
#include "kelto/core/screen_interfaces.h"

namespace testing_support {

class WaitingConfirmDialog : public engine::Component, public KeltoKit::UI::IConfirmDialog {
 public:
  static inline engine::Ref<WaitingConfirmDialog> last;  // the one opened last
  static inline int opened = 0;                          // Setup calls; the test sets it back

  void Setup(std::function<void(bool)> callback) override;
  // Answers once, then closes like the real dialog.
  void answer(bool confirmed);
  // answer() on the dialog opened last; fails the test when it is gone.
  static void answerLast(bool confirmed);

 private:
  std::function<void(bool)> answer_;
};

// A daily reward or spin wheel screen.
template <class Screen>
class WaitingScreen : public engine::Component, public Screen {
 public:
  static inline engine::Ref<WaitingScreen> last;  // the one opened last

  void Open(std::function<void()> callback) override {
    done_ = std::move(callback);
    last = this;
  }
  // Calls back once, tells the manager it was dismissed and closes.
  void close();

 private:
  std::function<void()> done_;
};

using WaitingDailyReward = WaitingScreen<KeltoKit::UI::IDailyRewardScreen>;
using WaitingSpinWheel = WaitingScreen<KeltoKit::UI::ISpinWheelScreen>;

extern template class WaitingScreen<KeltoKit::UI::IDailyRewardScreen>;
extern template class WaitingScreen<KeltoKit::UI::ISpinWheelScreen>;

}  // namespace testing_support
