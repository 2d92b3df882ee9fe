/*
 * Runs the loading screen as two independent parts. Start chains the opening animation: the cover
 * grows, and when it is done slideIn moves the top part and the progress bar. Update counts game
 * time meanwhile, fills the bar and loads the scene when the time is up, without waiting for the
 * animation. The animation uses real time, so it plays even while the count is held.
 */
#include "kelto/ui/loading_controller.h"

#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "engine/tween/tween.h"
#include "engine/world.h"
#include "kelto/spread/spread_manager.h"

namespace KeltoKit::Loading {
namespace {

constexpr float kCoverStartScale = 0.5f;
constexpr float kCoverPopSeconds = 0.35f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kTopObjectY = -250;
constexpr float kSliderY = 0;

// Tweens the anchored y of `rect` on real time with the default ease.
void slideY(engine::RectTransform& rect, float toY) {
  // The tween's closures hold this reference instead of the raw pointer, so a step after the rect
  // is gone reads 0 and writes nothing.
  engine::Ref<engine::RectTransform> target(&rect);
  engine::TweenManager::shared()
      .to([target] { return target ? target->anchoredPosition.y : 0.0f; },
          [target](float y) {
            if (engine::RectTransform* r = target.get()) r->anchoredPosition.y = y;
          },
          toY, kSlideSeconds)
      .setUpdate(true)
      .setTarget(&rect.node());
}

}  // namespace

void LoadingController::Reflect(engine::Reflection<LoadingController>& r) {
  r.field("topObject", &LoadingController::topObject)
      .field("coverImage", &LoadingController::coverImage)
      .field("progressSlider", &LoadingController::progressSlider)
      .field("progressText", &LoadingController::progressText)
      .field("maxDuration", &LoadingController::maxDuration);
}

// Without the cross-promotion manager, or before its cover has downloaded, the template's cover
// stays: an empty cover would leave a hole in the loading screen.
void LoadingController::Start() {
  engine::Image* cover = coverImage.get();
  if (Spread::SpreadManager* spread = Spread::SpreadManager::instance(); cover && spread)
    if (auto picture = spread->GetAppCover()) cover->sprite = std::move(picture);
  // With no cover there is no pop whose completion could start the slide, so it starts here.
  if (!cover) {
    slideIn();
    return;
  }
  // Set before the tween is made, because the tween grows the cover from its current scale to 1.
  // OutBack goes a little past 1 before it settles.
  cover->node().transform().localScale = glm::vec3(kCoverStartScale);
  engine::Ref<LoadingController> self(this);
  engine::TweenManager::shared()
      .scaleTo(cover->node(), glm::vec3(1), kCoverPopSeconds)
      .setEase(engine::Ease::OutBack)
      .setUpdate(true)
      .onComplete([self] {
        if (self) self->slideIn();
      });
}

void LoadingController::slideIn() {
  if (engine::RectTransform* top = topObject.get()) slideY(*top, kTopObjectY);
  if (engine::Slider* slider = progressSlider.get())
    if (auto* rect = slider->node().getComponent<engine::RectTransform>()) slideY(*rect, kSliderY);
}

void LoadingController::Update() {
  if (isDone) return;
  timer += time().deltaTime;
  // A maxDuration of 0 or less shows a full bar and avoids a division by zero.
  if (engine::Slider* slider = progressSlider.get()) slider->setValue(maxDuration > 0 ? timer / maxDuration : 1);
  if (engine::Text* label = progressText.get()) {
    // Rounded down, so 100% does not show before the time is reached: 1.87 s of 5 s is 37.4 and
    // reads "37%".
    float percent = maxDuration > 0 ? std::floor(timer * 100 / maxDuration) : 100;
    label->text = std::to_string(static_cast<long long>(percent)) + "%";
  }
  if (timer > maxDuration) {
    // Set before the load is requested, so further updates of this component return early and do
    // not request it again.
    isDone = true;
    world()->loadScene(0);
  }
}

}  // namespace KeltoKit::Loading
