/*
 * Picks one candidate at random in proportion to its weight, by summing the weights, drawing a
 * number below the sum and walking to where it falls. The sum and the walk must skip the same
 * candidates, or a draw could land past the last one.
 */
#include "kelto/bridge/ads_weighted_choice.h"

#include <climits>

#include "engine/log.h"
#include "engine/random.h"

namespace KeltoKit::Bridge {

std::int64_t EligibleWeight(std::span<const AdsIds* const> candidates) {
  std::int64_t total = 0;
  for (const AdsIds* candidate : candidates)
    if (!candidate->adsIds.empty()) total += candidate->weight;
  return total;
}

int ChooseByWeight(std::span<const AdsIds* const> candidates, std::int64_t r) {
  std::int64_t running = 0;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (candidates[i]->adsIds.empty()) continue;
    running += candidates[i]->weight;
    // With weights 2, 0 and 3, draws 0 and 1 pick the first and 2 to 4 the third. The strict
    // comparison keeps a zero weight from being picked.
    if (r < running) return static_cast<int>(i);
  }
  return -1;
}

int GetAdsByWeight(std::span<const AdsIds* const> candidates, engine::Random& random) {
  const std::int64_t total = EligibleWeight(candidates);
  // Configurations are checked when read, so this guards only against a broken caller.
  if (total < 0 || total > INT_MAX) {
    engine::log::error("AdsManager: ad weights sum to " + std::to_string(total) + "; nothing is chosen");
    return -1;
  }
  // A total of 0 leaves nothing to draw from; r = 0 is then never below the running sum, and the
  // result is -1.
  const int r = total > 0 ? random.range(0, static_cast<int>(total)) : 0;
  return ChooseByWeight(candidates, r);
}

}  // namespace KeltoKit::Bridge
