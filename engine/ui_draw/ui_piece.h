#pragma once
// A piece of a graphic's shape: four corners in the node's own frame (canvas units) with the
// texture coordinates at each, drawn as the fan 0-1-2, 0-2-3. A triangle repeats its last corner.
#include <array>

#include <glm/glm.hpp>

#include "engine/ui/rect.h"

namespace engine {

struct UiPiece {
  std::array<glm::vec2, 4> corners{};  // lower-left, lower-right, upper-right, upper-left for a rectangle
  std::array<glm::vec2, 4> uvs{};      // 0..1, y up
  Rect uvBounds{0, 0, 1, 1};           // the texture part the piece shows: sampling stays inside it
};

// `area` showing the part `uv` of the texture.
inline UiPiece rectanglePiece(const Rect& area, const Rect& uv) {
  const glm::vec2 lo = area.min(), hi = area.max(), uvLo = uv.min(), uvHi = uv.max();
  return {{lo, {hi.x, lo.y}, hi, {lo.x, hi.y}}, {uvLo, {uvHi.x, uvLo.y}, uvHi, {uvLo.x, uvHi.y}}, uv};
}

}  // namespace engine
