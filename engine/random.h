#pragma once
// The seedable random generator the whole program shares, so that one seed (the --seed flag,
// or a test) makes every random draw of a run repeat.
//
// Results depend only on the seed and the order of the calls: std::mt19937 gives the raw 32-bit
// words and the mappings below are our own, never the standard library's distributions, whose
// results differ between implementations.
#include <cstdint>
#include <random>

#include <glm/vec2.hpp>

namespace engine {

class Random {
 public:
  // A generator of its own (tests, or a system that must not disturb the shared sequence).
  explicit Random(std::uint32_t seed = kDefaultSeed) { this->seed(seed); }

  // The one generator the whole program uses; seeded with kDefaultSeed until seed() is called.
  static Random& shared();

  static constexpr std::uint32_t kDefaultSeed = 0;

  // Restarts the sequence: the same seed gives the same draws afterwards.
  void seed(std::uint32_t seed);

  // Uniform integer with minInclusive <= n < maxExclusive; minInclusive when max <= min.
  int range(int minInclusive, int maxExclusive);

  // Uniform real between the two bounds, both included; the bounds may come in either order.
  float range(float minInclusive, float maxInclusive);

  // Uniform real in [0, 1], both ends included: one of the 2^24 values k / (2^24 - 1).
  float value();

  // Uniform point inside the unit disc (length <= 1).
  glm::vec2 insideUnitCircle();

 private:
  std::mt19937 engine_;
};

}  // namespace engine
