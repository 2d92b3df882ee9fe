/*
 * Clicking from code, gated by isInteractable() before onClick is run.
 */
#include "engine/ui/button.h"

namespace engine {

bool Button::Press() {
  if (!isInteractable()) return false;
  onClick.invoke();
  return true;
}

}  // namespace engine
