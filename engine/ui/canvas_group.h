#pragma once
// A control group: opacity, "takes input" and "catches pointer hits" for a node and everything
// below it. Enclosing groups combine: alpha multiplies, the flags must all be true. A group
// that ignores parent groups starts the combination afresh. Disabled groups count for nothing.
#include "engine/component.h"
#include "engine/reflection.h"

namespace engine {

// The combined effect of the groups enclosing a node.
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

class CanvasGroup : public Component {
 public:
  float alpha = 1;  // 0..1 (clamped when combined)
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  static void Reflect(Reflection<CanvasGroup>& r);
};

// The state below `node`, given the state its parent is in.
GroupState groupStateBelow(const GroupState& parentState, const Node& node);
// The state a node is in: every group on it and its ancestors.
GroupState groupStateOf(const Node& node);

}  // namespace engine
