/*
 * Turns toast requests into one timed cycle of a panel: the event handler sets the text and opens
 * the panel, the end of the opening schedules HideToast, and the end of the closing makes the
 * toast idle again. The busy flag is set at the first step and cleared at the last, which is how
 * requests in between are dropped.
 */
#include "kelto/ui/toast_canvas_controller.h"

#include "engine/world.h"
#include "kelto/core/kelto_manager.h"
#include "kelto/events/game_event.h"
#include "kelto/localization/localization_manager.h"

namespace KeltoKit::UI {
namespace {

// How long a toast stays fully shown, in seconds of game time (held while time scale is 0).
constexpr float kToastShownSeconds = 2;

}  // namespace

using Manager::GameEvent;

void ToastCanvasController::Reflect(engine::Reflection<ToastCanvasController>& r) {
  r.field("tweeningCanvas", &ToastCanvasController::tweeningCanvas)
      .field("toastText", &ToastCanvasController::toastText)
      .operation("HideToast", &ToastCanvasController::HideToast);
}

void ToastCanvasController::Awake() {
  // A duplicate stops here: its node is already marked for destruction and must not be kept across
  // scenes.
  if (!registerOrRetire()) return;
  world()->keepAcrossScenes(&node());
}

void ToastCanvasController::Start() {
  auto* localization = Manager::KeltoManager::localizationManager();
  if (engine::Text* label = toastText.get(); label && localization) label->font = localization->font();
}

void ToastCanvasController::OnEnable() {
  if (instance() != this) return;  // a duplicate waiting for its node to go
  GameEvent::ToastPoped.add(this, &ToastCanvasController::OnToastPoped);
}

void ToastCanvasController::OnDisable() { GameEvent::ToastPoped.remove(this, &ToastCanvasController::OnToastPoped); }

void ToastCanvasController::OnToastPoped(const std::string& text) {
  if (_isToasting) return;
  _isToasting = true;
  if (engine::Text* label = toastText.get()) label->text = text;
  TweeningCanvas* panel = tweeningCanvas.get();
  if (!panel) return;  // stays toasting: later requests are dropped
  engine::Ref<ToastCanvasController> self(this);
  // With a panel closeDuration of 0.5 s and no closeDelay, a toast blocks others for 0.25 s of
  // opening, 2 s shown, 0.5 s of waiting to close and 0.25 s of fade-out, 3 s together.
  panel->Open([self] {
    if (self) self->invoke("HideToast", kToastShownSeconds);
  });
}

void ToastCanvasController::HideToast() {
  TweeningCanvas* panel = tweeningCanvas.get();
  if (!panel) return;
  engine::Ref<ToastCanvasController> self(this);
  panel->Close([self] {
    if (self) self->_isToasting = false;
  });
}

}  // namespace KeltoKit::UI
