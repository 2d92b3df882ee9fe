#pragma once
// Where content sits inside a rectangle: text alignment, layout groups' child alignment.
#include <array>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/reflection.h"

namespace engine {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

// The share of free space before the content: x from the left (0, 0.5, 1), y from the top.
inline glm::vec2 alignmentFromUpperLeft(TextAnchor anchor) {
  const int index = static_cast<int>(anchor);
  return {static_cast<float>(index % 3) / 2, static_cast<float>(index / 3) / 2};
}

template <>
struct EnumNames<TextAnchor> {
  static constexpr std::array<std::string_view, 9> names{"UpperLeft", "UpperCenter", "UpperRight",
                                                         "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                         "LowerLeft", "LowerCenter", "LowerRight"};
};

}  // namespace engine
