/*
 * Holds a slider's value and mirrors it in the anchors of the fill and handle. Drags and
 * normalized values both end in setValue, which constrains the value, stores it, moves the anchors
 * and then notifies, so listeners see the new layout values. Awake does the same without
 * notifying.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/guarded_call.h"
#include "engine/log.h"
#include "engine/ui/rect_frame.h"

namespace engine {

float Slider::constrained(float value) const {
  // std::clamp requires low not above high; sorting the bounds lets a descending range such as 10
  // to 0 work.
  float clamped = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
  return wholeNumbers ? std::round(clamped) : clamped;
}

void Slider::setValue(float value) {
  // NaN differs from itself, so it would get past the equality test below and notify on every
  // call.
  if (std::isnan(value)) {
    log::error(describe() + ": value NaN refused");
    return;
  }
  float next = constrained(value);
  if (next == value_) return;
  value_ = next;
  placeFillAndHandle();
  onValueChanged.invoke();
  auto listeners = listeners_;  // a listener may add or remove listeners
  // The value is read anew for each call, so when a listener sets the slider again, the later ones
  // get the newer value.
  for (const auto& [owner, listener] : listeners) callGuarded(*this, "onValueChanged", [&] { listener(value_); });
}

float Slider::normalizedValue() const {
  // Equal bounds would divide by zero. A descending range needs no special case: with 10 to 0, the
  // value 7 gives -3 / -10 = 0.3.
  if (maxValue == minValue) return 0;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float normalized) { setValue(minValue + (maxValue - minValue) * normalized); }

void Slider::addValueListener(const void* owner, ValueListener listener) {
  listeners_.emplace_back(owner, std::move(listener));
}

void Slider::removeValueListener(const void* owner) {
  std::erase_if(listeners_, [owner](const auto& entry) { return entry.first == owner; });
}

int Slider::axis() const {
  return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const {
  return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

void Slider::dragTo(glm::vec2 canvasPoint) {
  if (!isInteractable()) return;
  const RectFrame frame = frameOf(node());
  const int a = axis();
  const float length = frame.rect.size()[a];
  if (length <= 0) return;
  // Measured from the rectangle's low edge, as the frame's origin is the pivot. With a width of
  // 200 and a centred pivot, local x 50 gives (50 + 100) / 200 = 0.75, or 0.25 once reversed.
  float along = std::clamp((frame.toLocal(canvasPoint)[a] - frame.rect.min()[a]) / length, 0.0f, 1.0f);
  setNormalizedValue(reversed() ? 1 - along : along);
}

void Slider::placeFillAndHandle() {
  const int a = axis();
  const float n = normalizedValue();
  // Writes the sliding axis alone, leaving the cross axis as designed. At 0.3 from right to left,
  // the fill spans 0.7 to 1 and the handle sits at 0.7.
  if (RectTransform* fill = fillRect.get()) {
    fill->anchorMin[a] = reversed() ? 1 - n : 0;
    fill->anchorMax[a] = reversed() ? 1 : n;
  }
  if (RectTransform* handle = handleRect.get()) handle->anchorMin[a] = handle->anchorMax[a] = reversed() ? 1 - n : n;
}

void Slider::Awake() {
  value_ = constrained(value_);
  placeFillAndHandle();
}

void Slider::Reflect(Reflection<Slider>& r) {
  r.inherit<Selectable>()
      .field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("value", &Slider::value_)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("direction", &Slider::direction)
      .field("fillRect", &Slider::fillRect)
      .field("handleRect", &Slider::handleRect)
      .field("onValueChanged", &Slider::onValueChanged);
}

}  // namespace engine
