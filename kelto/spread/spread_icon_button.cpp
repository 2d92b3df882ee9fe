/*
 * Keeps a promoted app's icon moving and current while the component is enabled. OnEnable and
 * OnDisable mirror each other: the subscription and the tween made in one are undone in the other.
 */
#include "kelto/spread/spread_icon_button.h"

#include "kelto/spread/spread_manager.h"
#include "kelto/spread/spread_view_support.h"

namespace KeltoKit::Spread {

void SpreadIconButton::Reflect(engine::Reflection<SpreadIconButton>& r) {
  r.field("spreadIconRoot", &SpreadIconButton::spreadIconRoot).field("spreadIcon", &SpreadIconButton::spreadIcon);
}

void SpreadIconButton::OnEnable() {
  UpdateSpreadIcon();
  if (engine::RectTransform* root = spreadIconRoot.get()) {
    // The bob starts from the current height, so it is reset first: left at 30 by a killed bob,
    // the icon would swing between 30 and 50 instead of 0 and 50.
    root->anchoredPosition = {0, 0};
    tween = StartBob(*root);
  }
  SpreadManager::SpreadAppUpdated.add(this, &SpreadIconButton::UpdateSpreadIcon);
}

void SpreadIconButton::OnDisable() {
  SpreadManager::SpreadAppUpdated.remove(this, &SpreadIconButton::UpdateSpreadIcon);
  tween.kill();
}

// The icon keeps its place in the bob.
void SpreadIconButton::UpdateSpreadIcon() { RefreshIcon(spreadIcon.get()); }

}  // namespace KeltoKit::Spread
