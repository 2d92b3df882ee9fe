#pragma once
// Stored-setting keys, save-key formats and localization keys of the framework.
namespace KeltoKit::Manager {

struct Constants {
  static constexpr float NoAdsWithVideoDuration = 900.0f;  // seconds of ad-free play per remove-ads offer
  static constexpr const char* PREF_KEY_PLAY_TIMES = "PREF_KEY_PLAY_TIMES";

  static constexpr const char* SAVE_FORMAT_CATEGORY_UNLOCK_PROGRESS = "category-{0:d}";  // {0} category
  static constexpr const char* SAVE_FORMAT_LEVEL = "level-{0:d}-{1:d}";                 // {0} category, {1} level
  static constexpr const char* SAVE_FORMAT_CURRENCY = "currency-{0:d}";                  // {0} currency
  static constexpr const char* SAVE_FORMAT_SPECIAL_DAILY_REWARD = "special-daily-reward";
  static constexpr const char* SAVE_FORMAT_SPECIAL_SPIN_WHEEL = "special-spin-wheel";

  // {0} category number, {1} level number, both counted from 1.
  static constexpr const char* LOCALIZATION_KEY_LEVEL_LABEL = "LOCALIZATION_KEY_LEVEL_LABEL";
  // {0} level number counted from 1.
  static constexpr const char* LOCALIZATION_KEY_LEVEL_LABEL_WITHOUT_CATEGORY = "LOCALIZATION_KEY_LEVEL_LABEL_WITHOUT_CATEGORY";
  static constexpr const char* LOCALIZATION_KEY_ALREADY_NO_ADS = "LOCALIZATION_KEY_ALREADY_NO_ADS";
  static constexpr const char* LOCALIZATION_KEY_NO_VIDEO = "LOCALIZATION_KEY_NO_VIDEO";
  static constexpr const char* LOCALIZATION_KEY_VIDEO_NOT_FINISH = "LOCALIZATION_KEY_VIDEO_NOT_FINISH";
  static constexpr const char* LOCALIZATION_KEY_NOT_ENOUGH_COIN = "LOCALIZATION_KEY_NOT_ENOUGH_COIN";
  static constexpr const char* LOCALIZATION_KEY_ALL_ITEM_UNLOCKED = "LOCALIZATION_KEY_ALL_ITEM_UNLOCKED";
};

}  // namespace KeltoKit::Manager
