// The shipped main menu, as the app's real boot opens it, and the shipped in-game pages, laid out
// on a portrait and a landscape screen, opened at that size or resized to it while open: on every
// page no two controls overlap and each lies inside the canvas's rectangle, which lies inside the
// screen.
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
  // The app's real boot on a screen of this size, up to its main menu.
  void boot(int width, int height) {
    engine::device().screenWidth = width;
    engine::device().screenHeight = height;
    ASSERT_TRUE(world->loadSceneNow("Boot"));
    step(3);
    ASSERT_EQ(world->sceneName(), "Main");
    menuRoot = world->find("MainMenu");
    ASSERT_TRUE(menuRoot);
  }

  // As the windowed runner does after a resize, when the size differs from the device's.
  void resizeTo(int width, int height) {
    if (engine::device().screenWidth == width && engine::device().screenHeight == height) return;
    engine::device().screenWidth = width;
    engine::device().screenHeight = height;
    engine::resizeCanvases(*world, width, height);
  }

  void expectLaidOut(const engine::Node& page, const engine::Canvas& canvas) {
    ASSERT_EQ(canvas.screenSize(), glm::vec2(engine::device().screenWidth, engine::device().screenHeight));
    const engine::Rect screen = engine::Rect::fromMinSize({0, 0}, canvas.screenSize() / canvas.scaleFactor());
    std::vector<Control> controls;
    collectControls(page, controls);
    ASSERT_GE(controls.size(), 2u) << page.path();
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

  engine::LogCapture capture;  // the boot's HTTP warnings included
};

TEST_P(MenuLayout, ControlsNeitherOverlapNorLeaveTheScreen) {
  const LayoutCase& c = GetParam();
  boot(c.openWidth, c.openHeight);
  resizeTo(c.width, c.height);
  const engine::Canvas& canvas = *menuRoot->getComponent<engine::Canvas>();
  for (const char* key : {"Main", "Category", "List", "Setting"}) {
    pages().SwitchCanvas(key);
    settle();
    ASSERT_EQ(shownPages(), key);
    expectLaidOut(page(key), canvas);
  }
  EXPECT_EQ(capture.count(engine::LogLevel::Error), 0);
}

TEST_P(MenuLayout, TheInGamePagesNeitherOverlapNorLeaveTheScreen) {
  const LayoutCase& c = GetParam();
  boot(c.openWidth, c.openHeight);
  engine::Node* gameTemplate = world->resources().loadTemplate("templates/ui/game_canvas.json");
  ASSERT_TRUE(gameTemplate);
  engine::Node* game = world->instantiate(*gameTemplate);
  step();
  resizeTo(c.width, c.height);
  const engine::Canvas& canvas = *game->getComponent<engine::Canvas>();
  for (const char* key : {"InGame", "Pause", "Win", "Lose"}) {
    game->getComponent<KeltoKit::UI::TweeningCanvasController>()->SwitchCanvas(key);
    settle();
    expectLaidOut(*game->findChild(key), canvas);
  }
  EXPECT_EQ(capture.count(engine::LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, MenuLayout,
                         ::testing::Values(LayoutCase{"Portrait", 540, 960, 540, 960},
                                           LayoutCase{"Landscape", 960, 540, 960, 540},
                                           LayoutCase{"ResizedToLandscape", 540, 960, 960, 540},
                                           LayoutCase{"ResizedToPortrait", 960, 540, 540, 960}));

}  // namespace
}  // namespace menu_test
