/*
 * Works out grid cells for the base class's layoutNow(), which calls arrange() and then places the
 * children. The column count from columns() decides the rows, the grid's full size and its
 * starting offset. Only the number of children matters here, not their sizes, since each cell
 * takes cellSize.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace engine {

void GridLayoutGroup::Awake() {
  if (constraint != GridConstraint::Flexible && constraintCount < 1)
    log::error(describe() + ": constraint count " + std::to_string(constraintCount) + " is below 1; 1 is used");
}

void GridLayoutGroup::Reflect(Reflection<GridLayoutGroup>& r) {
  r.inherit<LayoutGroup>()
      .field("cellSize", &GridLayoutGroup::cellSize)
      .field("spacing", &GridLayoutGroup::spacing)
      .field("constraint", &GridLayoutGroup::constraint)
      .field("constraintCount", &GridLayoutGroup::constraintCount);
}

int GridLayoutGroup::columns(glm::vec2 inner, int childCount) const {
  const int count = std::max(1, constraintCount);
  switch (constraint) {
    case GridConstraint::FixedColumnCount: return count;
    // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
    case GridConstraint::FixedRowCount: return (childCount + count - 1) / count;
    case GridConstraint::Flexible: break;
  }
  const float pitch = cellSize.x + spacing.x;
  if (pitch <= 0) return childCount;
  // A row has one gap fewer than cells, hence the added spacing: width 320, cells of 100 and
  // spacing 10 give 330 / 110 = 3. One column remains even when a cell is wider than the room.
  return std::max(1, static_cast<int>(std::floor((inner.x + spacing.x) / pitch)));
}

std::vector<LayoutGroup::Cell> GridLayoutGroup::arrange(glm::vec2 inner, const std::vector<glm::vec2>& sizes) const {
  const int count = static_cast<int>(sizes.size());
  // With no children perRow would be 0, and the row count divides by it.
  if (count == 0) return {};
  // Capped so that unfilled columns don't widen the grid being aligned: 2 children with 5 fixed
  // columns align as 2.
  const int perRow = std::min(columns(inner, count), count);
  const int rows = (count + perRow - 1) / perRow;
  const glm::vec2 pitch = cellSize + spacing;
  const glm::vec2 grid = glm::vec2(perRow, rows) * pitch - spacing;
  const glm::vec2 start = (inner - grid) * alignmentFromUpperLeft(childAlignment);
  std::vector<Cell> cells(sizes.size());
  for (int i = 0; i < count; ++i)
    cells[static_cast<std::size_t>(i)] = {start + glm::vec2(i % perRow, i / perRow) * pitch, cellSize};
  return cells;
}

}  // namespace engine
