#pragma once
// A piece of a graphic's shape: four corners in the node's own frame (canvas units) with the
// texture coordinates at each, drawn as the fan 0-1-2, 0-2-3. A triangle repeats its last corner.
#include <array>
#include <cassert>
#include <cstddef>
#include <initializer_list>

#include <glm/glm.hpp>

#include "engine/ui/rect.h"

namespace engine {

struct UiPiece {
  std::array<glm::vec2, 4> corners{};  // lower-left, lower-right, upper-right, upper-left for a rectangle
  std::array<glm::vec2, 4> uvs{};      // 0..1, y up
  Rect uvBounds{0, 0, 1, 1};           // the texture part the piece shows: sampling stays inside it
};

// The pieces of one graphic, held in place: a graphic is drawn every frame, and a sliced frame
// (nine pieces) is the most any shape has.
class UiPieces {
 public:
  static constexpr std::size_t kCapacity = 9;

  UiPieces() = default;
  UiPieces(std::initializer_list<UiPiece> pieces) {
    for (const UiPiece& piece : pieces) push_back(piece);
  }

  void push_back(const UiPiece& piece) {
    assert(size_ < kCapacity);
    pieces_[size_++] = piece;
  }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const UiPiece& operator[](std::size_t index) const { return pieces_[index]; }
  const UiPiece* begin() const { return pieces_.data(); }
  const UiPiece* end() const { return pieces_.data() + size_; }

 private:
  std::array<UiPiece, kCapacity> pieces_{};
  std::size_t size_ = 0;
};

// `area` showing the part `uv` of the texture.
inline UiPiece rectanglePiece(const Rect& area, const Rect& uv) {
  const glm::vec2 lo = area.min(), hi = area.max(), uvLo = uv.min(), uvHi = uv.max();
  return {{lo, {hi.x, lo.y}, hi, {lo.x, hi.y}}, {uvLo, {uvHi.x, uvLo.y}, uvHi, {uvLo.x, uvHi.y}}, uv};
}

}  // namespace engine
