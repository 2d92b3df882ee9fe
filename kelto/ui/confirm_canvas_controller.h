#pragma once
// The yes/no dialog the app manager creates for the spin wheel offer, the level unlock and the
// remove-ads offer. It opens its panel when it starts; Confirm and Cancel (bound to its two
// buttons) close the panel and, once the close has ended, answer the callback and destroy the
// dialog. The answer is given once, whichever button is pressed how often.
#include <functional>

#include "engine/component.h"
#include "engine/reflection.h"
#include "kelto/core/screen_interfaces.h"
#include "kelto/ui/tweening_canvas.h"

namespace KeltoKit::UI {

class ConfirmCanvasController : public engine::Component, public IConfirmDialog {
 public:
  void Setup(std::function<void(bool confirmed)> callback) override;
  virtual void Confirm();
  virtual void Cancel();

  // Finds the first panel on the dialog's node or below and opens it.
  void Start() override;

  static void Reflect(engine::Reflection<ConfirmCanvasController>& r);

 protected:
  void CloseEnd();

  std::function<void(bool confirmed)> callback;
  engine::Ref<TweeningCanvas> tweeningCanvas;

 private:
  void answer(bool confirmed, float pitch);
};

}  // namespace KeltoKit::UI
