#pragma once
// The panel controller of one screen: collects the panels on its node and below by key when it
// is created, and pops, closes or switches them. A switch closes the current panel first and
// opens the next one when the close has ended; the next panel becomes current only when its
// opening has ended. The controller does not own the panels.
#include <map>
#include <string>

#include "engine/component.h"
#include "engine/reflection.h"
#include "kelto/ui/tweening_canvas.h"

namespace KeltoKit::UI {

class TweeningCanvasController : public engine::Component {
 public:
  // Opens the panel of `key` without touching the current panel; an unknown key does nothing.
  void PopupCanvas(const std::string& key);
  // Closes the panel of `key` without touching the current panel; an unknown key does nothing.
  void CloseCanvas(const std::string& key);
  // Closes the current panel, then opens the panel of `key` (looked up when the close has ended)
  // and makes it current. Without a current panel it does nothing.
  void SwitchCanvas(const std::string& key);

  TweeningCanvas* currentCanvas() const { return _currentCanvas.get(); }
  const std::map<std::string, engine::Ref<TweeningCanvas>>& tweeningCanvasDict() const { return _tweeningCanvasDict; }

  // Registers the panels of the active subtree in hierarchy order; the last one with
  // defaultCanvas set becomes current. A repeated key stops the registration with an error.
  void Awake() override;

  static void Reflect(engine::Reflection<TweeningCanvasController>& r);

 private:
  TweeningCanvas* find(const std::string& key) const;

  std::map<std::string, engine::Ref<TweeningCanvas>> _tweeningCanvasDict;
  engine::Ref<TweeningCanvas> _currentCanvas;
};

}  // namespace KeltoKit::UI
