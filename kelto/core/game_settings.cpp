/*
 * Answers feature questions from the settings asset and registers its fields by name. Init turns
 * the `switchers` list into a lookup table, and until it has run IsSwitcherOn finds nothing and
 * answers false. IsFeatureOn sits on top: three features are judged by whether their tables have
 * content, the rest go to the lookup.
 */
#include "kelto/core/game_settings.h"

#include "engine/log.h"
#include "engine/reflection_json.h"

namespace KeltoKit::Manager {

void GameSettings::Init() {
  // Clearing first lets Init run again without reporting the entries of the previous run as
  // repeats.
  switcherDictionary.clear();
  for (const Switcher& switcher : switchers) {
    // emplace leaves an existing entry alone, so the first one wins. For the list DEBUG on, SPREAD
    // on, DEBUG off, SHOP on, the table ends with DEBUG and SPREAD on, and SHOP is not in it.
    if (!switcherDictionary.emplace(switcher.type, switcher).second) {
      // dump(): a type beyond the known names is written as its number, which get<std::string> refuses.
      engine::log::error("GameSettings: switch type " + engine::fieldToJson(switcher.type).dump() +
                         " is listed twice in switchers; later entries are ignored");
      return;
    }
  }
}

bool GameSettings::IsSwitcherOn(SwitcherType type) const {
  auto it = switcherDictionary.find(type);
  return it != switcherDictionary.end() && it->second.value;
}

bool GameSettings::IsFeatureOn(SwitcherType type) const {
  // A list entry for one of these three types has no effect here, although IsSwitcherOn still
  // returns its value.
  switch (type) {
    case SwitcherType::SHOP: return !shopItems.empty();
    case SwitcherType::DAILY_REWARD: return !dailyRewardSetting.rewardCurrencies.empty();
    case SwitcherType::SPIN_WHEEL: return !spinWheelSetting.rewardCurrencies.empty();
    default: return IsSwitcherOn(type);
  }
}

void GameSettings::Reflect(engine::Reflection<GameSettings>& r) {
  // The private switch table is not registered, since Init derives it from `switchers`.
  r.field("gameId", &GameSettings::gameId)
      .field("mainSceneName", &GameSettings::mainSceneName)
      .field("gameSceneName", &GameSettings::gameSceneName)
      .field("confirmUnlockLevelScreenTemplate", &GameSettings::confirmUnlockLevelScreenTemplate)
      .field("confirmRemoveAdsScreenTemplate", &GameSettings::confirmRemoveAdsScreenTemplate)
      .field("dailyRewardScreenTemplate", &GameSettings::dailyRewardScreenTemplate)
      .field("confirmSpinWheelScreenTemplate", &GameSettings::confirmSpinWheelScreenTemplate)
      .field("spinWheelScreenTemplate", &GameSettings::spinWheelScreenTemplate)
      .field("rewardScreenTemplate", &GameSettings::rewardScreenTemplate)
      .field("spreadViewScreenTemplate", &GameSettings::spreadViewScreenTemplate)
      .field("gameCategory", &GameSettings::gameCategory)
      .field("switchers", &GameSettings::switchers)
      .field("currencies", &GameSettings::currencies)
      .field("shopItems", &GameSettings::shopItems)
      .field("dailyRewardSetting", &GameSettings::dailyRewardSetting)
      .field("spinWheelSetting", &GameSettings::spinWheelSetting)
      .field("adsHostZhUrl", &GameSettings::adsHostZhUrl)
      .field("adsHostEnUrl", &GameSettings::adsHostEnUrl)
      .field("adsConfig", &GameSettings::adsConfig)
      .field("adsChannel", &GameSettings::adsChannel)
      .field("spreadHostZhUrl", &GameSettings::spreadHostZhUrl)
      .field("spreadHostEnUrl", &GameSettings::spreadHostEnUrl)
      .field("marketInfo", &GameSettings::marketInfo)
      .field("spreadConfig", &GameSettings::spreadConfig);
}

}  // namespace KeltoKit::Manager
