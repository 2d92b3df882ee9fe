#pragma once
// The promotion screen: the cover grows in, then the controls fade in and only then take input,
// and the follow button pulses. Closing tells the nodes above (the app manager's among them)
// with "ScreenDismissed" and removes the screen.
#include <memory>

#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace KeltoKit::Spread {

class SpreadViewController : public engine::Component {
 public:
  engine::Ref<engine::CanvasGroup> interfaceCanvasGroup;  // the screen's controls
  engine::Ref<engine::Image> spreadCover;
  engine::Ref<engine::Node> spreadButton;  // the follow button, pulsing

  // Shows `cover` (the manager passes the promoted app's cover right after creating the screen).
  void Setup(std::shared_ptr<const engine::Sprite> cover);
  // Follow button: button sound, the manager's DoSpread, then closes without a second sound.
  void DoSpread();
  // Close button: button sound, then closes.
  void Close();

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(engine::Reflection<SpreadViewController>& r);

 private:
  void fadeInControls();
  void startPulse();
  void dismiss();

  engine::TweenHandle tween;  // the running pulse
};

}  // namespace KeltoKit::Spread
