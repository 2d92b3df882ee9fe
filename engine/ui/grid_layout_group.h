#pragma once
// A grid layout group: children in cells of cellSize, filled row by row from the upper-left
// corner, the whole grid aligned by childAlignment. The column count comes from the constraint:
// as many as fit the inner width (Flexible), constraintCount (FixedColumnCount), or enough for
// constraintCount rows (FixedRowCount).
#include <array>
#include <string_view>

#include "engine/ui/layout_group.h"

namespace engine {

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public LayoutGroup {
 public:
  glm::vec2 cellSize{100};  // canvas units
  glm::vec2 spacing{0};     // canvas units
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;  // at least 1

  // Reports a constraint count below 1 (1 is used then).
  void Awake() override;

  static void Reflect(Reflection<GridLayoutGroup>& r);

 protected:
  std::vector<Cell> arrange(glm::vec2 inner, const std::vector<glm::vec2>& sizes) const override;

 private:
  int columns(glm::vec2 inner, int childCount) const;
};

template <>
struct EnumNames<GridConstraint> {
  static constexpr std::array<std::string_view, 3> names{"Flexible", "FixedColumnCount", "FixedRowCount"};
};

}  // namespace engine
