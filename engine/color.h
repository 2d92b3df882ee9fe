#pragma once
// A linear RGBA colour with components in 0..1.
#include <glm/vec4.hpp>

namespace engine {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

inline glm::vec4 toVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace engine
