#pragma once
// What the app manager asks of the dialogs and screens it creates from the settings'
// templates. The screen components of kelto/ui implement these and the manager finds them on
// the copy; declared here, beside the manager, so that the manager needs nothing from ui.
#include <functional>
#include <memory>

#include "engine/sprite.h"

namespace KeltoKit::UI {

// A yes/no dialog: answers the callback once with the player's choice.
class IConfirmDialog {
 public:
  virtual ~IConfirmDialog() = default;
  virtual void Setup(std::function<void(bool confirmed)> callback) = 0;
};

class IDailyRewardScreen {
 public:
  virtual ~IDailyRewardScreen() = default;
  virtual void Open(std::function<void()> callback) = 0;
};

class ISpinWheelScreen {
 public:
  virtual ~ISpinWheelScreen() = default;
  virtual void Open(std::function<void()> callback) = 0;
};

class IRewardScreen {
 public:
  virtual ~IRewardScreen() = default;
  virtual void ShowReward(std::shared_ptr<const engine::Sprite> awardIcon, int awardCount,
                          std::shared_ptr<const engine::Sprite> previewIcon, std::function<void()> callback) = 0;
  virtual void ShowReward(int currencyIndex, int count, std::function<void()> callback) = 0;
};

}  // namespace KeltoKit::UI
