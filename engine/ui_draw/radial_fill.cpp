#include "engine/ui_draw/image_shape.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

// Angles in degrees, counter-clockwise from the right, in the rectangle stretched to the square
// -1..1; the square's corners lie at 45 + 90k.
constexpr float kStartAngle[4] = {270, 0, 90, 180};  // bottom, right, top, left

// Where the ray from the centre at `degrees` leaves the square.
glm::vec2 onSquare(float degrees) {
  const float radians = glm::radians(degrees);
  const glm::vec2 direction(std::cos(radians), std::sin(radians));
  return direction / std::max(std::abs(direction.x), std::abs(direction.y));
}

// The next corner angle after `degrees`, in the sweep's direction.
float nextCorner(float degrees, bool clockwise) {
  const float steps = (degrees - 45) / 90;
  return 45 + 90 * (clockwise ? std::ceil(steps) - 1 : std::floor(steps) + 1);
}

// The outline the fill reaches, on the square: the start, the corners passed (four at most),
// the end.
struct Outline {
  std::array<glm::vec2, 6> points;
  std::size_t count = 0;
  void add(glm::vec2 point) { points[count++] = point; }
};

Outline outline(int origin, bool clockwise, float amount) {
  const float start = kStartAngle[std::clamp(origin, 0, 3)];
  const float sweep = 360 * amount * (clockwise ? -1.0f : 1.0f);
  const float end = start + sweep;
  Outline line;
  line.add(onSquare(start));
  for (float corner = nextCorner(start, clockwise); clockwise ? corner > end : corner < end;
       corner = nextCorner(corner, clockwise))
    line.add(glm::sign(onSquare(corner)));  // exact corners, free of rounding
  line.add(onSquare(end));
  return line;
}

}  // namespace

UiPieces radialFill(const Rect& area, const Rect& uv, int origin, bool clockwise, float amount) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (!(amount > 0)) return {};
  auto place = [&](glm::vec2 square) { return area.center() + square * area.size() / 2.0f; };
  auto texture = [&](glm::vec2 square) { return uv.center() + square * uv.size() / 2.0f; };
  const Outline line = outline(origin, clockwise, amount);
  UiPieces wedges;
  for (std::size_t i = 0; i + 1 < line.count; ++i) {
    const glm::vec2 from = line.points[i], to = line.points[i + 1];
    wedges.push_back({{place({0, 0}), place(from), place(to), place(to)},
                      {texture({0, 0}), texture(from), texture(to), texture(to)},
                      uv});
  }
  return wedges;
}

}  // namespace engine
