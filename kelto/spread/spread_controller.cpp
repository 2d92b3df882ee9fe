/*
 * Runs the promotion's icon and its cover panel. While enabled it listens for a changed app and
 * redraws the icon; the first frame draws it once without waiting for that event. Viewing fills
 * and opens the cover, and following the promotion closes it again. The manager supplies the app's
 * data and carries out the promotion, and each use of it allows for its absence.
 */
#include "kelto/spread/spread_controller.h"

#include "kelto/analytics/analytics_manager.h"
#include "kelto/core/kelto_manager.h"
#include "kelto/spread/spread_manager.h"
#include "kelto/spread/spread_view_support.h"

namespace KeltoKit::Spread {

void SpreadController::Reflect(engine::Reflection<SpreadController>& r) {
  r.field("spreadIconRoot", &SpreadController::spreadIconRoot)
      .field("spreadIcon", &SpreadController::spreadIcon)
      .field("coverRoot", &SpreadController::coverRoot)
      .field("spreadCover", &SpreadController::spreadCover)
      .operation("DoView", &SpreadController::DoView)
      .operation("ViewSpread", &SpreadController::ViewSpread)
      .operation("DoSpread", &SpreadController::DoSpread);
}

void SpreadController::OnEnable() {
  SpreadManager::SpreadAppUpdated.add(this, &SpreadController::UpdateSpreadIcon);
  // Each enable starts with the cover closed, even if it was open when the screen was disabled.
  setCoverShown(false);
  if (engine::RectTransform* root = spreadIconRoot.get()) {
    // Put back to rest before the bob starts, since a killed bob can leave the icon off its place.
    root->anchoredPosition = {0, 0};
    tween = StartBob(*root);
  }
}

void SpreadController::Start() { UpdateSpreadIcon(); }

void SpreadController::OnDisable() {
  // Matches the add in OnEnable, so repeated enabling does not pile up listeners.
  SpreadManager::SpreadAppUpdated.remove(this, &SpreadController::UpdateSpreadIcon);
  tween.kill();
}

// The bob goes on from the rest position.
void SpreadController::UpdateSpreadIcon() {
  RefreshIcon(spreadIcon.get());
  if (engine::RectTransform* root = spreadIconRoot.get()) root->anchoredPosition = {0, 0};
}

void SpreadController::DoView() {
  PlayButtonSound();
  ViewSpread();
}

void SpreadController::ViewSpread() {
  if (SpreadManager* manager = SpreadManager::instance()) {
    // The picture is set before the cover is shown, so the panel does not open with the previous
    // app's picture.
    ShowPicture(spreadCover.get(), manager->GetAppCover());
    if (auto* analytics = Manager::KeltoManager::analyticsManager())
      analytics->CustomEvent("spread", {{"type", "view"}, {"name", manager->GetAppName()}});
  }
  // Outside the check: without a manager the cover still opens, with whatever picture it holds.
  setCoverShown(true);
}

void SpreadController::DoSpread() {
  PlayButtonSound();
  if (SpreadManager* manager = SpreadManager::instance()) manager->DoSpread();
  setCoverShown(false);
}

void SpreadController::setCoverShown(bool shown) {
  if (engine::Node* cover = coverRoot.get()) cover->setActive(shown);
}

}  // namespace KeltoKit::Spread
