/*
 * Runs a prize wheel from opening to closing. Open fills the sectors from the settings, a spin
 * draws its sector before anything is paid or moves, turnTo plays the turn, and grant hands out
 * the prize when the tween completes. The flags turning_ and closing_ keep spins and closing from
 * overlapping. ultraRewardItem links SetupWheel, which picks the shop item, with grant, which
 * unlocks it. Ticket changes arrive as currency events while the component is enabled and swap the
 * two spin buttons.
 */
#include "kelto/rewards/spin_wheel_controller.h"

#include <string>
#include <utility>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "kelto/audio/audio_player.h"
#include "kelto/core/kelto_manager.h"
#include "kelto/events/game_event.h"
#include "kelto/rewards/prize_lookup.h"
#include "kelto/rewards/weighted_draw.h"
#include "kelto/save/game_save_manager.h"
#include "kelto/shop/shop_manager.h"
#include "kelto/ui/menu_support.h"
#include "kelto/ui/tweening_canvas.h"

namespace KeltoKit::Rewards {
namespace {

using Manager::GameEvent;
using Manager::KeltoManager;

constexpr const char* kNoPrizeToDrawKey = "LOCALIZATION_KEY_SPIN_WHEEL_EMPTY";

const Manager::SpinWheel* wheelSettings() {
  KeltoManager* manager = KeltoManager::instance();
  return manager && manager->gameSettings ? &manager->gameSettings->spinWheelSetting : nullptr;
}

}  // namespace

void SpinWheelController::Reflect(engine::Reflection<SpinWheelController>& r) {
  r.field("tweeningCanvas", &SpinWheelController::tweeningCanvas)
      .field("wheelRoot", &SpinWheelController::wheelRoot)
      .field("items", &SpinWheelController::items)
      .field("ButtonWithVideo", &SpinWheelController::ButtonWithVideo)
      .field("ButtonWithTicket", &SpinWheelController::ButtonWithTicket)
      .field("ticketCurrencyIndex", &SpinWheelController::ticketCurrencyIndex)
      .field("spinWheelClip", &SpinWheelController::spinWheelClip)
      .operation("Spin", &SpinWheelController::Spin)
      .operation("DoSpin", &SpinWheelController::DoSpin)
      .operation("CloseSpinWheel", &SpinWheelController::CloseSpinWheel);
}

void SpinWheelController::OnEnable() {
  // Read the balance once here, since changes made while the component was disabled did not reach
  // OnCurrencyUpdated.
  UpdateSpinButton();
  GameEvent::CurrencyUpdated.add(this, &SpinWheelController::OnCurrencyUpdated);
}

void SpinWheelController::OnDisable() {
  GameEvent::CurrencyUpdated.remove(this, &SpinWheelController::OnCurrencyUpdated);
}

void SpinWheelController::Open(std::function<void()> onClosed) {
  callback = std::move(onClosed);
  SetupWheel();
  if (UI::TweeningCanvas* panel = tweeningCanvas.get()) panel->Open(nullptr);
}

void SpinWheelController::SetupWheel() {
  const Manager::SpinWheel* settings = wheelSettings();
  if (!settings) return;
  // Forget the item of the previous filling first; if no locked item is left, the last sector then
  // falls back to its currency prize and grant sees null.
  ultraRewardItem = nullptr;
  for (std::size_t i = 0; i < items.size(); ++i) {
    engine::Node* sector = items[i].get();
    if (!sector) continue;
    const bool lastSector = i + 1 == items.size();
    Shop::ShopManager* shop = Shop::ShopManager::instance();
    if (lastSector && settings->ultraRewardFromShopItems && shop) {
      ultraRewardItem = shop->FindFirstLockedItem();
      if (ultraRewardItem) {
        showSector(*sector, ultraRewardItem->sprite, "1");
        continue;
      }
    }
    const auto* prize = PrizeOf(settings->rewardCurrencies, static_cast<int>(i), "spinWheelSetting");
    if (!prize) {
      if (auto* picture = sector->getComponentInChildren<engine::Image>(true)) picture->node().setActive(false);
      if (auto* count = sector->getComponentInChildren<engine::Text>(true)) count->text.clear();
      continue;
    }
    showSector(*sector, CurrencyIcon(prize->currencyIndex), std::to_string(prize->count));
  }
}

void SpinWheelController::showSector(engine::Node& sector, std::shared_ptr<const engine::Sprite> sprite,
                                     const std::string& count) {
  if (auto* picture = sector.getComponentInChildren<engine::Image>(true)) {
    // Lift the hiding that SetupWheel applies to a sector without a prize.
    picture->node().setActive(true);
    picture->sprite = std::move(sprite);
  }
  if (auto* label = sector.getComponentInChildren<engine::Text>(true)) label->text = count;
}

// The two buttons are set to opposite states; with no manager the balance counts as none and the
// video button is the one shown.
void SpinWheelController::UpdateSpinButton() {
  KeltoManager* manager = KeltoManager::instance();
  const bool hasTicket = manager && manager->GetCurrency(ticketCurrencyIndex) > 0;
  if (engine::Button* video = ButtonWithVideo.get()) video->node().setActive(!hasTicket);
  if (engine::Button* ticket = ButtonWithTicket.get()) ticket->node().setActive(hasTicket);
}

void SpinWheelController::OnCurrencyUpdated(int /*amount*/, int index) {
  if (index == ticketCurrencyIndex) UpdateSpinButton();
}

void SpinWheelController::Spin() {
  UI::PlayButtonSound();
  if (turning_ || closing_) return;
  const int sector = draw();
  if (sector < 0) return;  // the ticket stays with the player
  if (KeltoManager* manager = KeltoManager::instance()) manager->UpdateCurrency(-1, ticketCurrencyIndex);
  turnTo(sector);
}

// Draws and turns like Spin but leaves the tickets alone; a refused draw needs no handling here,
// as draw has already reported it.
void SpinWheelController::DoSpin() {
  if (turning_ || closing_) return;
  const int sector = draw();
  if (sector >= 0) turnTo(sector);
}

// The draw is bounded by the shorter of table and wheel, so its result indexes both items and
// rewardCurrencies. With weights 0, 3, 1 the random number runs from 0 to 3: 2 picks sector 1 and
// 3 picks sector 2. A refusal logs once per screen, but the toast is raised on each try if
// something listens.
int SpinWheelController::draw() {
  const Manager::SpinWheel* settings = wheelSettings();
  const int sector = settings ? FindItemByWeight(settings->rewardCurrencies, items.size(), engine::Random::shared()) : -1;
  if (sector >= 0) return sector;
  if (!refusalLogged_) {
    engine::log::error(describe() + ": no sector of spinWheelSetting.rewardCurrencies has a weight above 0; "
                       "the wheel does not turn");
    refusalLogged_ = true;
  }
  if (GameEvent::ToastPoped.hasListeners() && KeltoManager::localizationManager())
    GameEvent::ToastPoped(UI::Localize(kNoPrizeToDrawKey));
  return -1;
}

void SpinWheelController::turnTo(int sector) {
  if (Audio::AudioPlayer* player = Audio::AudioPlayer::instance(); player && spinWheelClip)
    player->PlaySFX(spinWheelClip, 1.0f, false);
  lastSector_ = sector;
  engine::Node* wheel = wheelRoot.get();
  if (!wheel) {
    engine::log::error(describe() + ": wheelRoot is not set; the prize is granted without a turn");
    grant(sector);
    return;
  }
  turning_ = true;
  setButtonsInteractable(false);
  // Each turn starts from the same angle because TurnAngle is absolute: sector 3 ends at -2002.5 -
  // 135 = -2137.5, which is 2295 degrees from 157.5. Starting where the last turn stopped would
  // make the distance depend on the previous sector.
  wheel->transform().setLocalEulerAngles({0, 0, kRestDegrees});
  engine::Ref<SpinWheelController> self(this);
  engine::TweenManager::shared()
      .rotateZ(*wheel, TurnAngle(sector), kTurnSeconds)
      .setEase(engine::Ease::OutQuart)
      .setUpdate(true)
      .onComplete([self, sector] {
        // The reference is tested first, so a completion after the screen is gone touches no
        // member.
        if (!self) return;
        self->turning_ = false;
        self->grant(sector);
        self->setButtonsInteractable(true);
      });
}

// With eight items sector 7 is the last, since 7 + 1 == 8. When that sector offers a shop item,
// the item replaces the currency entry at that place, whose weight still decided the odds.
void SpinWheelController::grant(int sector) {
  KeltoManager* manager = KeltoManager::instance();
  const Manager::SpinWheel* settings = wheelSettings();
  if (!manager || !settings) return;
  const bool lastSector = sector + 1 == static_cast<int>(items.size());
  if (lastSector && settings->ultraRewardFromShopItems && ultraRewardItem) {
    ultraRewardItem->SetEnable(true, false);
    // Saved before the reward screen opens, so the unlock does not wait for the player to close
    // it.
    if (GameSave::GameSaveManager* save = KeltoManager::gameSaveManager()) save->SaveData();
    engine::Ref<SpinWheelController> self(this);
    manager->ShowRewardScreen(ultraRewardItem->sprite, 1, [self] {
      if (self) self->SetupWheel();  // the last sector offers the next locked item
    });
    return;
  }
  const auto& prize = settings->rewardCurrencies[static_cast<std::size_t>(sector)];  // drawn from the table
  manager->ShowRewardScreen(prize.currencyIndex, prize.count, nullptr);
  manager->UpdateCurrency(prize.count, prize.currencyIndex);
}

void SpinWheelController::setButtonsInteractable(bool interactable) {
  if (engine::Button* video = ButtonWithVideo.get()) video->interactable = interactable;
  if (engine::Button* ticket = ButtonWithTicket.get()) ticket->interactable = interactable;
}

void SpinWheelController::CloseSpinWheel() {
  UI::PlayButtonSound();
  UI::TweeningCanvas* panel = tweeningCanvas.get();
  if (!panel) {
    if (!panelMissingLogged_) engine::log::error(describe() + ": tweeningCanvas is not set; the screen cannot close");
    panelMissingLogged_ = true;
    return;
  }
  // Closing would end the turn with the wheel and lose the prize the ticket paid for.
  if (closing_ || turning_) return;
  // Not cleared again: the screen is destroyed once the panel has closed, and until then further
  // spins and closes are ignored.
  closing_ = true;
  engine::Ref<SpinWheelController> self(this);
  panel->Close([self] {
    if (!self) return;
    if (self->callback) self->callback();
    self->node().sendMessageUpwards("ScreenDismissed", engine::Value(engine::Ref<engine::Object>(self.get())));
    // Destruction comes last, as the callback and the message above still need this object and its
    // node.
    self->world()->destroy(&self->node());
  });
}

}  // namespace KeltoKit::Rewards
