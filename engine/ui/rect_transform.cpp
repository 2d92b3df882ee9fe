/*
 * Works out where a node's rectangle lies from its anchors, pivot, offset and size. The
 * canvas-unit results go through frameOf instead.
 */
#include "engine/ui/rect_transform.h"

#include "engine/ui/rect_frame.h"

namespace engine {

// The anchors span from..to and sizeDelta is added to that span. In a parent 200 wide starting at
// 0, with anchors and pivot 0.5 and sizeDelta 100, the pivot lands at 100 and the rectangle runs
// from 50 to 150.
Rect RectTransform::placeIn(const Rect& parentRect) const {
  const glm::vec2 from = parentRect.min() + anchorMin * parentRect.size();
  const glm::vec2 to = parentRect.min() + anchorMax * parentRect.size();
  const glm::vec2 size = to - from + sizeDelta;
  const glm::vec2 pivotAt = from + (to - from) * pivot + anchoredPosition;
  return Rect::fromMinSize(pivotAt - pivot * size, size);
}

void RectTransform::placeFromUpperLeft(const Rect& parentRect, const Rect& target) {
  // Equal anchors make the span zero, so sizeDelta is the whole size and anchoredPosition is
  // simply the target's pivot minus the corner.
  anchorMin = anchorMax = {0, 1};
  sizeDelta = target.size();
  const glm::vec2 corner{parentRect.x, parentRect.y + parentRect.height};
  anchoredPosition = target.min() + pivot * target.size() - corner;
}

Rect RectTransform::rect() const {
  const Node* parent = node().parent();
  Rect placed = placeIn(parent ? frameOf(*parent).rect : Rect{});
  const glm::vec3& offset = transform().localPosition;
  return Rect::fromMinSize(placed.min() + glm::vec2(offset), placed.size());
}

Rect RectTransform::worldRect() const { return frameOf(node()).bounds(); }

std::array<glm::vec2, 4> RectTransform::worldCorners() const { return frameOf(node()).corners(); }

void RectTransform::Reflect(Reflection<RectTransform>& r) {
  r.field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace engine
