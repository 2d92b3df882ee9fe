/*
 * Does the work common to layout groups: measures the children, asks the subclass's arrange() for
 * cells and turns these into rectangles.
 */
#include "engine/ui/layout_group.h"

#include "engine/ui/rect_frame.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void LayoutGroup::layoutNow() {
  const Rect own = frameOf(node()).rect;
  const Rect inner = Rect::fromMinSize(own.min() + glm::vec2(padding.left, padding.bottom),
                                       own.size() - glm::vec2(padding.left + padding.right, padding.top + padding.bottom));
  std::vector<RectTransform*> children;
  // Filled in step with children, so index i means the same child in both and in the cells that
  // arrange() returns.
  std::vector<glm::vec2> sizes;
  for (std::size_t i = 0; i < node().childCount(); ++i) {
    const Node& child = *node().child(i);
    if (!child.activeSelf()) continue;
    if (auto* layout = child.getComponent<RectTransform>()) {
      children.push_back(layout);
      sizes.push_back(layout->placeIn(own).size());
    }
  }
  const std::vector<Cell> cells = arrange(inner.size(), sizes);
  const glm::vec2 upperLeft{inner.x, inner.y + inner.height};
  for (std::size_t i = 0; i < children.size(); ++i) {
    const Cell& cell = cells[i];
    // Cells measure y downwards but a Rect starts at its lower edge: top 500, offset 20 and height
    // 100 give y = 380.
    const glm::vec2 min{upperLeft.x + cell.offset.x, upperLeft.y - cell.offset.y - cell.size.y};
    children[i]->placeFromUpperLeft(own, Rect::fromMinSize(min, cell.size));
  }
}

}  // namespace engine
