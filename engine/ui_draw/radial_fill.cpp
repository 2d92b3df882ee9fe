#include "engine/ui_draw/image_shape.h"

#include <algorithm>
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

// The outline the fill reaches, on the square: the start, the corners passed, the end.
std::vector<glm::vec2> outline(int origin, bool clockwise, float amount) {
  const float start = kStartAngle[std::clamp(origin, 0, 3)];
  const float sweep = 360 * amount * (clockwise ? -1.0f : 1.0f);
  const float end = start + sweep;
  std::vector<glm::vec2> points{onSquare(start)};
  for (float corner = nextCorner(start, clockwise); clockwise ? corner > end : corner < end;
       corner = nextCorner(corner, clockwise))
    points.push_back(glm::sign(onSquare(corner)));  // exact corners, free of rounding
  points.push_back(onSquare(end));
  return points;
}

}  // namespace

std::vector<UiPiece> radialFill(const Rect& area, const Rect& uv, int origin, bool clockwise, float amount) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (!(amount > 0)) return {};
  auto place = [&](glm::vec2 square) { return area.center() + square * area.size() / 2.0f; };
  auto texture = [&](glm::vec2 square) { return uv.center() + square * uv.size() / 2.0f; };
  const std::vector<glm::vec2> points = outline(origin, clockwise, amount);
  std::vector<UiPiece> wedges;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const glm::vec2 from = points[i], to = points[i + 1];
    wedges.push_back({{place({0, 0}), place(from), place(to), place(to)},
                      {texture({0, 0}), texture(from), texture(to), texture(to)},
                      uv});
  }
  return wedges;
}

}  // namespace engine
