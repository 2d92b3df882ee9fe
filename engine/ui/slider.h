#pragma once
// A slider: a value between minValue and maxValue, set in code or by dragging the pointer over
// the slider's rectangle. It keeps its fill rectangle's anchors spanning the filled part and its
// handle's anchors at the value, so the layout shows the value.
#include <array>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/event_list.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
 public:
  using ValueListener = std::function<void(float value)>;

  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;  // the value is rounded to whole numbers
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;    // optional
  Ref<RectTransform> handleRect;  // optional
  EventList onValueChanged;       // designer calls, then the code listeners

  float value() const { return value_; }
  // Clamps (and rounds with wholeNumbers); when the value changes, places the fill and handle
  // and notifies. NaN is refused with an error.
  void setValue(float value);
  float normalizedValue() const;  // 0 at minValue, 1 at maxValue
  void setNormalizedValue(float normalized);

  void addValueListener(const void* owner, ValueListener listener);
  void removeValueListener(const void* owner);

  // Sets the value under a pointer at `canvasPoint` (canvas units), when the slider takes input.
  void dragTo(glm::vec2 canvasPoint);

  // Brings a designer's value into range and places the fill and handle, without notifying.
  void Awake() override;

  static void Reflect(Reflection<Slider>& r);

 private:
  float constrained(float value) const;
  int axis() const;
  bool reversed() const;
  void placeFillAndHandle();

  float value_ = 0;
  std::vector<std::pair<const void*, ValueListener>> listeners_;
};

template <>
struct EnumNames<SliderDirection> {
  static constexpr std::array<std::string_view, 4> names{"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
};

}  // namespace engine
