#pragma once
// The weighted choice of an ad network among candidates of one ad kind. A candidate whose unit
// id list is empty is never chosen and adds no weight.
#include <cstdint>
#include <span>

#include "kelto/bridge/ads_config.h"

namespace engine {
class Random;
}

namespace KeltoKit::Bridge {

// The sum of the weights of the candidates that have unit ids.
std::int64_t EligibleWeight(std::span<const AdsIds* const> candidates);
// The position of the candidate that the draw `r` (0 <= r < EligibleWeight) falls on: walking
// the eligible candidates in order, the first whose running weight sum exceeds r; -1 when none.
int ChooseByWeight(std::span<const AdsIds* const> candidates, std::int64_t r);
// ChooseByWeight with r drawn uniformly from `random` (r = 0 when the total is 0).
int GetAdsByWeight(std::span<const AdsIds* const> candidates, engine::Random& random);

}  // namespace KeltoKit::Bridge
