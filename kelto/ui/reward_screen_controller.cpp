/*
 * Plays a reward as a chain of steps: the closed box wobbles, the open box punches, then the rays
 * and the reward appear. Both ShowReward overloads fill in the pictures and the count first and
 * then start wobble, which hands a "done" function along through openBox to reveal. The currency
 * overload uses it to show the balance once the reward has risen. Close ends the screen at any
 * point and runs the caller's callback, which is separate from "done".
 */
#include "kelto/ui/reward_screen_controller.h"

#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "engine/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "kelto/audio/audio_player.h"
#include "kelto/core/kelto_manager.h"

namespace KeltoKit::UI {
namespace {

using engine::Ease;

constexpr float kWobbleDegrees = 10;
constexpr float kWobbleHalfSwingSeconds = 0.1f;
// Keep this even: each Yoyo loop is one half swing, so 4 loops go out, back, out, back and end at
// the starting angle after 0.4 s.
constexpr int kWobbleHalfSwings = 4;
constexpr float kPunchSeconds = 0.35f;
constexpr int kPunchVibrato = 8;
constexpr float kRaysOpacity = 0.5f;
constexpr float kRaysFadeSeconds = 2.5f;
constexpr float kRaysTurnToDegrees = 10;  // each loop turns from the template angle to this, then on
constexpr float kRaysLoopSeconds = 1;
// Counted from reveal, so with the closed box, the open box and the reward all set, the reward has
// risen about 0.4 + 0.35 + 1 + 0.5 = 2.25 s after ShowReward.
constexpr float kRiseDelaySeconds = 1;
constexpr float kRiseSeconds = 0.5f;
constexpr float kRiseToY = 100;

}  // namespace

void RewardScreenController::Reflect(engine::Reflection<RewardScreenController>& r) {
  r.field("boxClose", &RewardScreenController::boxClose)
      .field("boxOpen", &RewardScreenController::boxOpen)
      .field("gradient", &RewardScreenController::gradient)
      .field("rewardPreview", &RewardScreenController::rewardPreview)
      .field("rewardObject", &RewardScreenController::rewardObject)
      .field("rewardCount", &RewardScreenController::rewardCount)
      .field("rewardIcon", &RewardScreenController::rewardIcon)
      .field("currencyLabelTemplate", &RewardScreenController::currencyLabelTemplate)
      .operation("Close", &RewardScreenController::Close);
}

void RewardScreenController::ShowReward(std::shared_ptr<const engine::Sprite> itemIcon, int itemCount,
                                        std::shared_ptr<const engine::Sprite> previewIcon,
                                        std::function<void()> onClosed) {
  // Kept until Close; the end of the animation does not call it.
  callback = std::move(onClosed);
  showCount(itemCount);
  if (engine::Image* icon = rewardIcon.get()) icon->sprite = std::move(itemIcon);
  showPreview(std::move(previewIcon));
  wobble(nullptr);
}

void RewardScreenController::ShowReward(int currencyIndex, int count, std::function<void()> onClosed) {
  callback = std::move(onClosed);
  showCount(count);
  showPreview(nullptr);
  auto* manager = Manager::KeltoManager::instance();
  const auto* currencies = manager ? manager->currencies() : nullptr;
  // A bad index or missing settings costs only the icon and the balance. The count is already set
  // and the animation still plays, so the player can close the screen as usual.
  if (!currencies || currencyIndex < 0 || currencyIndex >= static_cast<int>(currencies->size())) {
    engine::log::error(describe() + ": there is no currency " + std::to_string(currencyIndex) +
                       " in the settings; the reward shows no icon and no balance");
    wobble(nullptr);
    return;
  }
  if (engine::Image* icon = rewardIcon.get()) icon->sprite = (*currencies)[static_cast<std::size_t>(currencyIndex)].icon;
  engine::Ref<RewardScreenController> self(this);
  // The balance label waits for the end of the chain. The reference guards against the screen
  // being gone by then.
  wobble([self, currencyIndex] {
    if (self) self->showCurrencyLabel(currencyIndex);
  });
}

void RewardScreenController::Close() {
  // The node lives on for a while after its destruction is requested, so a second click could
  // still arrive; it must not repeat the sound, the message or the callback.
  if (node().destroyRequested()) return;
  if (Audio::AudioPlayer::IsInstanceExists()) Audio::AudioPlayer::instance()->PlaySFX(1.0f);
  node().sendMessageUpwards("ScreenDismissed", engine::Value(engine::Ref<engine::Object>(this)));
  // The member is emptied before the call, so a Close reached from inside the callback finds
  // nothing to run a second time. Destruction is requested last, while the message and the
  // callback still have a live screen.
  if (auto onClosed = std::exchange(callback, nullptr)) onClosed();
  world()->destroy(&node());
}

// An image without a picture draws a plain rectangle of its colour, which would cover the count
// rising over the box; so without a preview the preview goes.
void RewardScreenController::showPreview(std::shared_ptr<const engine::Sprite> previewIcon) {
  engine::Image* preview = rewardPreview.get();
  if (!preview) return;
  // Also switches the node back on when there is a picture, in case an earlier call had hidden it.
  preview->node().setActive(previewIcon != nullptr);
  if (previewIcon) preview->sprite = std::move(previewIcon);
}

void RewardScreenController::showCount(int count) {
  if (engine::Text* label = rewardCount.get()) label->text = "+" + std::to_string(count);
}

// Each step of the box animation goes on at once when its node is missing. Every tween targets a
// node below the screen, so the animation ends with the screen.
void RewardScreenController::wobble(std::function<void()> done) {
  engine::Node* closed = boxClose.get();
  // Without a closed box the chain moves on directly, taking "done" along so that the final step
  // is not lost.
  if (!closed) {
    openBox(std::move(done));
    return;
  }
  engine::Ref<RewardScreenController> self(this);
  engine::TweenManager::shared()
      .rotateZ(*closed, kWobbleDegrees, kWobbleHalfSwingSeconds)
      .setEase(Ease::Linear)
      .setLoops(kWobbleHalfSwings, engine::LoopType::Yoyo)
      .onComplete([self, done = std::move(done)] {
        // The stored function is const inside this closure, so openBox receives a copy.
        if (self) self->openBox(done);
      });
}

void RewardScreenController::openBox(std::function<void()> done) {
  // Hidden in the same step that shows the open box, so the two are not seen together.
  if (engine::Node* closed = boxClose.get()) closed->setActive(false);
  engine::Node* opened = boxOpen.get();
  if (!opened) {
    // Skips the punch but keeps the order: reveal still follows the box.
    reveal(std::move(done));
    return;
  }
  opened->setActive(true);
  engine::Ref<RewardScreenController> self(this);
  engine::TweenManager::shared()
      .punchScale(*opened, glm::vec3(1), kPunchSeconds, kPunchVibrato, 1)
      .onComplete([self, done = std::move(done)] {
        if (self) self->reveal(done);
      });
}

void RewardScreenController::reveal(std::function<void()> done) {
  engine::TweenManager& tweens = engine::TweenManager::shared();
  // The rays run beside the reward and nothing waits for them. Their fade takes 2.5 s, longer than
  // the reward's delay and rise together.
  if (engine::Image* rays = gradient.get()) {
    engine::Ref<engine::Image> image(rays);
    tweens.to([image] { return image ? image->color.a : 0.0f; },
              [image](float alpha) {
                if (engine::Image* i = image.get()) i->color.a = alpha;
              },
              kRaysOpacity, kRaysFadeSeconds)
        .setEase(Ease::Linear)
        .setTarget(&rays->node());
    // The loop count of -1 repeats without end, and Incremental starts each loop where the last
    // one stopped, so the rays keep turning instead of jumping back. It has no completion to chain
    // on.
    tweens.rotateZ(rays->node(), kRaysTurnToDegrees, kRaysLoopSeconds).setEase(Ease::Linear).setLoops(-1, engine::LoopType::Incremental);
  }
  engine::CanvasGroup* reward = rewardObject.get();
  if (!reward) {
    // With no reward to raise there is nothing to wait for, so the final step runs at once. It is
    // empty for item rewards, hence the test.
    if (done) done();
    return;
  }
  engine::Ref<engine::CanvasGroup> group(reward);
  engine::Tween* last = &tweens
                             .to([group] { return group ? group->alpha : 0.0f; },
                                 [group](float alpha) {
                                   if (engine::CanvasGroup* g = group.get()) g->alpha = alpha;
                                 },
                                 1, kRiseSeconds)
                             .setDelay(kRiseDelaySeconds)
                             .setEase(Ease::Linear)
                             .setTarget(&reward->node());
  // The rise is optional: without a rect transform the reward only fades in. It shares the fade's
  // delay and length, so the two run together.
  if (engine::Ref<engine::RectTransform> rect(reward->node().getComponent<engine::RectTransform>()); rect) {
    last = &tweens
                .to([rect] { return rect ? rect->anchoredPosition.y : 0.0f; },
                    [rect](float y) {
                      if (engine::RectTransform* r = rect.get()) r->anchoredPosition.y = y;
                    },
                    kRiseToY, kRiseSeconds)
                .setDelay(kRiseDelaySeconds)
                .setEase(Ease::Linear)
                .setTarget(&reward->node());
  }
  // Attached to one tween only, so the final step runs once: to the rise if there is one, else to
  // the fade.
  last->onComplete(std::move(done));
}

void RewardScreenController::showCurrencyLabel(int currencyIndex) {
  Currency::UI::CurrencyLabel* original = currencyLabelTemplate.get();
  if (!original) {
    engine::log::warning(describe() + ": no currencyLabelTemplate is set; the new balance is not shown");
    return;
  }
  // Created under the screen's own node, so it goes away with the screen.
  Currency::UI::CurrencyLabel* label = world()->instantiate(*original, &node());
  // The index is set before Setup, so that the label is prepared for this currency and not for the
  // template's.
  label->currencyIndex = currencyIndex;
  label->Setup();
}

}  // namespace KeltoKit::UI
