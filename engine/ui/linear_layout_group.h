#pragma once
// Horizontal and vertical layout groups: children in a row (left to right) or a column (top to
// bottom), `spacing` apart, the whole aligned by childAlignment.
//
// Along the row (for a vertical group read height for width):
//   childControlWidth and childForceExpandWidth: every child gets an equal share of the width.
//   childForceExpandWidth alone: children keep their widths; the spare width is shared among
//     their slots, and each child sits in its slot by childAlignment.
//   otherwise children keep their widths (with no preferred sizes in this engine, a controlled
//     child's preferred width is its current one).
// Across: childControlHeight and childForceExpandHeight stretch children to the inner height;
// otherwise they keep their heights, aligned by childAlignment.
#include "engine/ui/layout_group.h"

namespace engine {

class LinearLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;  // canvas units
  bool childControlWidth = false, childControlHeight = false;
  bool childForceExpandWidth = true, childForceExpandHeight = true;

  static void Reflect(Reflection<LinearLayoutGroup>& r);

 protected:
  explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}
  std::vector<Cell> arrange(glm::vec2 inner, const std::vector<glm::vec2>& sizes) const override;

 private:
  bool vertical_;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
 public:
  HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
  static void Reflect(Reflection<HorizontalLayoutGroup>& r) { r.inherit<LinearLayoutGroup>(); }
};

class VerticalLayoutGroup : public LinearLayoutGroup {
 public:
  VerticalLayoutGroup() : LinearLayoutGroup(true) {}
  static void Reflect(Reflection<VerticalLayoutGroup>& r) { r.inherit<LinearLayoutGroup>(); }
};

}  // namespace engine
