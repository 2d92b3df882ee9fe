#pragma once
// The spin wheel's weighted draw over its prize table.
#include <vector>

#include "engine/random.h"
#include "kelto/core/reward_tables.h"

namespace KeltoKit::Rewards {

// Draws among the first `sectors` entries of `prizes` (a table longer than the wheel has entries
// that no sector shows). Entry i wins with probability weight_i / S, S the sum of their weights:
// r is drawn uniformly in 0 <= r < S and the first entry whose running total of weights exceeds r
// wins. Negative weights count as 0. -1 when none of them has weight: the caller refuses the spin.
int FindItemByWeight(const std::vector<Manager::SpinRewardCurrency>& prizes, std::size_t sectors,
                     engine::Random& random);

}  // namespace KeltoKit::Rewards
