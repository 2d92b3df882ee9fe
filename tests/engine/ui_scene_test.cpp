// A UI tree loaded from a scene file, with every designer field of every UI class named, and a
// UI template copied twice.
#include <string_view>

#include "engine/resources.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/linear_layout_group.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tests/engine/ui_test_support.h"

namespace engine::testing {
namespace {

// Target of the scene's designer calls: each operation writes its name, and Score its argument
// too, into the log that the widget test compares.
class SceneReceiver : public Component {
 public:
  void Ping() { record("Ping"); }
  void Score(int points) { record("Score(" + std::to_string(points) + ")"); }
  // These strings are the operation names the scene file uses, so renaming one here breaks the
  // calls in kMenu.
  static void Reflect(Reflection<SceneReceiver>& r) { r.operation("Ping", &SceneReceiver::Ping).operation("Score", &SceneReceiver::Score); }
};

// A 540 x 960 canvas on the 1080 x 1920 screen (2 pixels per canvas unit). Panel covers x 20..520
// and y 30..930.
constexpr std::string_view kMenu = R"({"nodes": [
 {"name": "Menu", "components": [{"class": "SceneReceiver"}]},
 {"name": "Canvas", "components": [
   {"class": "Canvas", "referenceWidth": 540, "referenceHeight": 960, "matchWidthOrHeight": 0.5, "sortingOrder": 3}],
  "children": [
  {"name": "Panel", "components": [
    {"class": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
     "anchoredPosition": [0, 0], "sizeDelta": [-40, -60]},
    {"class": "CanvasGroup", "alpha": 0.5, "interactable": true, "blocksRaycasts": true, "ignoreParentGroups": false},
    {"class": "Image", "sprite": "sprites/panel.png", "color": "#ff000080", "raycastTarget": true, "type": "Filled",
     "fillMethod": "Radial360", "fillOrigin": 2, "fillAmount": 1.5, "fillClockwise": false, "preserveAspect": true}],
   "children": [
   {"name": "Play", "components": [
     {"class": "RectTransform", "sizeDelta": [200, 80]},
     {"class": "Image"},
     {"class": "Button", "interactable": true,
      "onClick": {"calls": [{"target": {"ref": "Menu", "component": "SceneReceiver"}, "operation": "Ping"}]}}],
    "children": [
    {"name": "Label", "components": [
      {"class": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"class": "Text", "text": "Play", "font": "fonts/title.ttf", "fontSize": 32, "color": [1, 1, 1],
       "alignment": "MiddleCenter", "bestFit": true, "raycastTarget": false}]}]},
   {"name": "Minimap", "components": [
     {"class": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [100, 100]},
     {"class": "RawImage", "texture": "minimap", "uvRect": {"x": 0, "y": 0.5, "width": 0.5, "height": 0.5},
      "color": [1, 1, 1, 0.25], "raycastTarget": false}]},
   {"name": "Volume", "components": [
     {"class": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "sizeDelta": [40, 300]},
     {"class": "Image"},
     {"class": "Slider", "interactable": true, "minValue": 0, "maxValue": 10, "value": 7.6, "wholeNumbers": true,
      "direction": "BottomToTop", "fillRect": {"ref": "Canvas/Panel/Volume/Fill"},
      "handleRect": {"ref": "Canvas/Panel/Volume/Handle"},
      "onValueChanged": {"calls": [{"target": {"ref": "Menu"}, "operation": "Score", "argument": 2}]}}],
    "children": [
     {"name": "Fill", "components": [{"class": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]}]},
     {"name": "Handle", "components": [{"class": "RectTransform"}]}]},
   {"name": "Row", "components": [
     {"class": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [200, 50]},
     {"class": "HorizontalLayoutGroup", "padding": {"left": 5, "right": 5, "top": 5, "bottom": 5},
      "childAlignment": "UpperLeft", "spacing": 10, "childControlWidth": false, "childControlHeight": false,
      "childForceExpandWidth": false, "childForceExpandHeight": false}],
    "children": [
     {"name": "A", "components": [{"class": "RectTransform", "sizeDelta": [40, 40]}]},
     {"name": "B", "components": [{"class": "RectTransform", "sizeDelta": [40, 40]}]}]},
   {"name": "Column", "components": [
     {"class": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [100, 200]},
     {"class": "VerticalLayoutGroup", "padding": {"left": 0, "right": 0, "top": 0, "bottom": 0},
      "childAlignment": "UpperCenter", "spacing": 4, "childControlWidth": true, "childControlHeight": false,
      "childForceExpandWidth": true, "childForceExpandHeight": false}],
    "children": [{"name": "C", "components": [{"class": "RectTransform", "sizeDelta": [40, 40]}]}]},
   {"name": "Grid", "components": [
     {"class": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [100, 100]},
     {"class": "GridLayoutGroup", "padding": {"left": 1, "right": 1, "top": 1, "bottom": 1},
      "childAlignment": "LowerLeft", "cellSize": [30, 30], "spacing": [2, 2], "constraint": "FixedColumnCount",
      "constraintCount": 3}],
    "children": [
     {"name": "G1", "components": [{"class": "RectTransform"}]},
     {"name": "G2", "components": [{"class": "RectTransform"}]}]}]}]}
]})";

// Prepares what the scene file refers to, so that a test only has to load "Menu" and look
// components up by their path.
class UiSceneTest : public UiTest {
 protected:
  UiSceneTest() {
    // The loader has to know the class by this name before a scene that uses it is loaded.
    registerComponent<SceneReceiver>("SceneReceiver");
    // The file has to be there for the sprite reference, but its bytes are no picture: these tests
    // look at the sprite's path and never at its pixels.
    writeAsset("sprites/panel.png", "not decoded by the logic");
    writeAsset("scenes/Menu.json", kMenu);
  }

  template <class T>
  T* component(std::string_view path) {
    // A wrong path is reported with its text and gives null. EXPECT is used because ASSERT cannot
    // return from a function that has a result.
    Node* node = world.find(path);
    EXPECT_NE(node, nullptr) << path;
    return node ? node->getComponent<T>() : nullptr;
  }
};

TEST_F(UiSceneTest, CanvasRectsAndGroupsAreRead) {
  // ASSERT, because the lines below dereference components that exist only after a successful
  // load.
  ASSERT_TRUE(world.loadSceneNow("Menu"));
  auto* canvas = component<Canvas>("Canvas");
  EXPECT_EQ(canvas->referenceWidth, 540);
  EXPECT_EQ(canvas->referenceHeight, 960);
  EXPECT_EQ(canvas->matchWidthOrHeight, 0.5f);
  EXPECT_EQ(canvas->sortingOrder, 3);
  // Both ratios are 2, 1080 / 540 and 1920 / 960, so the match of 0.5 does not affect the result.
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);

  auto* panel = component<RectTransform>("Canvas/Panel");
  EXPECT_EQ(panel->anchorMax, glm::vec2(1, 1));
  EXPECT_EQ(panel->sizeDelta, glm::vec2(-40, -60));
  // Stretched over 540 x 960 with a sizeDelta of (-40, -60), the panel is 500 x 900, and the
  // centered pivot splits the margins into 20 and 30 on each side.
  expectRect(panel->worldRect(), {20, 30, 500, 900});

  auto* group = component<CanvasGroup>("Canvas/Panel");
  EXPECT_EQ(group->alpha, 0.5f);
  EXPECT_TRUE(group->interactable && group->blocksRaycasts && !group->ignoreParentGroups);
}

TEST_F(UiSceneTest, GraphicsAreRead) {
  ASSERT_TRUE(world.loadSceneNow("Menu"));
  auto* image = component<Image>("Canvas/Panel");
  // ASSERT, because the next line reads through the pointer.
  ASSERT_NE(image->sprite, nullptr);
  EXPECT_EQ(image->sprite->path, "sprites/panel.png");
  // The file gives the color as "#ff000080": the last pair is alpha, 0x80 = 128 of 255.
  EXPECT_EQ(image->color, (Color{1, 0, 0, 128 / 255.0f}));
  EXPECT_EQ(image->type, ImageType::Filled);
  EXPECT_EQ(image->fillMethod, FillMethod::Radial360);
  EXPECT_EQ(image->fillOrigin, 2);
  EXPECT_EQ(image->fillAmount(), 1) << "clamped on load";
  EXPECT_FALSE(image->fillClockwise);
  EXPECT_TRUE(image->preserveAspect);

  auto* raw = component<RawImage>("Canvas/Panel/Minimap");
  EXPECT_EQ(raw->texture, "minimap");
  // The file's x, y, width and height in that order; y is 0.5, so a swap of x and y would show.
  EXPECT_EQ(raw->uvRect, (Rect{0, 0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(raw->color.a, 0.25f);
  EXPECT_FALSE(raw->raycastTarget);

  auto* text = component<Text>("Canvas/Panel/Play/Label");
  EXPECT_EQ(text->text, "Play");
  EXPECT_EQ(text->font, "fonts/title.ttf");
  EXPECT_EQ(text->fontSize, 32);
  // The file lists three numbers, so alpha has to default to 1.
  EXPECT_EQ(text->color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
  EXPECT_TRUE(text->bestFit);
}

TEST_F(UiSceneTest, WidgetsWorkWithTheirDesignerCalls) {
  ASSERT_TRUE(world.loadSceneNow("Menu"));
  auto* play = component<Button>("Canvas/Panel/Play");
  // The point is in canvas units: Play sits in the middle of the panel, at 20 + 250 = 270 and 30 +
  // 450 = 480. The label covers the whole button, but its raycastTarget is false, so the click
  // reaches the button and its image.
  EXPECT_EQ(events.clickAt({270, 480}), play);
  EXPECT_EQ(callLog(), (Log{"Ping"}));

  auto* volume = component<Slider>("Canvas/Panel/Volume");
  EXPECT_EQ(volume->direction, SliderDirection::BottomToTop);
  // The file says 7.6 and wholeNumbers, which rounds to 8.
  EXPECT_EQ(volume->value(), 8) << "a whole number on load";
  // References in the file are paths from a root node; after loading they must point at the very
  // components the lookup finds.
  EXPECT_EQ(volume->fillRect.get(), component<RectTransform>("Canvas/Panel/Volume/Fill"));
  EXPECT_EQ(volume->handleRect.get(), component<RectTransform>("Canvas/Panel/Volume/Handle"));
  // 8 on a range of 0..10 is 0.8 of the way, and BottomToTop moves the fill's upper anchor instead
  // of its right one.
  EXPECT_FLOAT_EQ(volume->fillRect->anchorMax.y, 0.8f);

  // Volume covers x 480..520, y 30..330 on the canvas; the pointer works in screen pixels.
  Input::shared().pressPointer({1000, 2 * (30 + 0.2f * 300)});
  // The press is handled in the next frame. In canvas units it lies at (500, 90), which is 60
  // above the slider's lower edge of 30 and so a fifth of its height of 300.
  step();
  EXPECT_EQ(volume->value(), 2) << "a fifth of the way up";
  // The log still holds the earlier Ping. It has a single Score entry, so rounding 7.6 to 8 during
  // the load did not call the listener.
  EXPECT_EQ(callLog(), (Log{"Ping", "Score(2)"}));
}

// No step() is run here: the rectangles have to be right as soon as the load returns, without
// waiting for a frame.
TEST_F(UiSceneTest, LayoutGroupsArrangeOnLoad) {
  ASSERT_TRUE(world.loadSceneNow("Menu"));
  auto* row = component<HorizontalLayoutGroup>("Canvas/Panel/Row");
  EXPECT_EQ(row->padding.top, 5);
  EXPECT_EQ(row->spacing, 10);
  // The row hangs from the panel's upper-left corner (20, 930). A padding of 5 gives x = 25 and y
  // = 930 - 5 - 40 = 885, and the second child follows 40 + 10 further right.
  expectRect(component<RectTransform>("Canvas/Panel/Row/A")->worldRect(), {25, 885, 40, 40});
  expectRect(component<RectTransform>("Canvas/Panel/Row/B")->worldRect(), {75, 885, 40, 40});

  auto* column = component<VerticalLayoutGroup>("Canvas/Panel/Column");
  EXPECT_EQ(column->childAlignment, TextAnchor::UpperCenter);
  EXPECT_TRUE(column->childControlWidth && column->childForceExpandWidth);
  // The column is 100 wide and ends at the panel's right edge, so it starts at 520 - 100 = 420.
  // Control and expansion stretch the child's width from 40 to 100; its height is not controlled
  // and stays 40, below the top at 930.
  expectRect(component<RectTransform>("Canvas/Panel/Column/C")->worldRect(), {420, 890, 100, 40});

  auto* grid = component<GridLayoutGroup>("Canvas/Panel/Grid");
  EXPECT_EQ(grid->constraint, GridConstraint::FixedColumnCount);
  EXPECT_EQ(grid->constraintCount, 3);
  EXPECT_EQ(grid->cellSize, glm::vec2(30, 30));
  // The panel's lower-left corner (20, 30) plus a padding of 1. Three columns hold both children
  // in one row, so the second starts at 21 + 30 + 2 = 53.
  expectRect(component<RectTransform>("Canvas/Panel/Grid/G1")->worldRect(), {21, 31, 30, 30});
  expectRect(component<RectTransform>("Canvas/Panel/Grid/G2")->worldRect(), {53, 31, 30, 30});
}

// A misspelled name must stop the load with a message naming the field and the text, instead of
// leaving the direction at its default.
TEST_F(UiSceneTest, AnUnknownEnumNameFailsTheLoad) {
  std::string bad(kMenu);
  // 13 is the length of BottomToTop with its two quotes. If the text were gone from kMenu, find()
  // would return npos and replace() would throw, so the test cannot pass on an unchanged scene.
  bad.replace(bad.find("\"BottomToTop\""), 13, "\"Sideways\"");
  writeAsset("scenes/Bad.json", bad);
  LogCapture capture;
  EXPECT_FALSE(world.loadSceneNow("Bad"));
  EXPECT_TRUE(capture.has(LogLevel::Error, "direction: \"Sideways\" is not a known name"));
  // The Menu node comes before the faulty slider in the file, so this also checks that a failed
  // load leaves no half-built scene in the world.
  EXPECT_EQ(world.rootCount(), 0u);
}

// The fill is referenced by a path that starts at the template's own root. A copy has to turn this
// into a reference to its own child. Value, range and direction are left out, so the defaults
// apply.
constexpr std::string_view kVolumeTemplate = R"({"name": "Volume", "components": [
  {"class": "RectTransform", "sizeDelta": [300, 40]},
  {"class": "Image"},
  {"class": "Slider", "fillRect": {"ref": "Volume/Fill"}}],
 "children": [{"name": "Fill", "components": [{"class": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]}]}]})";

TEST_F(UiSceneTest, CopiesOfASliderTemplateMoveTheirOwnFill) {
  writeAsset("templates/Volume.json", kVolumeTemplate);
  Node* prefab = world.resources().loadTemplate("templates/Volume.json");
  ASSERT_NE(prefab, nullptr);
  Canvas* canvas = makeCanvas();
  // Copying a component copies its node with the children and returns the matching component of
  // the copy, placed under the canvas.
  auto* music = world.instantiate(*prefab->getComponent<Slider>(), &canvas->node());
  auto* sound = world.instantiate(*prefab->getComponent<Slider>(), &canvas->node());
  // Fill is the one child in the template, so child(0) of each copy is the fill that this copy
  // should move.
  EXPECT_EQ(music->fillRect.get(), music->node().child(0)->getComponent<RectTransform>());
  EXPECT_EQ(sound->fillRect.get(), sound->node().child(0)->getComponent<RectTransform>());

  // With the default range and direction, 0.5 puts the right anchor of the fill at half the width.
  // Had the copies shared one fill, the next two checks would see this value as well.
  music->setValue(0.5f);
  EXPECT_EQ(music->fillRect->anchorMax.x, 0.5f);
  EXPECT_EQ(sound->fillRect->anchorMax.x, 0) << "value 0 placed on Awake";
  // Still the anchorMax of 1 from the template text, neither the 0.5 of one copy nor the 0 of the
  // other.
  EXPECT_EQ(prefab->getComponent<Slider>()->fillRect->anchorMax.x, 1) << "the template is untouched";
}

}  // namespace
}  // namespace engine::testing
