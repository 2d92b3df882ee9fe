/*
 * Checks the engine's random generator in two ways. The first tests compare whole sequences: equal
 * seeds must repeat exactly, through a helper that mixes the kinds of draw, and a few fixed values
 * pin the mapping itself. The later ones sample the ranges and the unit circle many times to check
 * bounds and coverage. Their seeds are fixed, so a run gives the same draws each time and the
 * statistical limits do not fail by chance.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

#include <glm/geometric.hpp>

namespace engine {
namespace {

// A mix of every kind of draw, so that a sequence compares all the mappings.
std::vector<float> draws(Random& random, int count) {
  // Each round adds five floats and advances the caller's generator, so a second call continues
  // the sequence instead of repeating it.
  std::vector<float> out;
  for (int i = 0; i < count; ++i) {
    out.push_back(static_cast<float>(random.range(-50, 50)));
    out.push_back(random.range(-2.0f, 8.0f));
    out.push_back(random.value());
    glm::vec2 point = random.insideUnitCircle();
    out.push_back(point.x);
    out.push_back(point.y);
  }
  return out;
}

TEST(Random, SameSeedGivesTheSameSequence) {
  Random a(42);
  Random b(42);
  EXPECT_EQ(draws(a, 200), draws(b, 200));
  Random c(43);
  // A fresh generator is needed here, as a and b have already moved 200 rounds on.
  Random d(42);
  EXPECT_NE(draws(c, 200), draws(d, 200));
}

TEST(Random, SeedRestartsTheSequence) {
  Random random(5);
  std::vector<float> first = draws(random, 50);
  random.seed(5);
  EXPECT_EQ(draws(random, 50), first);
}

TEST(Random, DefaultSeedIsFixed) {
  Random byDefault;
  Random zero(Random::kDefaultSeed);
  EXPECT_EQ(draws(byDefault, 50), draws(zero, 50));
}

// The mapping is ours over std::mt19937 (whose output the standard fixes), so these values
// hold on every standard library; a change here changes every seeded replay.
TEST(Random, SequenceForSeedZeroIsStable) {
  Random random(0);
  std::vector<int> ints;
  for (int i = 0; i < 10; ++i) ints.push_back(random.range(0, 100));
  EXPECT_EQ(ints, (std::vector<int>{44, 39, 33, 60, 63, 79, 27, 3, 97, 83}));
  Random other(12345);
  EXPECT_FLOAT_EQ(other.value(), 0.929616094f);
  EXPECT_FLOAT_EQ(other.value(), 0.890154719f);
}

TEST(Random, SharedIsOneGeneratorAndSeedable) {
  Random& shared = Random::shared();
  EXPECT_EQ(&shared, &Random::shared());
  // Other code may have drawn from the shared generator before, so its state is unknown until it
  // is seeded.
  shared.seed(99);
  std::vector<float> first = draws(shared, 20);
  Random::shared().seed(99);
  EXPECT_EQ(draws(Random::shared(), 20), first);
  Random local(99);
  EXPECT_EQ(draws(local, 20), first);
}

TEST(Random, IntRangeExcludesTheUpperBoundAndHitsEveryValue) {
  Random random(1);
  std::set<int> seen;
  for (int i = 0; i < 5000; ++i) {
    int n = random.range(-3, 4);
    ASSERT_GE(n, -3);
    ASSERT_LT(n, 4);
    seen.insert(n);
  }
  EXPECT_EQ(seen, (std::set<int>{-3, -2, -1, 0, 1, 2, 3}));

  std::set<int> three;
  for (int i = 0; i < 300; ++i) three.insert(random.range(0, 3));
  EXPECT_EQ(three, (std::set<int>{0, 1, 2}));
}

TEST(Random, IntRangeDegenerateAndExtremeBounds) {
  Random random(2);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(random.range(10, 11), 10);
    EXPECT_EQ(random.range(5, 5), 5);
    // With no value between the bounds, the first one is returned: 5 for both (5, 5) and (5, 2).
    EXPECT_EQ(random.range(5, 2), 5);
    // The width of this range, 2^32 - 1, does not fit in an int, so a plain signed subtraction
    // would overflow.
    int wide = random.range(INT_MIN, INT_MAX);
    EXPECT_LT(wide, INT_MAX);
  }
  EXPECT_EQ(random.range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(Random, FloatRangeIncludesBothBoundsInEitherOrder) {
  Random random(3);
  // Both start beyond the opposite end of the range, so the first draw replaces them.
  float low = 10;
  float high = -10;
  for (int i = 0; i < 5000; ++i) {
    float x = random.range(1.0f, 2.0f);
    ASSERT_GE(x, 1.0f);
    ASSERT_LE(x, 2.0f);
    // Unlike the int version, which returns its first argument for reversed bounds, the float
    // version still draws between them.
    float swapped = random.range(0.8f, 0.6f);
    ASSERT_GE(swapped, 0.6f);
    ASSERT_LE(swapped, 0.8f);
    float v = random.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    low = std::min(low, v);
    high = std::max(high, v);
  }
  EXPECT_LT(low, 0.01f);
  EXPECT_GT(high, 0.99f);
  EXPECT_EQ(random.range(3.5f, 3.5f), 3.5f);
}

TEST(Random, InsideUnitCircleStaysInsideAndCoversEveryQuadrant) {
  Random random(4);
  int quadrants[4] = {};
  glm::vec2 sum(0);
  constexpr int kCount = 4000;
  for (int i = 0; i < kCount; ++i) {
    glm::vec2 point = random.insideUnitCircle();
    ASSERT_LE(glm::length(point), 1.0f);
    // A negative x adds 1 and a negative y adds 2, so (-, +) counts in slot 1 and (-, -) in slot
    // 3.
    ++quadrants[(point.x < 0 ? 1 : 0) + (point.y < 0 ? 2 : 0)];
    sum += point;
  }
  // An even spread puts about 1000 points in each quadrant; the limit is half of that, 500.
  for (int count : quadrants) EXPECT_GT(count, kCount / 8);
  // The mean of evenly spread points lies near the centre, so a larger offset would show a bias to
  // one side.
  EXPECT_LT(glm::length(sum / float(kCount)), 0.05f);
}

}  // namespace
}  // namespace engine
