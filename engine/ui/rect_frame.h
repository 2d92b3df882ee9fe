#pragma once
// Where a UI node's rectangle lies on its canvas. A node's frame has its origin at its pivot (a
// root canvas's at the screen's lower-left corner) and the axes of its parent's frame, scaled
// and rotated by its Transform. Hit testing and drawing both read frames; they are computed from
// the current values on demand, never cached.
#include <array>

#include <glm/glm.hpp>

#include "engine/node.h"
#include "engine/ui/rect.h"

namespace engine {

class Canvas;

struct RectFrame {
  glm::mat4 toCanvas{1};  // own frame to canvas units
  Rect rect;              // the node's rectangle in its own frame

  // Canvas units: lower-left, upper-left, upper-right, lower-right.
  std::array<glm::vec2, 4> corners() const;
  Rect bounds() const;  // canvas units
  // False when the frame is squashed flat (a scale of 0), as nothing is drawn then.
  bool contains(glm::vec2 canvasPoint) const;
  // A canvas point in the node's own frame; a flat frame maps every point to its origin.
  glm::vec2 toLocal(glm::vec2 canvasPoint) const;
};

// The frame of a root canvas: its rectangle at the origin, unscaled.
RectFrame rootFrame(const Canvas& canvas);
// The frame of `child` from its parent's frame.
RectFrame childFrame(const RectFrame& parent, const Node& child);
// The frame of any node, walking up to its root canvas. A node outside every canvas is placed
// in an empty rectangle at the origin.
RectFrame frameOf(const Node& node);

}  // namespace engine
