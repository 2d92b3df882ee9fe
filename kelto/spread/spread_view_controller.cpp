/*
 * Runs the promotion screen as a chain: OnEnable hides the controls and grows the cover, the end
 * of that tween starts fadeInControls, and the end of the fade unlocks the controls and starts the
 * pulse. Both ways out, DoSpread and Close, end in dismiss, which announces the closing and then
 * destroys the node.
 */
#include "kelto/spread/spread_view_controller.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/world.h"
#include "kelto/spread/spread_manager.h"
#include "kelto/spread/spread_view_support.h"

namespace KeltoKit::Spread {
namespace {

constexpr float kCoverStartScale = 0.5f;
constexpr float kCoverGrowSeconds = 0.35f;
constexpr float kControlsFadeSeconds = 1.5f;
constexpr float kPulseStartScale = 0.9f;
constexpr float kPulseHalfSeconds = 0.35f;

}  // namespace

void SpreadViewController::Reflect(engine::Reflection<SpreadViewController>& r) {
  r.field("interfaceCanvasGroup", &SpreadViewController::interfaceCanvasGroup)
      .field("spreadCover", &SpreadViewController::spreadCover)
      .field("spreadButton", &SpreadViewController::spreadButton)
      .operation("DoSpread", &SpreadViewController::DoSpread)
      .operation("Close", &SpreadViewController::Close);
}

// Touches only the picture, while OnEnable touches only the scale, so neither undoes the other
// whichever runs first.
void SpreadViewController::Setup(std::shared_ptr<const engine::Sprite> cover) {
  ShowPicture(spreadCover.get(), std::move(cover));
}

// The opening tweens are not kept: they run to their end, or die with the screen's nodes.
void SpreadViewController::OnEnable() {
  if (engine::CanvasGroup* controls = interfaceCanvasGroup.get()) {
    controls->alpha = 0;
    // Keeps the still invisible controls from taking input. With a cover they unlock after 0.35 +
    // 1.5 = 1.85 seconds.
    controls->interactable = false;
  }
  // glm::quat takes w first, so this is the identity: no rotation.
  if (engine::Node* button = spreadButton.get()) button->transform().localRotation = glm::quat(1, 0, 0, 0);
  engine::Image* cover = spreadCover.get();
  // Without a cover image there is no growth to wait for, so the chain goes on with the fade at
  // once.
  if (!cover) {
    fadeInControls();
    return;
  }
  cover->node().transform().localScale = glm::vec3(kCoverStartScale);
  // The tween may finish after the component is gone, so its callback holds a checked reference
  // and not `this`.
  engine::Ref<SpreadViewController> self(this);
  engine::TweenManager::shared()
      .scaleTo(cover->node(), glm::vec3(1), kCoverGrowSeconds)
      .setEase(engine::Ease::OutBack)
      .setUpdate(true)
      .onComplete([self] {
        if (self) self->fadeInControls();
      });
}

void SpreadViewController::fadeInControls() {
  engine::CanvasGroup* controls = interfaceCanvasGroup.get();
  if (!controls) {
    startPulse();
    return;
  }
  engine::Ref<engine::CanvasGroup> group(controls);
  engine::Ref<SpreadViewController> self(this);
  engine::TweenManager::shared()
      .to([group] { return group ? group->alpha : 1.0f; },
          [group](float alpha) {
            if (engine::CanvasGroup* g = group.get()) g->alpha = alpha;
          },
          1.0f, kControlsFadeSeconds)
      .setEase(engine::Ease::Linear)
      .setUpdate(true)
      .setTarget(&controls->node())
      .onComplete([self, group] {
        if (engine::CanvasGroup* g = group.get()) g->interactable = true;
        if (self) self->startPulse();
      });
}

void SpreadViewController::startPulse() {
  engine::Node* button = spreadButton.get();
  // The fade can end after the screen was disabled. OnDisable has then already run, and an endless
  // pulse started now would have nothing to stop it.
  if (!button || !isActiveAndEnabled()) return;
  button->transform().localScale = glm::vec3(kPulseStartScale);
  // From 0.9 to 1 and back, 0.7 seconds a cycle, repeated until the handle is killed.
  tween = engine::TweenManager::shared()
              .scaleTo(*button, glm::vec3(1), kPulseHalfSeconds)
              .setLoops(-1, engine::LoopType::Yoyo)
              .setUpdate(true)
              .handle();
}

void SpreadViewController::OnDisable() { tween.kill(); }

void SpreadViewController::DoSpread() {
  PlayButtonSound();
  if (SpreadManager* manager = SpreadManager::instance()) manager->DoSpread();
  // Closes the screen even when there is no manager to follow the promotion.
  dismiss();
}

void SpreadViewController::Close() {
  PlayButtonSound();
  dismiss();
}

void SpreadViewController::dismiss() {
  // A second tap before the requested destruction takes effect must not send the message again.
  if (node().destroyRequested()) return;
  // Sent before the destruction, so that the manager can still resolve the reference and recognise
  // the screen's type.
  node().sendMessageUpwards("ScreenDismissed", engine::Value(engine::Ref<engine::Object>(this)));
  world()->destroy(&node());
}

}  // namespace KeltoKit::Spread
