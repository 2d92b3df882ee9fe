#pragma once
// The spin wheel screen: eight prize sectors 45 degrees apart. A spin costs one ticket (Spin) or
// comes free from the template's video button (DoSpin); the weighted draw picks the sector, the
// wheel turns for 5.5 s (out-quart, real time) to -2002.5 - 45 x sector degrees, six turns and the
// sector's step past its resting angle 157.5 - 45 x sector, and the prize is granted and shown
// on the reward screen. The last sector offers the shop's first locked item while one exists and
// ultraRewardFromShopItems is set. Created per showing by the app manager; stays open for more
// spins until the player closes it.
//
// A table whose weights are all 0 refuses the spin (one error line, a toast) and keeps the ticket;
// sectors beyond the table show no prize and are never drawn.
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/ui/button.h"
#include "kelto/core/screen_interfaces.h"

namespace KeltoKit::Shop {
class Item;
}
namespace KeltoKit::UI {
class TweeningCanvas;
}

namespace KeltoKit::Rewards {

class SpinWheelController : public engine::Component, public UI::ISpinWheelScreen {
 public:
  engine::Ref<UI::TweeningCanvas> tweeningCanvas;
  engine::Ref<engine::Node> wheelRoot;           // turns about the view axis
  std::vector<engine::Ref<engine::Node>> items;  // sector 0 first; each holds a picture and a count
  engine::Ref<engine::Button> ButtonWithVideo;   // shown while the player has no ticket
  engine::Ref<engine::Button> ButtonWithTicket;  // shown while the player has one
  int ticketCurrencyIndex = 1;
  std::shared_ptr<const engine::AudioClip> spinWheelClip;

  static constexpr float kSectorDegrees = 45;
  static constexpr float kRestDegrees = 157.5f;      // sector 0 under the pointer
  static constexpr float kTurnEndDegrees = -2002.5f;  // kRestDegrees less six full turns
  static constexpr float kTurnSeconds = 5.5f;

  // The absolute angle a turn to `sector` ends at.
  static float TurnAngle(int sector) { return kTurnEndDegrees - kSectorDegrees * static_cast<float>(sector); }

  // Fills the wheel and opens the panel.
  void Open(std::function<void()> callback) override;
  // Spends one ticket and spins; its button shows only while the player has a ticket.
  void Spin();
  // Spins without cost.
  void DoSpin();
  void CloseSpinWheel();

  // The sector the running or last turn went to; -1 before the first.
  int lastSector() const { return lastSector_; }
  bool isTurning() const { return turning_; }

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(engine::Reflection<SpinWheelController>& r);

 private:
  void SetupWheel();
  void showSector(engine::Node& sector, std::shared_ptr<const engine::Sprite> sprite, const std::string& count);
  void UpdateSpinButton();
  void OnCurrencyUpdated(int amount, int index);
  // The drawn sector, or -1 after refusing the spin.
  int draw();
  void turnTo(int sector);
  void grant(int sector);
  void setButtonsInteractable(bool interactable);

  std::function<void()> callback;
  Shop::Item* ultraRewardItem = nullptr;  // belongs to the settings asset
  int lastSector_ = -1;
  bool turning_ = false;
  bool closing_ = false;
  bool refusalLogged_ = false;
  bool panelMissingLogged_ = false;
};

}  // namespace KeltoKit::Rewards
