#pragma once
// The static event hub through which menus, game scenes, dialogs and the app manager talk
// without holding references to each other. Components add their listeners when enabled and
// remove them when disabled; raising an event without listeners does nothing.
#include <string>

#include "engine/event.h"

namespace KeltoKit::Manager {

struct GameEvent {
  static inline engine::Event<> GameStarted;
  static inline engine::Event<int> CategorySelected;           // category index
  static inline engine::Event<int> LevelSelected;              // level index
  static inline engine::Event<> LevelBegin;
  static inline engine::Event<> LevelComplete;
  static inline engine::Event<const std::string&> LevelFail;   // reason
  static inline engine::Event<> LevelPaused;
  static inline engine::Event<> LevelResumed;
  static inline engine::Event<int, int> CurrencyUpdated;       // balance (truncated), currency index
  static inline engine::Event<int> DailyRewardClaimed;         // calendar day index
  static inline engine::Event<int, int> CurrencyCollected;     // count, currency index
  static inline engine::Event<> awardClaimed;
  static inline engine::Event<> awardExClaimed;
  static inline engine::Event<> RestartLevel;
  static inline engine::Event<> ForwardLevel;
  static inline engine::Event<> NoAdsWithVideo;
  static inline engine::Event<> NoAdsWithIAP;
  static inline engine::Event<const std::string&, const std::string&> MessagePoped;  // title, text
  static inline engine::Event<const std::string&> ToastPoped;  // text, already localized
};

}  // namespace KeltoKit::Manager
