/*
 * Walks a canvas's nodes depth first and hands each graphic its frame and group state. Both are
 * derived from the parent's values on the way down, so nodes below the root need no climb of their
 * own.
 */
#include "engine/ui/graphic.h"

#include <vector>

#include "engine/ui/canvas.h"

namespace engine {

void Graphic::Reflect(Reflection<Graphic>& r) {
  r.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

namespace {
void visitNode(const Node& node, const RectFrame& frame, const GroupState& groups, const GraphicVisitor& visit) {
  std::vector<Graphic*> graphics;
  node.getComponents(graphics);
  for (Graphic* graphic : graphics)
    if (graphic->isActiveAndEnabled()) visit(*graphic, frame, groups);
  for (std::size_t i = 0; i < node.childCount(); ++i) {
    const Node& child = *node.child(i);
    // Skips the whole branch; activeSelf() is enough because the ancestors were already found
    // active.
    if (!child.activeSelf()) continue;
    visitNode(child, childFrame(frame, child), groupStateBelow(groups, child), visit);
  }
}
}  // namespace

void forEachGraphic(const Canvas& canvas, const GraphicVisitor& visit) {
  const Node& root = canvas.node();
  if (!root.activeInHierarchy()) return;
  visitNode(root, rootFrame(canvas), groupStateOf(root), visit);
}

}  // namespace engine
