// Sliders: values kept in range (and whole when asked), change notifications, the fill and
// handle following the value, and the value set by dragging the pointer.
#include <cmath>
#include <initializer_list>
#include <limits>

#include "engine/ui/slider.h"
#include "tests/engine/ui_test_support.h"

namespace engine::testing {
namespace {

// Every value the slider reports is logged as text in callLog(), so tests compare whole sequences
// of notifications. The range stays at 0 to 1 unless a test changes it. On this canvas a unit is a
// pixel, so x = 200 lies (200 - 100) / 400 = 0.25 of the way across.
class UiSliderTest : public UiTest {
 protected:
  // A square slider over x 100..500, y 100..500, with a fill and a handle.
  UiSliderTest() {
    Canvas* canvas = makeCanvas();
    Image* background = makeImage("Slider", &canvas->node(), at(100, 100, 400, 400));
    fill = makeRect("Fill", &background->node(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    handle = makeRect("Handle", &background->node(), {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {20, 0}});
    slider = background->node().addComponent<Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    // Registered under `this`, the key removeValueListener takes later. std::to_string prints six
    // decimals, hence entries such as "value 0.250000".
    slider->addValueListener(this, [](float value) { record("value " + std::to_string(value)); });
  }

  // Presses at `from`, then moves to each point of `path` a frame apart, then releases.
  void drag(glm::vec2 from, std::initializer_list<glm::vec2> path = {}) {
    Input::shared().pressPointer(from);
    step();
    for (glm::vec2 point : path) {
      Input::shared().movePointer(point);
      step();
    }
    Input::shared().releasePointer();
    step();
  }

  RectTransform* fill = nullptr;
  RectTransform* handle = nullptr;
  Slider* slider = nullptr;
};

struct ValueCase {
  const char* name;
  float minValue, maxValue;
  bool wholeNumbers;
  float set, expected;
  friend void PrintTo(const ValueCase& c, std::ostream* out) { *out << c.name; }
};

class UiSliderValue : public UiSliderTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(UiSliderValue, StaysInRangeAndWholeWhenAsked) {
  const ValueCase& c = GetParam();
  // The limits and rounding go in before setValue, which applies them: under the default range 15
  // would end as 1, not 10.
  slider->minValue = c.minValue;
  slider->maxValue = c.maxValue;
  slider->wholeNumbers = c.wholeNumbers;
  slider->setValue(c.set);
  EXPECT_FLOAT_EQ(slider->value(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, UiSliderValue,
                         ::testing::Values(ValueCase{"Inside", 0, 10, false, 3.25f, 3.25f},
                                           ValueCase{"AboveMax", 0, 10, false, 15, 10},
                                           ValueCase{"BelowMin", -5, 5, false, -7, -5},
                                           ValueCase{"RoundedDown", 0, 10, true, 3.4f, 3},
                                           ValueCase{"RoundedUp", 0, 10, true, 3.6f, 4},
                                           ValueCase{"WholeAndClamped", 0, 10, true, 12.7f, 10},
                                           ValueCase{"InfinityClamped", 0, 10, false,
                                                     std::numeric_limits<float>::infinity(), 10}));

TEST_F(UiSliderTest, NotifiesOnlyWhenTheValueChanges) {
  slider->onValueChanged.addListener(this, [] { record("event"); });
  slider->setValue(0.5f);
  slider->setValue(0.5f);
  slider->setValue(7);  // clamped to 1
  slider->setValue(1);
  // Starting from 0, the four calls make two changes, to 0.5 and to 1, because 7 is compared after
  // clamping. onValueChanged runs before the value listeners, although the fixture's listener was
  // added first.
  EXPECT_EQ(callLog(), (Log{"event", "value 0.500000", "event", "value 1.000000"}));
  slider->removeValueListener(this);
  slider->setValue(0);
  // The log ended in "value 1.000000" before this call, so "event" shows that onValueChanged still
  // ran and the removed listener did not.
  EXPECT_EQ(callLog().back(), "event");
}

// NaN is unequal even to itself, so a plain "has it changed" comparison would see a change on
// every call.
TEST_F(UiSliderTest, NaNIsRefusedAndChangesNothing) {
  slider->setValue(0.3f);
  callLog().clear();
  LogCapture capture;
  slider->setValue(std::nanf(""));
  EXPECT_FLOAT_EQ(slider->value(), 0.3f);
  EXPECT_TRUE(callLog().empty());
  EXPECT_TRUE(capture.has(LogLevel::Error, "Slider: value NaN refused"));
}

// The fill reaches from the starting edge to the value. The handle's two anchors meet at the value
// along the sliding axis and span the other axis. RightToLeft at 0.25 gives a fill from x 0.75 to
// 1 and a handle at 0.75, while the test point, a quarter across, reads 1 - 0.25 = 0.75.
struct DirectionCase {
  const char* name;
  SliderDirection direction;
  glm::vec2 fillMin, fillMax, handleMin, handleMax;  // anchors at a quarter of the range
  float valueAtPoint;  // the value under (200, 400): a quarter across, three quarters up
  friend void PrintTo(const DirectionCase& c, std::ostream* out) { *out << c.name; }
};

class UiSliderDirection : public UiSliderTest, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(UiSliderDirection, FillAndHandleShowTheValue) {
  const DirectionCase& c = GetParam();
  slider->direction = c.direction;
  // No frame is stepped before the checks, so setValue itself has to move the anchors. Exact
  // comparison works because 0.25 and 0.75 are exact in binary.
  slider->setValue(0.25f);
  EXPECT_EQ(fill->anchorMin, c.fillMin);
  EXPECT_EQ(fill->anchorMax, c.fillMax);
  EXPECT_EQ(handle->anchorMin, c.handleMin);
  EXPECT_EQ(handle->anchorMax, c.handleMax);
}

TEST_P(UiSliderDirection, PressingSetsTheValueUnderThePointer) {
  slider->direction = GetParam().direction;
  Input::shared().pressPointer({200, 400});
  step();
  EXPECT_FLOAT_EQ(slider->value(), GetParam().valueAtPoint);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UiSliderDirection,
    ::testing::Values(
        DirectionCase{"LeftToRight", SliderDirection::LeftToRight, {0, 0}, {0.25f, 1}, {0.25f, 0}, {0.25f, 1}, 0.25f},
        DirectionCase{"RightToLeft", SliderDirection::RightToLeft, {0.75f, 0}, {1, 1}, {0.75f, 0}, {0.75f, 1}, 0.75f},
        DirectionCase{"BottomToTop", SliderDirection::BottomToTop, {0, 0}, {1, 0.25f}, {0, 0.25f}, {0, 0.25f}, 0.75f},
        DirectionCase{"TopToBottom", SliderDirection::TopToBottom, {0, 0.75f}, {1, 1}, {0, 0.75f}, {0, 0.75f}, 0.25f}));

TEST_F(UiSliderTest, DraggingFollowsThePointerUntilTheRelease) {
  // x = 900 is past the right edge at 500, yet the drag goes on and clamps to 1.
  drag({200, 300}, {{400, 300}, {900, 300}});
  EXPECT_EQ(callLog(), (Log{"value 0.250000", "value 0.750000", "value 1.000000"}));
  Input::shared().pressPointer({700, 700});
  step();
  // This is the slider's middle, which would give 0.5 if the press outside had started a drag.
  Input::shared().movePointer({300, 300});
  step();
  EXPECT_FLOAT_EQ(slider->value(), 1) << "a press elsewhere does not drag the slider";
}

TEST_F(UiSliderTest, DraggingWithWholeNumbersSnaps) {
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  drag({192, 300}, {{210, 300}, {220, 300}});  // 2.3, 2.75, 3.0
  // 2.75 has already rounded to 3, so the move to 3.0 changes nothing and adds no third entry. The
  // fill follows the rounded value, 3 / 10.
  EXPECT_EQ(callLog(), (Log{"value 2.000000", "value 3.000000"}));
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.3f);
}

TEST_F(UiSliderTest, ASliderThatTakesNoInputIsNotDragged) {
  slider->interactable = false;
  drag({200, 300}, {{400, 300}});
  EXPECT_FLOAT_EQ(slider->value(), 0);
  EXPECT_TRUE(callLog().empty());
}

}  // namespace
}  // namespace engine::testing
