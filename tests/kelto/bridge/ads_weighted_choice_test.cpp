/*
 * Checks the weighted choice among ad id lists, first with a given draw and then with a random
 * one. The result is an index into the list passed in, or -1 when nothing can be chosen. A
 * candidate without unit ids counts as having no weight, whatever its weight says.
 */
#include "kelto/bridge/ads_weighted_choice.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/random.h"

namespace KeltoKit::Bridge {
namespace {

// The result points into `ids`, which must outlive it; a temporary list lasts just to the end of
// the calling expression.
std::vector<const AdsIds*> pointers(const std::vector<AdsIds>& ids) {
  std::vector<const AdsIds*> result;
  for (const AdsIds& entry : ids) result.push_back(&entry);
  return result;
}

struct DrawCase {
  std::vector<AdsIds> candidates;
  std::int64_t r;
  int chosen;
};

class WeightedChoice : public ::testing::TestWithParam<DrawCase> {};

TEST_P(WeightedChoice, ChoosesTheCandidateTheDrawFallsOn) {
  EXPECT_EQ(ChooseByWeight(pointers(GetParam().candidates), GetParam().r), GetParam().chosen);
}

const AdsIds kOne{1, {"a"}}, kZero{0, {"b"}}, kThree{3, {"c"}}, kTenEmpty{10, {}}, kTen{10, {"d"}};

// Weights 1, 0 and 3 make draw 0 fall on index 0 and draws 1 to 3 on index 2. The empty
// candidate's 10 is skipped, so draws 0 and 9 both give index 1.
INSTANTIATE_TEST_SUITE_P(Draws, WeightedChoice,
                         ::testing::Values(DrawCase{{kOne, kZero, kThree}, 0, 0}, DrawCase{{kOne, kZero, kThree}, 1, 2},
                                           DrawCase{{kOne, kZero, kThree}, 2, 2}, DrawCase{{kOne, kZero, kThree}, 3, 2},
                                           DrawCase{{kTenEmpty, kTen}, 0, 1}, DrawCase{{kTenEmpty, kTen}, 9, 1},
                                           DrawCase{{kZero, kZero}, 0, -1}, DrawCase{{kTenEmpty}, 0, -1},
                                           DrawCase{{}, 0, -1}));

TEST(WeightedChoice, EligibleWeightLeavesOutCandidatesWithoutUnits) {
  EXPECT_EQ(EligibleWeight(pointers({kOne, kTenEmpty, kThree})), 4);
  EXPECT_EQ(EligibleWeight(pointers({kTenEmpty})), 0);
}

// The fixed seed makes the 400 draws repeatable.
TEST(WeightedChoice, RandomDrawsNeverChooseAZeroWeightOrAnEmptyCandidate) {
  engine::Random random(7);
  const std::vector<AdsIds> candidates{kTenEmpty, kOne, kZero, kThree};
  std::set<int> chosen;
  for (int i = 0; i < 400; ++i) chosen.insert(GetAdsByWeight(pointers(candidates), random));
  EXPECT_EQ(chosen, (std::set<int>{1, 3}));
}

TEST(WeightedChoice, RandomDrawWithNothingEligibleChoosesNothing) {
  engine::Random random(7);
  EXPECT_EQ(GetAdsByWeight(pointers({kZero, kTenEmpty}), random), -1);
}

}  // namespace
}  // namespace KeltoKit::Bridge
