#include "kelto/rewards/weighted_draw.h"

#include <algorithm>
#include <cstdint>

namespace KeltoKit::Rewards {

int FindItemByWeight(const std::vector<Manager::SpinRewardCurrency>& prizes, std::size_t sectors,
                     engine::Random& random) {
  const std::size_t count = std::min(prizes.size(), sectors);
  // 64 bits: eight weights near the int limit must not wrap to a small or negative sum.
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum += std::max(prizes[i].weight, 0);
  if (sum <= 0) return -1;
  // A designer table stays far below 2^31 in total; a larger one is drawn over its first 2^31 - 1.
  const int r = random.range(0, static_cast<int>(std::min<std::int64_t>(sum, INT32_MAX)));
  std::int64_t running = 0;
  for (std::size_t i = 0; i < count; ++i) {
    running += std::max(prizes[i].weight, 0);
    if (running > r) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace KeltoKit::Rewards
