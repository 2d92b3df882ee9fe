#pragma once
// Shared pieces of the UI tests: a world with Input and the UI event system installed, a screen
// of 1080 x 1920 pixels (so one canvas unit is one pixel on a default canvas), and builders for
// canvases, rectangles and images.
#include <ostream>

#include "engine/device.h"
#include "engine/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui.h"
#include "engine/ui/ui_event_system.h"
#include "tests/engine/engine_test_support.h"

namespace engine {
inline void PrintTo(const Rect& r, std::ostream* out) {
  *out << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}
}  // namespace engine

namespace engine::testing {

// The values of a RectTransform, for tables.
struct Placement {
  glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, position{0}, size{100};
};

// A rectangle pinned by its lower-left corner to the parent's lower-left corner.
inline Placement at(float x, float y, float width, float height) {
  return {{0, 0}, {0, 0}, {0, 0}, {x, y}, {width, height}};
}

inline void expectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3) << ::testing::PrintToString(actual);
  EXPECT_NEAR(actual.y, expected.y, 1e-3) << ::testing::PrintToString(actual);
  EXPECT_NEAR(actual.width, expected.width, 1e-3) << ::testing::PrintToString(actual);
  EXPECT_NEAR(actual.height, expected.height, 1e-3) << ::testing::PrintToString(actual);
}

class UiTest : public EngineTest {
 protected:
  UiTest() : savedDevice_(device()) {
    registerUiComponents();
    device().screenWidth = 1080;
    device().screenHeight = 1920;
    Input::shared().reset();
    world.addSystem(&Input::shared());
    world.addSystem(&events);
  }
  ~UiTest() override {
    Input::shared().reset();
    device() = savedDevice_;
  }

  Canvas* makeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    Node* node = world.createNode(name);
    auto* canvas = node->addComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
  }

  RectTransform* makeRect(const std::string& name, Node* parent, const Placement& p) {
    Node* node = world.createNode(name, parent);
    auto* rect = node->addComponent<RectTransform>();
    rect->anchorMin = p.anchorMin;
    rect->anchorMax = p.anchorMax;
    rect->pivot = p.pivot;
    rect->anchoredPosition = p.position;
    rect->sizeDelta = p.size;
    return rect;
  }

  Image* makeImage(const std::string& name, Node* parent, const Placement& p) {
    return makeRect(name, parent, p)->node().addComponent<Image>();
  }

  Button* makeButton(const std::string& name, Node* parent, const Placement& p) {
    Image* image = makeImage(name, parent, p);
    auto* button = image->node().addComponent<Button>();
    button->onClick.addListener(this, [this, name] { record(name + ".click"); });
    return button;
  }

  UiEventSystem events;

 private:
  DeviceInfo savedDevice_;
};

}  // namespace engine::testing
