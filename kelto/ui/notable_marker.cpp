/*
 * Matches the badge to notable(), which is virtual, so subclasses change only the condition.
 */
#include "kelto/ui/notable_marker.h"

namespace KeltoKit::UI {

void NotableMarker::UpdateMarker() {
  if (engine::Node* badge = marker.get()) badge->setActive(notable());
}

}  // namespace KeltoKit::UI
