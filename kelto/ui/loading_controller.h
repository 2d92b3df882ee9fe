#pragma once
// The loading screen: the cover picture pops in, the top part and the progress bar slide into
// view, and the bar and a percentage count game time up to maxDuration; then the scene with
// build index 0 is loaded, once. A time scale of 0 holds it.
#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace KeltoKit::Loading {

class LoadingController : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> topObject;  // slid into view
  engine::Ref<engine::Image> coverImage;
  engine::Ref<engine::Slider> progressSlider;  // 0 to 1
  engine::Ref<engine::Text> progressText;      // "37%"
  float maxDuration = 5;                       // seconds of game time

  void Start() override;
  void Update() override;

  static void Reflect(engine::Reflection<LoadingController>& r);

 private:
  void slideIn();

  float timer = 0;  // seconds of game time so far
  bool isDone = false;
};

}  // namespace KeltoKit::Loading
