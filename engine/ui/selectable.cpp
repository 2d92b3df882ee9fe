/*
 * Combines the widget's own flag, its active state and its groups.
 */
#include "engine/ui/selectable.h"

#include "engine/ui/canvas_group.h"

namespace engine {

bool Selectable::isInteractable() const {
  return interactable && isActiveAndEnabled() && groupStateOf(node()).interactable;
}

}  // namespace engine
