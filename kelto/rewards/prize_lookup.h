#pragma once
// Reading the reward tables of the settings, which are designer data and may be shorter than the
// calendar or the wheel that shows them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"
#include "engine/sprite.h"

namespace KeltoKit::Rewards {

// Entry `index` of the rewardCurrencies of `tableName`; nullptr, with an error line, when the
// table has no such entry.
template <class Prize>
const Prize* PrizeOf(const std::vector<Prize>& table, int index, std::string_view tableName) {
  if (index >= 0 && index < static_cast<int>(table.size())) return &table[static_cast<std::size_t>(index)];
  engine::log::error(std::string(tableName) + ".rewardCurrencies has " + std::to_string(table.size()) +
                     " entries; place " + std::to_string(index) + " shows no prize");
  return nullptr;
}

// The settings' icon of currency `index`; none, with an error line, for an unknown currency.
std::shared_ptr<const engine::Sprite> CurrencyIcon(int index);

}  // namespace KeltoKit::Rewards
