#pragma once
// The daily reward and spin wheel screens opened through the app manager (ui/ui_world.h), from
// small templates: a calendar of seven cells with picture, count, glow and mark; a wheel of eight
// sectors with picture and count; both on a panel of default timing (closed 0.75 s after the
// call). The shop, when asked for, is one category "paints" of three plain items "gold", "silver"
// and "bronze", owned only when granted. Today is 2026-12-25.
#include <string>
#include <vector>

#include "kelto/rewards/daily_reward_controller.h"
#include "kelto/rewards/spin_wheel_controller.h"
#include "kelto/save/game_save.h"
#include "kelto/ui/reward_screen_controller.h"
#include "kelto/ui/ui_world.h"

namespace rewards_test {

inline constexpr const char* kToday = "2026-12-25";
inline constexpr float kPanelClosed = 0.8f;  // seconds: a default panel has closed
inline constexpr float kTurnOver = 5.6f;     // seconds: a turn of the wheel has ended

struct RewardsSetup {
  std::string dailyTable;  // JSON array of {currencyIndex, count}
  std::string wheelTable;  // JSON array of {currencyIndex, count, weight}
  bool ultraReward = false;
  bool shop = false;
};

class RewardsWorld : public ui_test::UiWorld {
 protected:
  RewardsWorld() { KeltoKit::GameSave::PlayerLog::setTodayOverride(kToday); }
  ~RewardsWorld() override { KeltoKit::GameSave::PlayerLog::setTodayOverride(std::nullopt); }

  void bootRewards(const RewardsSetup& setup);

  // The save's player log, as if `claims` were made and the last one today (or long ago).
  void setClaims(int claims, bool lastToday);
  KeltoKit::GameSave::PlayerLog& playerLog();

  KeltoKit::Rewards::DailyRewardController* daily();
  KeltoKit::Rewards::SpinWheelController* wheel();
  KeltoKit::UI::RewardScreenController* rewardScreen();
  // The shop item `id` of "paints".
  KeltoKit::Shop::Item& item(const std::string& id);

  KeltoKit::Rewards::DailyRewardItemController& cell(int day);
  // Cell `day` of the calendar: its picture's path ("" for none or hidden), count text, glow and mark.
  std::string cellPicture(int day);
  std::string cellCount(int day);
  bool cellGlows(int day);
  bool cellMarked(int day);
  std::string sectorPicture(int sector);
  std::string sectorCount(int sector);
};

}  // namespace rewards_test
