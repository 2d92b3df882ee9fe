#pragma once
// The base of layout groups: each frame (LateUpdate, and at once when enabled or asked) they
// place their active children's RectTransforms inside their own rectangle less the padding.
// Inactive children and children without a RectTransform are left alone. A placed child is
// pinned to the group's upper-left corner; its scale is not taken into account.
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/ui/text_anchor.h"

namespace engine {

struct Padding {  // canvas units
  float left = 0, right = 0, top = 0, bottom = 0;

  static void Reflect(Reflection<Padding>& r) {
    r.field("left", &Padding::left).field("right", &Padding::right).field("top", &Padding::top).field("bottom", &Padding::bottom);
  }
};

class LayoutGroup : public Component {
 public:
  Padding padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Places the children now, from the current rectangles.
  void layoutNow();

  void OnEnable() override { layoutNow(); }
  void LateUpdate() override { layoutNow(); }

  static void Reflect(Reflection<LayoutGroup>& r) {
    r.field("padding", &LayoutGroup::padding).field("childAlignment", &LayoutGroup::childAlignment);
  }

 protected:
  LayoutGroup() = default;

  // Where a child goes: its offset from the inner rectangle's upper-left corner (x right, y down)
  // and its size, canvas units.
  struct Cell {
    glm::vec2 offset{0};
    glm::vec2 size{0};
  };
  // One cell per child, in order. `inner`: the group's rectangle less the padding; `sizes`: the
  // children's current sizes.
  virtual std::vector<Cell> arrange(glm::vec2 inner, const std::vector<glm::vec2>& sizes) const = 0;
};

}  // namespace engine
