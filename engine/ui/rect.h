#pragma once
// An axis-aligned rectangle: its lower-left corner and its size, y up. The units are the user's:
// canvas units for layout, 0..1 for texture coordinates.
#include <glm/glm.hpp>

#include "engine/reflection.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  static Rect fromMinSize(glm::vec2 min, glm::vec2 size) { return {min.x, min.y, size.x, size.y}; }
  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 center() const { return {x + width / 2, y + height / 2}; }
  // Edges count as inside; a rectangle of negative size contains nothing.
  bool contains(glm::vec2 point) const {
    return point.x >= x && point.y >= y && point.x <= x + width && point.y <= y + height;
  }
  friend bool operator==(const Rect&, const Rect&) = default;

  static void Reflect(Reflection<Rect>& r) {
    r.field("x", &Rect::x).field("y", &Rect::y).field("width", &Rect::width).field("height", &Rect::height);
  }
};

}  // namespace engine
