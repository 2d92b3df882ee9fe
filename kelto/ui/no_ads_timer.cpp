/*
 * Polls the app manager's no-ads time at every fixed step and shows or hides the label through the
 * alpha of its canvas group. Awake hides it first, so nothing shows until Start or FixedUpdate
 * finds time left.
 */
#include "kelto/ui/no_ads_timer.h"

#include <cmath>
#include <string>

#include "engine/format.h"
#include "engine/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "kelto/core/kelto_manager.h"

namespace KeltoKit::Bridge {

using Manager::KeltoManager;

void NoAdsTimer::Reflect(engine::Reflection<NoAdsTimer>& r) { r.field("timerText", &NoAdsTimer::timerText); }

std::string NoAdsTimer::FormatTime(float seconds) {
  // Minutes are not wrapped into hours: 3600 s reads "60:00". Fractions are dropped, so the last
  // part-second reads "00:00" while the label is still visible.
  const int minutes = static_cast<int>(std::floor(seconds / 60));
  const int rest = static_cast<int>(std::floor(std::fmod(seconds, 60.0f)));
  return engine::format("{0:D2}:{1:D2}", minutes, rest);
}

void NoAdsTimer::Awake() {
  canvasGroup = node().getComponent<engine::CanvasGroup>();
  if (!canvasGroup) {
    engine::log::error(describe() + ": NoAdsTimer needs a CanvasGroup on its node; the timer never fades");
    return;
  }
  canvasGroup->alpha = 0;
}

void NoAdsTimer::Start() {
  const KeltoManager* manager = KeltoManager::instance();
  if (!manager || manager->noAds()) {
    // Stops FixedUpdate for good cases of bought no-ads or no manager; the alpha stays at the 0
    // set in Awake.
    setEnabled(false);
    return;
  }
  if (manager->noAdsTimer() > 0) Show(manager->noAdsTimer());
}

void NoAdsTimer::FixedUpdate() {
  const KeltoManager* manager = KeltoManager::instance();
  if (!manager) return;
  if (manager->noAdsTimer() > 0) Show(manager->noAdsTimer());
  else if (canvasGroup) canvasGroup->alpha = 0;
}

void NoAdsTimer::Show(float seconds) {
  if (canvasGroup) canvasGroup->alpha = 1;
  if (timerText) timerText->text = FormatTime(seconds);
}

}  // namespace KeltoKit::Bridge
