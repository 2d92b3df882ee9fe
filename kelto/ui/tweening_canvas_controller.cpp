/*
 * Keeps a map from key to panel, filled in Awake, and a reference to the current panel, which a
 * switch starts from. A switch is a chain of callbacks: close the current panel, look up the next
 * one, open it, then record it as current. Each link checks that the controller still exists
 * before using it.
 */
#include "kelto/ui/tweening_canvas_controller.h"

#include <vector>

#include "engine/log.h"

namespace KeltoKit::UI {

void TweeningCanvasController::Reflect(engine::Reflection<TweeningCanvasController>& r) {
  r.operation("PopupCanvas", &TweeningCanvasController::PopupCanvas)
      .operation("CloseCanvas", &TweeningCanvasController::CloseCanvas)
      .operation("SwitchCanvas", &TweeningCanvasController::SwitchCanvas);
}

void TweeningCanvasController::Awake() {
  std::vector<TweeningCanvas*> panels;
  node().getComponentsInChildren<TweeningCanvas>(panels);
  for (TweeningCanvas* panel : panels) {
    // This comes before the key check, so a panel whose key is already taken can still become the
    // current one.
    if (panel->defaultCanvas) _currentCanvas = panel;
    if (!_tweeningCanvasDict.emplace(panel->key, panel).second) {
      engine::log::error(describe() + ": two panels have the key \"" + panel->key + "\"; panels from " +
                         panel->describe() + " on are not registered");
      return;
    }
  }
}

TweeningCanvas* TweeningCanvasController::find(const std::string& key) const {
  auto it = _tweeningCanvasDict.find(key);
  return it == _tweeningCanvasDict.end() ? nullptr : it->second.get();
}

void TweeningCanvasController::PopupCanvas(const std::string& key) {
  if (TweeningCanvas* panel = find(key)) panel->Open(nullptr);
}

void TweeningCanvasController::CloseCanvas(const std::string& key) {
  if (TweeningCanvas* panel = find(key)) panel->Close(nullptr);
}

void TweeningCanvasController::SwitchCanvas(const std::string& key) {
  TweeningCanvas* current = _currentCanvas.get();
  if (!current) return;
  engine::Ref<TweeningCanvasController> self(this);
  // The key is captured by value because the lookup runs only after the close, when the caller's
  // string may be gone.
  current->Close([self, key] {
    if (!self) return;
    engine::Ref<TweeningCanvas> next(self->find(key));
    if (!next) return;
    next->Open([self, next] {
      if (self) self->_currentCanvas = next;
    });
  });
}

}  // namespace KeltoKit::UI
