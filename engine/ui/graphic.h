#pragma once
// What a canvas draws: images, raw images and texts share a colour and whether they catch
// pointer hits. Hit testing and the renderer visit them in drawing order with forEachGraphic.
#include <functional>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_frame.h"

namespace engine {

class Canvas;

class Graphic : public Component {
 public:
  Color color;
  bool raycastTarget = true;  // catches pointer hits over its rectangle

  static void Reflect(Reflection<Graphic>& r);

 protected:
  Graphic() = default;
};

using GraphicVisitor = std::function<void(Graphic& graphic, const RectFrame& frame, const GroupState& groups)>;

// Every active, enabled graphic of the canvas in drawing order: a parent before its children,
// siblings in order, the components of one node in order. Later ones are drawn on top. The
// visitor must not add, remove or reorder nodes while the walk goes on.
void forEachGraphic(const Canvas& canvas, const GraphicVisitor& visit);

}  // namespace engine
