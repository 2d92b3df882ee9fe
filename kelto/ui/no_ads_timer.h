#pragma once
// Shows the timed no-ads time left as minutes and seconds ("15:00") on a label whose node fades
// in while the time runs and out when it ends. Switches itself off for a player who bought
// no-ads. It belongs with the ads (namespace Bridge) but reads the app manager, so it lives
// with the screens.
#include "engine/component.h"
#include "engine/reflection.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace KeltoKit::Bridge {

class NoAdsTimer : public engine::Component {
 public:
  engine::Ref<engine::Text> timerText;
  engine::Ref<engine::CanvasGroup> canvasGroup;  // the fade group on the same node

  // "{0:D2}:{1:D2}" of whole minutes and the whole seconds left over: 61.5 s reads "01:01".
  static std::string FormatTime(float seconds);

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  static void Reflect(engine::Reflection<NoAdsTimer>& r);

 private:
  void Show(float seconds);
};

}  // namespace KeltoKit::Bridge
