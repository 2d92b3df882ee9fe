#include "engine/random.h"

#include <cmath>

namespace engine {

Random& Random::shared() {
  static Random generator;
  return generator;
}

void Random::seed(std::uint32_t seed) { engine_.seed(seed); }

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The span fits 32 unsigned bits. Words at or above the largest multiple of the span are
  // redrawn, so that every result is equally likely.
  auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  std::uint64_t limit = (std::uint64_t{1} << 32) - (std::uint64_t{1} << 32) % span;
  std::uint32_t word = 0;
  do {
    word = static_cast<std::uint32_t>(engine_());
  } while (word >= limit);
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + word % span);
}

float Random::range(float minInclusive, float maxInclusive) {
  // std::lerp is exact at both ends and stays between them, in either order.
  return std::lerp(minInclusive, maxInclusive, value());
}

float Random::value() {
  // 24 bits, the float's precision, so that every value is exact and 0 and 1 both occur.
  constexpr float kLargest = 16777215.0f;  // 2^24 - 1
  return static_cast<float>(engine_() >> 8) / kLargest;
}

glm::vec2 Random::insideUnitCircle() {
  // Rejection from the enclosing square: plain arithmetic, so the same on every platform
  // (no sin, cos or sqrt, whose last bits may differ); takes 4/pi tries on average.
  while (true) {
    glm::vec2 point(value() * 2.0f - 1.0f, value() * 2.0f - 1.0f);
    if (point.x * point.x + point.y * point.y <= 1.0f) return point;
  }
}

}  // namespace engine
