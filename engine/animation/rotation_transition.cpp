/*
 * Turns a node between two angles by rewriting its local rotation. PlayIn and PlayOut both go
 * through play, which stores the two ends and poses the first at once; Update then carries the
 * turn forward until the last angle is applied and the callback runs.
 */
#include "engine/animation/rotation_transition.h"

#include <utility>

namespace engine {

void RotationTransition::Reflect(Reflection<RotationTransition>& r) {
  r.field("axis", &RotationTransition::axis)
      .field("startAngle", &RotationTransition::startAngle)
      .field("endAngle", &RotationTransition::endAngle)
      .field("duration", &RotationTransition::duration)
      .field("ease", &RotationTransition::ease);
}

void RotationTransition::PlayIn(std::function<void()> onDone) { play(startAngle, endAngle, std::move(onDone)); }

void RotationTransition::PlayOut(std::function<void()> onDone) { play(endAngle, startAngle, std::move(onDone)); }

void RotationTransition::play(float from, float to, std::function<void()> onDone) {
  from_ = from;
  to_ = to;
  elapsed_ = 0;
  playing_ = true;
  onDone_ = std::move(onDone);
  apply(from);
}

void RotationTransition::Update() {
  if (!playing_) return;
  elapsed_ += time().unscaledDeltaTime;
  if (elapsed_ < duration) {
    apply(from_ + (to_ - from_) * evaluate(ease, elapsed_, duration));
    return;
  }
  // Applies the exact end angle, so a long last frame cannot overshoot. A duration of 0 lands here
  // on the first Update.
  apply(to_);
  playing_ = false;
  // Taken first: the callback may start the next turn.
  if (std::function<void()> done = std::exchange(onDone_, nullptr)) done();
}

void RotationTransition::apply(float degrees) {
  // Captured once and then kept, so repeated turns start from the same pose instead of adding up.
  if (!rest_) rest_ = transform().localRotation;
  static const glm::vec3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  angle_ = degrees;
  transform().localRotation = *rest_ * glm::angleAxis(glm::radians(degrees), axes[static_cast<int>(axis)]);
}

}  // namespace engine
