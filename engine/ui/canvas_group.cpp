/*
 * Folds the CanvasGroup components on a node into the state inherited from above. A walk down the
 * tree can feed each result into the next groupStateBelow() call, while groupStateOf() recurses up
 * to the root for a single node.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>
#include <vector>

namespace engine {

void CanvasGroup::Reflect(Reflection<CanvasGroup>& r) {
  r.field("alpha", &CanvasGroup::alpha)
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

GroupState groupStateBelow(const GroupState& parentState, const Node& node) {
  std::vector<CanvasGroup*> groups;
  node.getComponents(groups);
  GroupState state = parentState;
  for (const CanvasGroup* group : groups) {
    if (!group->enabled()) continue;
    // Also drops what earlier groups on this same node contributed; this group's own values still
    // apply below.
    if (group->ignoreParentGroups) state = {};
    state.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    state.interactable = state.interactable && group->interactable;
    state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
  }
  return state;
}

GroupState groupStateOf(const Node& node) {
  return groupStateBelow(node.parent() ? groupStateOf(*node.parent()) : GroupState{}, node);
}

}  // namespace engine
