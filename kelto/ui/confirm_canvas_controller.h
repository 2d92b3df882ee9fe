#pragma once
// The yes/no dialog the app manager creates for the spin wheel offer, the level unlock and the
// remove-ads offer. It opens its panel when it starts; Confirm and Cancel (bound to its two
// buttons) close the panel and, once the close has ended, answer the callback and destroy the
// dialog. The answer is given once, whichever button is pressed how often. A dialog that
// promises a video for its offer (`confirmWithVideo`) confirms only once a rewarded video has
// been watched to its end; without a video, or after a skipped one, it toasts why and stays.
#include <functional>

#include "engine/component.h"
#include "engine/reflection.h"
#include "kelto/core/screen_interfaces.h"
#include "kelto/ui/tweening_canvas.h"

namespace KeltoKit::UI {

class ConfirmCanvasController : public engine::Component, public IConfirmDialog {
 public:
  bool confirmWithVideo = false;  // Confirm plays a rewarded video first (placement `videoIndex`)
  int videoIndex = 0;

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
  void ConfirmAfterVideo();

  bool _videoShowing = false;  // a press while the video plays is not a second request
};

}  // namespace KeltoKit::UI
