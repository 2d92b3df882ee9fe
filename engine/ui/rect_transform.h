#pragma once
// The rectangle of a UI node inside its parent's rectangle. Anchors are fractions of the parent's
// rectangle (min: lower-left, max: upper-right); equal anchors pin a point, apart they stretch.
// The pivot (a fraction of the node's own rectangle) is what anchoredPosition places, relative to
// the anchors' reference point, and what the node scales and rotates around.
//
// A node's Transform adds: localScale and localRotation about the pivot, and localPosition (x, y)
// as an offset added to anchoredPosition (so transform tweens move UI too); z is not used.
// A node without a RectTransform below a canvas fills its parent's rectangle.
#include <array>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/ui/rect.h"

namespace engine {

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f}, anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0};  // canvas units, pivot from the anchors' reference point
  glm::vec2 sizeDelta{100};       // canvas units, size minus the anchors' span

  // In the parent's frame (origin at the parent's pivot, or a root canvas's lower-left corner),
  // with the localPosition offset; the node's own scale and rotation are not applied.
  Rect rect() const;
  // Canvas units, with the scale (and rotation) of the node and its ancestors: the bounds of
  // worldCorners().
  Rect worldRect() const;
  // Canvas units: lower-left, upper-left, upper-right, lower-right.
  std::array<glm::vec2, 4> worldCorners() const;

  // Where a rectangle with these values lies inside `parentRect` (both in the parent's frame),
  // before the Transform's localPosition offset.
  Rect placeIn(const Rect& parentRect) const;
  // Pins the node to its parent's upper-left corner so that its rectangle is `target` (in the
  // parent's frame). Layout groups place their children with it.
  void placeFromUpperLeft(const Rect& parentRect, const Rect& target);

  static void Reflect(Reflection<RectTransform>& r);
};

}  // namespace engine
