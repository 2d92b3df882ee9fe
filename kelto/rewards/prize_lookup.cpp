/*
 * Turns a currency index into the icon the settings hold for it, and answers null when the index
 * is out of range or no currency list can be reached.
 */
#include "kelto/rewards/prize_lookup.h"

#include "kelto/core/kelto_manager.h"

namespace KeltoKit::Rewards {

std::shared_ptr<const engine::Sprite> CurrencyIcon(int index) {
  Manager::KeltoManager* manager = Manager::KeltoManager::instance();
  const auto* currencies = manager ? manager->currencies() : nullptr;
  // A missing list is passed over without an error line.
  if (!currencies) return nullptr;
  if (index < 0 || index >= static_cast<int>(currencies->size())) {
    engine::log::error("There is no currency " + std::to_string(index) + " in the settings; its prize shows no icon");
    return nullptr;
  }
  return (*currencies)[static_cast<std::size_t>(index)].icon;
}

}  // namespace KeltoKit::Rewards
