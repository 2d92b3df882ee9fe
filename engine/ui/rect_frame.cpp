/*
 * Computes where a node's rectangle lies on its canvas. The root frame pairs the canvas rectangle
 * with an identity matrix, and childFrame() multiplies the parent's matrix by the child's own,
 * with the child's pivot as its local origin. frameOf() recurses up to the outermost canvas and
 * composes on the way back, while toLocal() and contains() go from canvas points back to the
 * rectangle.
 */
#include "engine/ui/rect_frame.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
// The frame's map onto the canvas plane: z and the depth parts of a 3D rotation are dropped.
struct Affine2 {
  glm::mat2 linear;
  glm::vec2 offset;
};

// glm matrices are stored by column: m[0] and m[1] are where the x and y axes go, m[3] is the
// translation.
Affine2 planar(const glm::mat4& m) { return {glm::mat2(glm::vec2(m[0]), glm::vec2(m[1])), glm::vec2(m[3])}; }

glm::vec2 apply(const glm::mat4& m, glm::vec2 point) { return glm::vec2(m * glm::vec4(point, 0, 1)); }
}  // namespace

std::array<glm::vec2, 4> RectFrame::corners() const {
  glm::vec2 lo = rect.min(), hi = rect.max();
  return {apply(toCanvas, lo), apply(toCanvas, {lo.x, hi.y}), apply(toCanvas, hi), apply(toCanvas, {hi.x, lo.y})};
}

Rect RectFrame::bounds() const {
  std::array<glm::vec2, 4> points = corners();
  // Rotation or negative scale can make any corner the extreme one, so all four are compared.
  glm::vec2 lo = points[0], hi = points[0];
  for (glm::vec2 p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Rect::fromMinSize(lo, hi - lo);
}

bool RectFrame::contains(glm::vec2 canvasPoint) const {
  // A flattened frame has no inverse. It must be ruled out here, because toLocal() answers {0, 0}
  // for it, a point that can lie inside the rectangle.
  if (glm::determinant(planar(toCanvas).linear) == 0) return false;
  return rect.contains(toLocal(canvasPoint));
}

glm::vec2 RectFrame::toLocal(glm::vec2 canvasPoint) const {
  Affine2 map = planar(toCanvas);
  if (glm::determinant(map.linear) == 0) return {0, 0};
  return glm::inverse(map.linear) * (canvasPoint - map.offset);
}

RectFrame rootFrame(const Canvas& canvas) { return {glm::mat4(1), canvas.rect()}; }

RectFrame childFrame(const RectFrame& parent, const Node& child) {
  const auto* layout = child.getComponent<RectTransform>();
  const Rect placed = layout ? layout->placeIn(parent.rect) : parent.rect;
  const glm::vec2 pivot = layout ? layout->pivot : glm::vec2(0.5f);
  const Transform& transform = child.transform();
  // A child placed at (100, 50) with size 200x100 and pivot 0.5 has its pivot at (200, 100),
  // before localPosition shifts it.
  const glm::vec2 pivotAt = placed.min() + pivot * placed.size() + glm::vec2(transform.localPosition);
  // Translation comes first in the product and scale last, so the child turns and scales about its
  // pivot.
  glm::mat4 local = glm::translate(glm::mat4(1), glm::vec3(pivotAt, 0)) * glm::mat4_cast(transform.localRotation);
  local = glm::scale(local, glm::vec3(transform.localScale.x, transform.localScale.y, 1));
  // The rectangle is stored relative to the pivot: size 200x100 with pivot 0.5 starts at (-100,
  // -50).
  return {parent.toCanvas * local, Rect::fromMinSize(-pivot * placed.size(), placed.size())};
}

RectFrame frameOf(const Node& node) {
  // Only the outermost canvas ends the recursion; a nested one is laid out as an ordinary child.
  if (const Canvas* canvas = node.getComponent<Canvas>(); canvas && rootCanvasOf(node) == canvas)
    return rootFrame(*canvas);
  return childFrame(node.parent() ? frameOf(*node.parent()) : RectFrame{}, node);
}

}  // namespace engine
