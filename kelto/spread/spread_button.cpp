/*
 * Links a button's clicks to the promotion manager. View serves both the click and the reflected
 * operation, and plays its sound even when no manager exists.
 */
#include "kelto/spread/spread_button.h"

#include "engine/log.h"
#include "engine/ui/button.h"
#include "kelto/spread/spread_manager.h"
#include "kelto/spread/spread_view_support.h"

namespace KeltoKit::Spread {

void SpreadButton::Reflect(engine::Reflection<SpreadButton>& r) { r.operation("View", &SpreadButton::View); }

void SpreadButton::Start() {
  auto* button = node().getComponentInChildren<engine::Button>(true);
  if (!button) {
    engine::log::warning(describe() + ": there is no button on its node or below it; it opens nothing");
    return;
  }
  // The handler tests this reference on each click instead of relying on a bare pointer to the
  // component.
  engine::Ref<SpreadButton> self(this);
  button->onClick.addListener(this, [self] {
    if (self) self->View();
  });
}

void SpreadButton::View() {
  PlayButtonSound();
  if (SpreadManager* manager = SpreadManager::instance()) manager->DoView();
}

}  // namespace KeltoKit::Spread
