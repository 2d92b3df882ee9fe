// The shipped main menu, as the app's real boot opens it, laid out on a portrait and a landscape
// screen, opened at that size or resized to it while open: on every page no two controls overlap and each lies inside the
// canvas's rectangle, which lies inside the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "kelto/ui/tweening_canvas_controller.h"
#include "menu_fixture.h"

namespace menu_test {
namespace {

constexpr float kSlack = 0.5f;  // canvas units: rounding, not a designed overlap

struct Control {
  std::string path;
  engine::Rect rect;  // canvas units
};

bool isControl(const engine::Node& node) {
  return node.getComponent<engine::Selectable>() || node.getComponent<engine::Text>();
}

// The active controls below `node`: buttons, sliders and texts; what lies inside one (a button's
// label, a slider's handle) is part of it.
void collectControls(const engine::Node& node, std::vector<Control>& out) {
  for (std::size_t i = 0; i < node.childCount(); ++i) {
    const engine::Node& child = *node.child(i);
    if (!child.activeInHierarchy()) continue;
    const auto* rect = child.getComponent<engine::RectTransform>();
    if (rect && isControl(child)) out.push_back({child.path(), rect->worldRect()});
    else collectControls(child, out);
  }
}

bool overlap(const engine::Rect& a, const engine::Rect& b) {
  const glm::vec2 low = glm::max(a.min(), b.min()), high = glm::min(a.max(), b.max());
  return high.x - low.x > kSlack && high.y - low.y > kSlack;
}

bool inside(const engine::Rect& inner, const engine::Rect& outer) {
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.max().x <= outer.max().x + kSlack &&
         inner.max().y <= outer.max().y + kSlack;
}

std::string text(const engine::Rect& r) {
  return "{" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + ", " +
         std::to_string(r.height) + "}";
}

struct LayoutCase {
  const char* name;
  int openWidth, openHeight;  // pixels
  int width, height;          // pixels, after a resize when they differ from the above
  friend void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }
};

class MenuLayout : public MenuTest, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  void expectLaidOut(const std::string& pageKey, const engine::Canvas& canvas, const engine::Rect& screen) {
    std::vector<Control> controls;
    collectControls(page(pageKey), controls);
    ASSERT_GE(controls.size(), 3u) << pageKey;
    for (std::size_t i = 0; i < controls.size(); ++i) {
      EXPECT_TRUE(inside(controls[i].rect, canvas.rect()))
          << controls[i].path << " " << text(controls[i].rect) << " leaves the canvas " << text(canvas.rect());
      for (std::size_t j = i + 1; j < controls.size(); ++j)
        EXPECT_FALSE(overlap(controls[i].rect, controls[j].rect))
            << controls[i].path << " " << text(controls[i].rect) << " overlaps " << controls[j].path << " "
            << text(controls[j].rect);
    }
    EXPECT_TRUE(inside(canvas.rect(), screen)) << text(canvas.rect()) << " on the screen " << text(screen);
  }
};

TEST_P(MenuLayout, ControlsNeitherOverlapNorLeaveTheScreen) {
  const LayoutCase& c = GetParam();
  engine::device().screenWidth = c.openWidth;
  engine::device().screenHeight = c.openHeight;
  engine::LogCapture capture;
  ASSERT_TRUE(world->loadSceneNow("Boot"));
  step(3);
  ASSERT_EQ(world->sceneName(), "Main");
  menuRoot = world->find("MainMenu");
  ASSERT_TRUE(menuRoot);
  if (c.width != c.openWidth || c.height != c.openHeight) {
    engine::device().screenWidth = c.width;
    engine::device().screenHeight = c.height;
    engine::resizeCanvases(*world, c.width, c.height);
  }
  const engine::Canvas& canvas = *menuRoot->getComponent<engine::Canvas>();
  ASSERT_EQ(canvas.screenSize(), glm::vec2(c.width, c.height));
  const engine::Rect screen = engine::Rect::fromMinSize({0, 0}, canvas.screenSize() / canvas.scaleFactor());
  for (const char* key : {"Main", "Category", "List", "Setting"}) {
    pages().SwitchCanvas(key);
    settle();
    ASSERT_EQ(shownPages(), key);
    expectLaidOut(key, canvas, screen);
  }
  EXPECT_EQ(capture.count(engine::LogLevel::Error), 0);
  EXPECT_EQ(capture.count(engine::LogLevel::Warning), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, MenuLayout,
                         ::testing::Values(LayoutCase{"Portrait", 540, 960, 540, 960},
                                           LayoutCase{"Landscape", 960, 540, 960, 540},
                                           LayoutCase{"ResizedToLandscape", 540, 960, 960, 540},
                                           LayoutCase{"ResizedToPortrait", 960, 540, 540, 960}));

}  // namespace
}  // namespace menu_test
