#pragma once
// The toast: a short, already localized text shown for two seconds when GameEvent::ToastPoped
// is raised. Toasts are not queued: a request while one is on screen (from the start of its
// fade-in to the end of its close) is dropped. One instance lives across scene loads.
#include <string>

#include "engine/reflection.h"
#include "engine/ui/text.h"
#include "kelto/ui/tweening_canvas.h"
#include "kelto/utils/singleton.h"

namespace KeltoKit::UI {

class ToastCanvasController : public Utils::Singleton<ToastCanvasController> {
 public:
  engine::Ref<TweeningCanvas> tweeningCanvas;
  engine::Ref<engine::Text> toastText;

  bool isToasting() const { return _isToasting; }
  // Closes the panel; the toast is idle again when the close has ended.
  void HideToast();

  void Awake() override;
  // Takes the localization font when the localization manager exists.
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(engine::Reflection<ToastCanvasController>& r);

 private:
  void OnToastPoped(const std::string& text);

  bool _isToasting = false;
};

}  // namespace KeltoKit::UI
