/*
 * Runs two independent tweens for an Open or a Close: a fade of the whole content, which also
 * decides when input is switched and when the caller's callback runs, and an optional animation of
 * an inner part, which reports its end to nobody. The began event and the sound fire inside the
 * call itself, the ended event at the end of the fade. On closing, the fade is delayed by the
 * animation's full length so that the part can finish while still visible.
 */
#include "kelto/ui/tweening_canvas.h"

#include <glm/glm.hpp>

#include "engine/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "kelto/audio/audio_player.h"

namespace KeltoKit::UI {
namespace {

constexpr float kContentFadeSeconds = 0.25f;

}  // namespace

void TweeningCanvas::Reflect(engine::Reflection<TweeningCanvas>& r) {
  r.field("defaultCanvas", &TweeningCanvas::defaultCanvas)
      .field("key", &TweeningCanvas::key)
      .field("contentGroup", &TweeningCanvas::contentGroup)
      .field("animatingGroup", &TweeningCanvas::animatingGroup)
      .field("openAnimationType", &TweeningCanvas::openAnimationType)
      .field("openStartValue", &TweeningCanvas::openStartValue)
      .field("openEndValue", &TweeningCanvas::openEndValue)
      .field("openDuration", &TweeningCanvas::openDuration)
      .field("openDelay", &TweeningCanvas::openDelay)
      .field("openEase", &TweeningCanvas::openEase)
      .field("openSFX", &TweeningCanvas::openSFX)
      .field("openBeganEvent", &TweeningCanvas::openBeganEvent)
      .field("openEndedEvent", &TweeningCanvas::openEndedEvent)
      .field("closeAnimationType", &TweeningCanvas::closeAnimationType)
      .field("closeStartValue", &TweeningCanvas::closeStartValue)
      .field("closeEndValue", &TweeningCanvas::closeEndValue)
      .field("closeDuration", &TweeningCanvas::closeDuration)
      .field("closeDelay", &TweeningCanvas::closeDelay)
      .field("closeEase", &TweeningCanvas::closeEase)
      .field("closeSFX", &TweeningCanvas::closeSFX)
      .field("closeBeganEvent", &TweeningCanvas::closeBeganEvent)
      .field("closeEndedEvent", &TweeningCanvas::closeEndedEvent)
      .operation("Open", static_cast<void (TweeningCanvas::*)()>(&TweeningCanvas::Open))
      .operation("Close", static_cast<void (TweeningCanvas::*)()>(&TweeningCanvas::Close));
}

void TweeningCanvas::Start() {
  engine::CanvasGroup* group = contentGroup.get();
  if (!group) {
    engine::log::warning(describe() + ": no contentGroup is set; the panel shows and hides nothing");
    return;
  }
  // Only visibility is set here; alpha and the input flags stay as the group has them until an
  // Open or a Close.
  if (!shownOrHidden_) group->node().setActive(defaultCanvas);
}

void TweeningCanvas::Open(std::function<void()> callback) {
  shownOrHidden_ = true;
  if (engine::CanvasGroup* group = contentGroup.get()) {
    // Alpha goes to 0 before the node is activated, so the content does not show at its old
    // opacity before the fade starts.
    group->alpha = 0;
    group->node().setActive(true);
  }
  engine::Ref<TweeningCanvas> self(this);
  fadeContent(1, 0, [self] {
    if (self) self->OpenBagan();
  }, [self, callback = std::move(callback)] {
    // If the panel is destroyed before the fade ends, the callback is not run, so callers must not
    // rely on it for cleanup.
    if (self) self->OpenEnded(callback);
  });
  openBeganEvent.invoke();
  playButtonSound(openSFX);
  // Nothing ties this animation to the fade: with the default openDuration of 0.5 s and no delay,
  // OpenEnded runs at 0.25 s while the part is still moving.
  animate({openAnimationType, openStartValue, openEndValue, openDuration, openDelay, openEase});
}

void TweeningCanvas::Close(std::function<void()> callback) {
  shownOrHidden_ = true;
  engine::Ref<TweeningCanvas> self(this);
  // The fade waits for the inner animation: a closeDuration of 0.5 s and a closeDelay of 0.1 s
  // start it at 0.6 s, and the content is hidden at 0.85 s.
  fadeContent(0, closeDuration + closeDelay, [self] {
    if (self) self->CloseBagan();
  }, [self, callback = std::move(callback)] {
    if (self) self->CloseEnded(callback);
  });
  closeBeganEvent.invoke();
  playButtonSound(closeSFX);
  animate({closeAnimationType, closeStartValue, closeEndValue, closeDuration, closeDelay, closeEase});
}

void TweeningCanvas::OpenBagan() { setContentInput(false); }

void TweeningCanvas::OpenEnded(const std::function<void()>& callback) {
  setContentInput(true);
  openEndedEvent.invoke();
  if (callback) callback();
}

void TweeningCanvas::CloseBagan() { setContentInput(false); }

void TweeningCanvas::CloseEnded(const std::function<void()>& callback) {
  // Hiding comes before the event and the callback, so a listener that calls Open on this panel
  // again leaves it active.
  if (engine::CanvasGroup* group = contentGroup.get()) group->node().setActive(false);
  closeEndedEvent.invoke();
  if (callback) callback();
}

// Both the opening and the closing fade turn input off when they start; it comes back only through
// OpenEnded.
void TweeningCanvas::setContentInput(bool takesInput) {
  if (engine::CanvasGroup* group = contentGroup.get()) {
    group->interactable = takesInput;
    group->blocksRaycasts = takesInput;
  }
}

// The fade keeps its timing without a content group, so callers still get their callback.
void TweeningCanvas::fadeContent(float to, float delay, std::function<void()> began, std::function<void()> ended) {
  engine::Ref<engine::CanvasGroup> group = contentGroup;
  // Open has set alpha to 0 by now, but Close sets nothing, so its fade goes down from whatever
  // alpha the group has. The getter and the setter test the reference because the group may be
  // destroyed while the tween runs.
  engine::TweenManager::shared()
      .to([group] { return group ? group->alpha : 0.0f; },
          [group](float alpha) {
            if (engine::CanvasGroup* g = group.get()) g->alpha = alpha;
          },
          to, kContentFadeSeconds)
      .setDelay(delay)
      .setUpdate(true)
      .setTarget(&node())
      .onStart(std::move(began))
      .onComplete(std::move(ended));
}

void TweeningCanvas::animate(const Animation& animation) {
  engine::CanvasGroup* group = animatingGroup.get();
  if (!group) return;
  engine::TweenManager& tweens = engine::TweenManager::shared();
  engine::Node& target = group->node();
  engine::Tween* tween = nullptr;
  switch (animation.type) {
    case AnimationType::FADE: {
      engine::Ref<engine::CanvasGroup> fading(group);
      // The start value is applied at once, not after the delay, so the part already rests there
      // while the delay runs; the scale and position cases do the same.
      group->alpha = animation.startValue;
      tween = &tweens.to([fading] { return fading ? fading->alpha : 0.0f; },
                         [fading](float alpha) {
                           if (engine::CanvasGroup* g = fading.get()) g->alpha = alpha;
                         },
                         animation.endValue, animation.duration);
      tween->setTarget(&target);
      break;
    }
    case AnimationType::SCALE:
      target.transform().localScale = glm::vec3(animation.startValue);
      tween = &tweens.scaleTo(target, glm::vec3(animation.endValue), animation.duration);
      break;
    case AnimationType::AnchorPosX:
    case AnimationType::AnchorPosY: {
      engine::Ref<engine::RectTransform> rect(target.getComponent<engine::RectTransform>());
      if (!rect) return;
      // Index 0 is x and 1 is y, so one pair of closures serves both types and the other
      // coordinate is left alone.
      const int axis = animation.type == AnimationType::AnchorPosX ? 0 : 1;
      rect->anchoredPosition[axis] = animation.startValue;
      tween = &tweens.to([rect, axis] { return rect ? rect->anchoredPosition[axis] : 0.0f; },
                         [rect, axis](float value) {
                           if (engine::RectTransform* r = rect.get()) r->anchoredPosition[axis] = value;
                         },
                         animation.endValue, animation.duration);
      tween->setTarget(&target);
      break;
    }
    // These types leave before the shared setup below, which needs a tween to work on.
    case AnimationType::NONE:
    case AnimationType::PosX:
    case AnimationType::PosY:
      return;
  }
  tween->setDelay(animation.delay).setEase(animation.ease).setUpdate(true);
}

void TweeningCanvas::playButtonSound(bool wanted) const {
  if (wanted && Audio::AudioPlayer::IsInstanceExists()) Audio::AudioPlayer::instance()->PlaySFX(1.0f);
}

}  // namespace KeltoKit::UI
