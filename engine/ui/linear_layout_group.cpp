/*
 * Lays children out along one axis and aligns them across it, serving both directions by indexing
 * vectors with along and across. Each child has a length and a slot, the stretch of the axis
 * reserved for it. Slots and gaps advance the position, and a slot's excess over the length is
 * room to align the child in.
 */
#include "engine/ui/linear_layout_group.h"

#include <algorithm>
#include <numeric>

namespace engine {

void LinearLayoutGroup::Reflect(Reflection<LinearLayoutGroup>& r) {
  r.inherit<LayoutGroup>()
      .field("spacing", &LinearLayoutGroup::spacing)
      .field("childControlWidth", &LinearLayoutGroup::childControlWidth)
      .field("childControlHeight", &LinearLayoutGroup::childControlHeight)
      .field("childForceExpandWidth", &LinearLayoutGroup::childForceExpandWidth)
      .field("childForceExpandHeight", &LinearLayoutGroup::childForceExpandHeight);
}

std::vector<LayoutGroup::Cell> LinearLayoutGroup::arrange(glm::vec2 inner, const std::vector<glm::vec2>& sizes) const {
  // An empty list would otherwise lead to a division by a count of zero.
  if (sizes.empty()) return {};
  const int along = vertical_ ? 1 : 0, across = 1 - along;
  const bool control[2] = {childControlWidth, childControlHeight};
  const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
  const glm::vec2 align = alignmentFromUpperLeft(childAlignment);
  const float count = static_cast<float>(sizes.size());
  const float gaps = spacing * (count - 1);

  std::vector<float> length(sizes.size()), slot(sizes.size());
  if (control[along] && expand[along]) {
    // Three children in 320 with spacing 10 get (320 - 20) / 3 = 100 each; the floor of 0 applies
    // when the gaps alone exceed the room.
    std::fill(length.begin(), length.end(), std::max(0.0f, (inner[along] - gaps) / count));
    slot = length;
  } else {
    std::transform(sizes.begin(), sizes.end(), length.begin(), [along](glm::vec2 s) { return s[along]; });
    const float spare = inner[along] - std::accumulate(length.begin(), length.end(), 0.0f) - gaps;
    // Children of 50 and 100 in 200 with spacing 10 leave 40 spare, so their slots become 70 and
    // 120. When nothing is spare the children keep their lengths and may overflow.
    const float share = expand[along] && spare > 0 ? spare / count : 0;
    std::transform(length.begin(), length.end(), slot.begin(), [share](float l) { return l + share; });
  }

  const float content = std::accumulate(slot.begin(), slot.end(), 0.0f) + gaps;
  // Matters when the slots don't fill the axis or exceed it; after an even share of the spare room
  // it is zero but for rounding.
  float position = (inner[along] - content) * align[along];
  std::vector<Cell> cells(sizes.size());
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    Cell& cell = cells[i];
    cell.size[along] = length[i];
    cell.offset[along] = position + (slot[i] - length[i]) * align[along];
    position += slot[i] + spacing;
    // Stretching needs both flags; with either one off the child keeps its current size.
    cell.size[across] = control[across] && expand[across] ? inner[across] : sizes[i][across];
    cell.offset[across] = (inner[across] - cell.size[across]) * align[across];
  }
  return cells;
}

}  // namespace engine
