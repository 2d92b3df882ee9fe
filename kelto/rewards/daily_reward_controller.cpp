/*
 * Shows the daily reward calendar, grants today's prize and closes its own screen. Open stores the
 * caller's callback and fills the cells from the settings and the save's claim log; that pass also
 * sets currentIndex and ultraRewardItem, which a claim works from. A claim closes the panel first,
 * and only when that has finished is the prize recorded and granted and the callback handed on to
 * the reward screen. Closing without a claim runs the callback directly.
 */
#include "kelto/rewards/daily_reward_controller.h"

#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "engine/log.h"
#include "engine/world.h"
#include "kelto/core/kelto_manager.h"
#include "kelto/events/game_event.h"
#include "kelto/rewards/prize_lookup.h"
#include "kelto/save/game_save_manager.h"
#include "kelto/shop/shop_manager.h"
#include "kelto/ui/menu_support.h"
#include "kelto/ui/tweening_canvas.h"

namespace KeltoKit::Rewards {
namespace {

using Manager::GameEvent;
using Manager::KeltoManager;

constexpr float kButtonFadeDelay = 1.5f;  // seconds, game time
constexpr float kButtonFadeSeconds = 1;
constexpr float kPulseScale = 1.05f;
constexpr float kPulseSeconds = 0.5f;  // each way, real time

// Null without a manager or its settings; the cells are then set up empty and no day has a prize.
const Manager::DailyReward* dailySettings() {
  KeltoManager* manager = KeltoManager::instance();
  return manager && manager->gameSettings ? &manager->gameSettings->dailyRewardSetting : nullptr;
}

// The player log of the save, or an empty one (nothing claimed) without a save manager.
const GameSave::PlayerLog& playerLog() {
  // Static, so the reference returned stays valid after the call.
  static const GameSave::PlayerLog none;
  GameSave::GameSaveManager* save = KeltoManager::gameSaveManager();
  return save ? save->GetPlayerLog() : none;
}

}  // namespace

void DailyRewardController::Reflect(engine::Reflection<DailyRewardController>& r) {
  r.field("itemControllers", &DailyRewardController::itemControllers)
      .field("tweeningCanvas", &DailyRewardController::tweeningCanvas)
      .field("buttonsClaim", &DailyRewardController::buttonsClaim)
      .field("buttonExBackground", &DailyRewardController::buttonExBackground)
      .field("labelClaimed", &DailyRewardController::labelClaimed)
      .field("buttonNormal", &DailyRewardController::buttonNormal)
      .operation("ClaimNormal", &DailyRewardController::ClaimNormal)
      .operation("ClaimEx", &DailyRewardController::ClaimEx)
      .operation("CloseDailyReward", &DailyRewardController::CloseDailyReward);
}

// The cells are filled before the panel opens, so it appears with today's state.
void DailyRewardController::Open(std::function<void()> onFinished) {
  callback = std::move(onFinished);
  fillCalendar();
  if (UI::TweeningCanvas* panel = tweeningCanvas.get()) panel->Open(nullptr);
}

void DailyRewardController::fillCalendar() {
  const GameSave::PlayerLog& log = playerLog();
  // With 3 claims in a longer calendar and none today, day is 3: cells 0 to 2 are claimed and cell
  // 3 glows. If the third claim was today, day is 2: cells 0 to 2 are claimed and none glows.
  const bool claimedToday = log.hasClaimed();
  // The remainder keeps the dividend's sign: a claimed day with no claims counted marks nothing.
  const int day = claimedToday ? (log.claimTimes - 1) % kCalendarDays : log.claimTimes % kCalendarDays;
  // Both are set anew while the cells are filled, and showButtons reads them afterwards. An index
  // of -1 means no day can be claimed, which also holds when today's cell is unset.
  currentIndex = -1;
  ultraRewardItem = nullptr;
  for (std::size_t i = 0; i < itemControllers.size(); ++i) {
    DailyRewardItemController* cell = itemControllers[i].get();
    if (!cell) continue;
    const int index = static_cast<int>(i);
    const bool glow = !claimedToday && index == day;
    const bool claimed = claimedToday ? index <= day : index < day;
    if (glow) currentIndex = index;
    fillCell(*cell, index, claimedToday, glow, claimed);
  }
  showButtons(claimedToday);
}

void DailyRewardController::fillCell(DailyRewardItemController& cell, int day, bool claimedToday, bool glow,
                                     bool claimed) {
  const Manager::DailyReward* settings = dailySettings();
  // The last day follows from the number of cells set on the screen, not from kCalendarDays.
  const bool lastDay = day + 1 == static_cast<int>(itemControllers.size());
  // When no shop item can be shown, the last day goes on to the currency prize below.
  if (settings && lastDay && settings->ultraRewardFromShopItems &&
      showWonItem(cell, claimedToday, glow, claimed))
    return;
  const Manager::RewardCurrency* prize = settings ? PrizeOf(settings->rewardCurrencies, day, "dailyRewardSetting") : nullptr;
  if (!prize) {
    cell.SetupEmpty(glow, claimed);
    return;
  }
  cell.Setup(CurrencyIcon(prize->currencyIndex), prize->count, glow, claimed);
}

// Answers true when the cell has been set up with a shop item, and false when the caller has to
// show the currency prize. On a day not yet won it also picks the item that grant will hand out.
bool DailyRewardController::showWonItem(DailyRewardItemController& cell, bool claimedToday, bool glow, bool claimed) {
  Shop::ShopManager* shop = Shop::ShopManager::instance();
  if (!shop) return false;  // the last day gives its currency prize
  const GameSave::PlayerLog& log = playerLog();
  const int cells = static_cast<int>(itemControllers.size());
  // With 7 cells, a 14th claim made today gives 14 % 7 = 0: the last day was won today, so the
  // cell shows the item won rather than the next locked one.
  const bool wonToday = claimedToday && log.claimTimes % cells == 0;
  if (!wonToday) {
    ultraRewardItem = shop->FindFirstLockedItem();
    if (!ultraRewardItem) return false;
    cell.Setup(ultraRewardItem->sprite, 1, glow, claimed);
    return true;
  }
  const auto& histories = log.ultraRewardClaimHistories;
  // One history entry per finished calendar is expected: 14 claims over 7 cells need 2. Any other
  // count means some last day gave currency, so the newest entry cannot be taken as today's.
  if (histories.empty() || static_cast<int>(histories.size()) != log.claimTimes / cells) return false;
  std::shared_ptr<const engine::Sprite> sprite;
  if (const Shop::ItemCategory* category = shop->GetCategoryByName(histories.back().shopCategoryName)) {
    for (const auto& item : category->items)
      if (item->id == histories.back().shopItemId) sprite = item->sprite;
  }
  // If the category or the item is not found, the sprite is empty but the cell is still marked as
  // claimed.
  cell.Setup(std::move(sprite), 1, glow, claimed);
  return true;
}

// Guards the claim: grant indexes the prize table without a check of its own, so the two must
// agree on which days have a prize. The -1 of an unset day is refused by the range test.
bool DailyRewardController::hasPrize(int day) const {
  const Manager::DailyReward* settings = dailySettings();
  if (!settings) return false;
  const bool lastDay = day + 1 == static_cast<int>(itemControllers.size());
  if (lastDay && settings->ultraRewardFromShopItems && ultraRewardItem) return true;
  return day >= 0 && day < static_cast<int>(settings->rewardCurrencies.size());
}

void DailyRewardController::showButtons(bool claimedToday) {
  // A day beyond the prize table has nothing to claim (the cell said so in the log).
  const bool claimable = !claimedToday && hasPrize(currentIndex);
  if (buttonsClaim) buttonsClaim->setActive(claimable);
  if (labelClaimed) labelClaimed->setActive(claimedToday);
  if (!claimable) return;
  if (engine::CanvasGroup* normal = buttonNormal.get()) {
    normal->alpha = 0;
    engine::Ref<engine::CanvasGroup> group(normal);
    // The tween holds a reference that is tested at each step, because the button can go before
    // the fade ends. The button takes clicks only once it is fully visible.
    engine::TweenManager::shared()
        .to([group] { return group ? group->alpha : 1.0f; },
            [group](float alpha) {
              if (group) group->alpha = alpha;
            },
            1.0f, kButtonFadeSeconds)
        .setDelay(kButtonFadeDelay)
        .setTarget(engine::Ref<engine::Object>(normal))
        .onComplete([group] {
          if (group) group->interactable = true;
        });
  }
  if (engine::Node* background = buttonExBackground.get()) {
    background->transform().localScale = glm::vec3(1);
    // The pulse repeats without end, so its handle is kept for OnDisable to stop it.
    buttonExTween = engine::TweenManager::shared()
                        .scaleTo(*background, glm::vec3(kPulseScale), kPulseSeconds)
                        .setLoops(-1, engine::LoopType::Yoyo)
                        .setUpdate(true)
                        .handle();
  }
}

void DailyRewardController::ClaimNormal() {
  UI::PlayButtonSound();
  Claim(1);
}

void DailyRewardController::ClaimEx() { Claim(2); }

void DailyRewardController::CloseDailyReward() {
  UI::PlayButtonSound();
  CloseSelf([this] {
    if (callback) callback();
  });
}

// Nothing is granted yet: the grant waits in the closing callback. Testing closing_ first makes a
// second click during the closing a silent no-op instead of a second claim.
void DailyRewardController::Claim(int rate) {
  if (closing_) return;
  if (!hasPrize(currentIndex)) {
    engine::log::error(describe() + ": today's day " + std::to_string(currentIndex) +
                       " has no prize to claim; nothing is granted");
    return;
  }
  // The day is copied into the callback for the event, which is sent after the grant.
  CloseSelf([this, rate, day = currentIndex] {
    grant(rate);
    GameEvent::DailyRewardClaimed(day);
  });
}

// Runs as the screen goes: what it needs of the screen is copied first.
void DailyRewardController::grant(int rate) {
  KeltoManager* manager = KeltoManager::instance();
  if (!manager) return;
  GameSave::GameSaveManager* save = KeltoManager::gameSaveManager();
  std::function<void()> done = callback;
  const bool lastDay = currentIndex + 1 == static_cast<int>(itemControllers.size());
  const Manager::DailyReward* settings = dailySettings();
  // The shop item is given once whatever the rate; only currency is multiplied below, so a count
  // of 50 at rate 2 pays 100.
  if (lastDay && settings->ultraRewardFromShopItems && ultraRewardItem) {
    Shop::Item& item = *ultraRewardItem;
    item.SetEnable(true, false);
    if (save) {
      save->GetPlayerLog().ClaimUltraRewardFromShop(item.category(), item.id);
      save->SaveData();  // no currency changed, so no frame-end write would take it
    }
    manager->ShowRewardScreen(item.sprite, 1, std::move(done));
    return;
  }
  const Manager::RewardCurrency& prize = settings->rewardCurrencies[static_cast<std::size_t>(currentIndex)];
  const int amount = prize.count * rate;
  if (save) save->GetPlayerLog().Claim();  // before the currency, so the frame-end write holds both
  manager->UpdateCurrency(amount, prize.currencyIndex);
  manager->ShowRewardScreen(prize.currencyIndex, amount, std::move(done));
}

// Closes the panel, then tells the parents, destroys the node and runs `done`, in that order. The
// first call wins: closing_ is not reset here, so a later call returns and its `done` never runs.
void DailyRewardController::CloseSelf(std::function<void()> done) {
  UI::TweeningCanvas* panel = tweeningCanvas.get();
  if (!panel) {
    if (!panelMissingLogged_)
      engine::log::error(describe() + ": tweeningCanvas is not set; the screen cannot close, claim or call back");
    panelMissingLogged_ = true;
    return;
  }
  if (closing_) return;
  closing_ = true;
  engine::Ref<DailyRewardController> self(this);
  panel->Close([self, done = std::move(done)] {
    // If the screen went away during the closing, nothing more happens and `done` is skipped.
    if (!self) return;
    self->node().sendMessageUpwards("ScreenDismissed", engine::Value(engine::Ref<engine::Object>(self.get())));
    self->world()->destroy(&self->node());
    if (done) done();
  });
}

void DailyRewardController::OnDisable() { buttonExTween.kill(); }

}  // namespace KeltoKit::Rewards
