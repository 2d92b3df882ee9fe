// Pointer hits and clicks: drawing order decides the topmost graphic, groups block hits and
// input, and a click needs the pointer pressed and released over the same button.
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/ui/text.h"
#include "tests/engine/ui_test_support.h"

namespace engine::testing {
namespace {

// Fixture for hits and clicks on one canvas. Until a test sets another screen size, one screen
// pixel is one canvas unit, so the same numbers serve for placements and for screen points.
class UiHitTest : public UiTest {
 protected:
  UiHitTest() : canvas(makeCanvas()) {}

  // The name of the node hit at a screen point, or "" for none.
  std::string hitAt(glm::vec2 screenPoint) {
    Graphic* hit = events.findTopmostHit(screenPoint);
    return hit ? hit->node().name() : "";
  }

  Canvas* canvas;
};

// The point (120, 120) lies in all three images, and (60, 60) only in "Back" and its child. The
// answers therefore follow the drawing order, not just the rectangles.
TEST_F(UiHitTest, LaterInDrawingOrderIsOnTop) {
  Image* back = makeImage("Back", &canvas->node(), at(0, 0, 500, 500));
  makeImage("BackChild", &back->node(), at(50, 50, 100, 100));
  makeImage("Front", &canvas->node(), at(100, 100, 200, 200));
  EXPECT_EQ(hitAt({60, 60}), "BackChild") << "a child is drawn over its parent";
  EXPECT_EQ(hitAt({120, 120}), "Front") << "a later sibling is drawn over an earlier one's subtree";
  EXPECT_EQ(hitAt({400, 400}), "Back");
  EXPECT_EQ(hitAt({700, 700}), "");
}

TEST_F(UiHitTest, GraphicsThatCatchNoHitsAreSkipped) {
  makeImage("Back", &canvas->node(), at(0, 0, 500, 500));
  makeRect("Label", &canvas->node(), at(0, 0, 500, 500))->node().addComponent<Text>();
  EXPECT_EQ(hitAt({10, 10}), "Back") << "texts catch no hits by default";

  // This image and the next two are later siblings that cover "Back" completely. Each is taken out
  // in a different way, and any one that still caught hits would be named instead.
  Image* off = makeImage("Off", &canvas->node(), at(0, 0, 500, 500));
  off->raycastTarget = false;
  makeImage("Disabled", &canvas->node(), at(0, 0, 500, 500))->setEnabled(false);
  makeImage("Inactive", &canvas->node(), at(0, 0, 500, 500))->node().setActive(false);
  EXPECT_EQ(hitAt({10, 10}), "Back");
}

TEST_F(UiHitTest, HigherSortingOrderCanvasesAreHitFirst) {
  makeImage("Base", &canvas->node(), at(0, 0, 500, 500));
  Canvas* popup = makeCanvas("Popup", 5);
  makeImage("PopupImage", &popup->node(), at(0, 0, 100, 100));
  // Created after the others but with a lower order, so creation order must not put it on top. It
  // is the largest image and is reached only where the others leave a gap.
  Canvas* under = makeCanvas("Under", -1);
  makeImage("UnderImage", &under->node(), at(0, 0, 800, 800));

  EXPECT_EQ(hitAt({50, 50}), "PopupImage");
  EXPECT_EQ(hitAt({200, 200}), "Base");
  EXPECT_EQ(hitAt({600, 600}), "UnderImage") << "a hit falls through to lower canvases";
  popup->setEnabled(false);
  EXPECT_EQ(hitAt({50, 50}), "Base");

  // Has the same order as the fixture's canvas. It also lies over the disabled popup's area, so
  // the hit moves from "Base" to the new image.
  Canvas* sameOrder = makeCanvas("SameOrder", 0);
  makeImage("SameOrderImage", &sameOrder->node(), at(0, 0, 100, 100));
  EXPECT_EQ(hitAt({50, 50}), "SameOrderImage") << "of equal orders the later canvas is on top";
}

// The group on "Panel" takes both its own image and its children out of hit testing. A child with
// a group that ignores its parents catches hits again, while the rest of the panel still lets them
// through to "Back".
TEST_F(UiHitTest, GroupsThatCatchNoHitsLetHitsThrough) {
  makeImage("Back", &canvas->node(), at(0, 0, 500, 500));
  Image* panel = makeImage("Panel", &canvas->node(), at(0, 0, 500, 500));
  panel->node().addComponent<CanvasGroup>()->blocksRaycasts = false;
  Image* inner = makeImage("Inner", &panel->node(), at(0, 0, 100, 100));
  EXPECT_EQ(hitAt({50, 50}), "Back");

  auto* own = inner->node().addComponent<CanvasGroup>();
  own->ignoreParentGroups = true;
  EXPECT_EQ(hitAt({50, 50}), "Inner");
  EXPECT_EQ(hitAt({300, 300}), "Back");
}

TEST_F(UiHitTest, HitsFollowScaleAndRotation) {
  // The pivot is the centre, at (200, 200), so the panel spans 100 to 300. At half scale it spans
  // 150 to 250, which leaves (140, 140) outside and (240, 240) inside.
  Image* panel = makeImage("Panel", &canvas->node(), {{0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 200}, {200, 200}});
  panel->transform().localScale = {0.5f, 0.5f, 1};
  EXPECT_EQ(hitAt({140, 140}), "");
  EXPECT_EQ(hitAt({240, 240}), "Panel");

  // Scaled to 400 by 100 and turned by 90 degrees, the panel spans x from 150 to 250 and y from 0
  // to 400. Without the rotation the two results below would be swapped.
  panel->transform().localScale = {2, 0.5f, 1};
  panel->transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  EXPECT_EQ(hitAt({200, 380}), "Panel") << "400 wide, turned upright";
  EXPECT_EQ(hitAt({380, 200}), "");

  // The point is the panel's very centre. A scale of 0 has no inverse to bring the point into the
  // panel's own space, so the case needs an answer of its own: no hit.
  panel->transform().localScale = {0, 1, 1};
  EXPECT_EQ(hitAt({200, 200}), "") << "a panel scaled to nothing is not hit";
}

// Screen point 75 becomes canvas unit 150, inside the button's 100 to 200, while screen point 150
// becomes 300 and misses. clickAt() takes 150 as it is and hits.
TEST_F(UiHitTest, ScreenPointsAreConvertedByTheScaleFactor) {
  canvas->setScreenSize(540, 960);  // half the reference: 2 canvas units per pixel
  Button* icon = makeButton("Icon", &canvas->node(), at(100, 100, 100, 100));
  EXPECT_EQ(hitAt({75, 75}), "Icon");
  EXPECT_EQ(hitAt({150, 150}), "");
  EXPECT_EQ(events.clickAt({150, 150}), icon) << "clickAt takes canvas units";
}

// ---- clicks --------------------------------------------------------------------------------------

constexpr glm::vec2 kOnOk{50, 50}, kOnOkEdge{95, 5}, kOnCancel{250, 50}, kNowhere{800, 800};

// One thing done to the pointer, or one frame run. `at` is read for Press and Move only. Steps
// with no Frame between them reach the event system in the same frame.
struct PointerStep {
  enum Kind { Press, Move, Release, Frame } kind;
  glm::vec2 at{0};
};

// A script of pointer steps and the log it must leave. GoogleTest finds PrintTo by its argument
// type and prints the name of the case in place of its raw bytes.
struct ClickCase {
  const char* name;
  std::vector<PointerStep> steps;
  Log clicks;
  friend void PrintTo(const ClickCase& c, std::ostream* out) { *out << c.name; }
};

class UiClicks : public UiHitTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(UiClicks, NeedPressAndReleaseOverTheSameButton) {
  makeButton("Ok", &canvas->node(), at(0, 0, 100, 100));
  makeButton("Cancel", &canvas->node(), at(200, 0, 100, 100));
  for (const PointerStep& s : GetParam().steps) {
    switch (s.kind) {
      case PointerStep::Press: Input::shared().pressPointer(s.at); break;
      case PointerStep::Move: Input::shared().movePointer(s.at); break;
      case PointerStep::Release: Input::shared().releasePointer(); break;
      case PointerStep::Frame: step(); break;
    }
  }
  // The scripts end with a release and no frame, so frames have to run here before the log is
  // read. A second one would reveal a click that is reported twice.
  step(2);
  EXPECT_EQ(callLog(), GetParam().clicks);
}

using S = PointerStep;
// Only the buttons under the press and under the release count, not the path between them:
// dragging off and back on still clicks. Where a move and a release share a frame, the release
// counts at the new position. (95, 5) is near a corner of "Ok" but still inside it.
INSTANTIATE_TEST_SUITE_P(
    Table, UiClicks,
    ::testing::Values(
        ClickCase{"PressAndReleaseOnTheButton", {{S::Press, kOnOk}, {S::Frame}, {S::Release}}, {"Ok.click"}},
        ClickCase{"FedTogetherInOneFrame", {{S::Press, kOnOk}, {S::Release}}, {"Ok.click"}},
        ClickCase{"ReleasedElsewhere", {{S::Press, kOnOk}, {S::Frame}, {S::Move, kNowhere}, {S::Release}}, {}},
        ClickCase{"ReleasedOnAnotherButton", {{S::Press, kOnOk}, {S::Frame}, {S::Move, kOnCancel}, {S::Release}}, {}},
        ClickCase{"PressedElsewhereReleasedOnTheButton",
                  {{S::Press, kNowhere}, {S::Frame}, {S::Move, kOnOk}, {S::Frame}, {S::Release}}, {}},
        ClickCase{"DraggedOffAndBackOn",
                  {{S::Press, kOnOk}, {S::Frame}, {S::Move, kNowhere}, {S::Frame}, {S::Move, kOnOkEdge}, {S::Release}},
                  {"Ok.click"}},
        ClickCase{"TwoTaps",
                  {{S::Press, kOnOk}, {S::Release}, {S::Frame}, {S::Frame}, {S::Press, kOnCancel}, {S::Release}},
                  {"Ok.click", "Cancel.click"}}));

// The press alone logs nothing, and one frame after the release is enough for the click. The three
// further frames show that it is not repeated.
TEST_F(UiHitTest, TheClickHappensInTheFrameOfTheReleaseBeforeUpdate) {
  makeButton("Ok", &canvas->node(), at(0, 0, 100, 100));
  Input::shared().pressPointer(kOnOk);
  step();
  EXPECT_TRUE(callLog().empty());
  Input::shared().releasePointer();
  step();
  EXPECT_EQ(callLog(), (Log{"Ok.click"}));
  step(3);
  EXPECT_EQ(callLog(), (Log{"Ok.click"}));
}

// The hit lands on the icon, and the button is found among the parents of the node that was hit.
// The label lies over the icon, but texts catch no hits by default, so it does not hide it.
TEST_F(UiHitTest, AHitOnAButtonsChildClicksTheButton) {
  Button* ok = makeButton("Ok", &canvas->node(), at(0, 0, 100, 100));
  makeImage("Icon", &ok->node(), at(10, 10, 30, 30));
  makeRect("Label", &ok->node(), at(0, 0, 100, 100))->node().addComponent<Text>()->text = "OK";
  EXPECT_EQ(hitAt({20, 20}), "Icon");
  EXPECT_EQ(events.clickAt({20, 20}), ok);
  EXPECT_EQ(callLog(), (Log{"Ok.click"}));
}

// The flags set up the button and the groups above it. The inner node gets a group only when
// innerGroupIgnoringParents is set. `clicks` is the expected answer for the pointer, Press() and
// clickAt() alike.
struct InteractableCase {
  const char* name;
  bool button, outerGroup, innerGroupIgnoringParents;
  bool clicks;
  friend void PrintTo(const InteractableCase& c, std::ostream* out) { *out << c.name; }
};

class UiInteractable : public UiHitTest, public ::testing::WithParamInterface<InteractableCase> {};

TEST_P(UiInteractable, ButtonsTakeInputOnlyWhenTheyAndTheirGroupsDo) {
  const InteractableCase& c = GetParam();
  Node* outer = world.createNode("Outer", &canvas->node());
  outer->addComponent<CanvasGroup>()->interactable = c.outerGroup;
  Node* inner = world.createNode("Inner", outer);
  if (c.innerGroupIgnoringParents) inner->addComponent<CanvasGroup>()->ignoreParentGroups = true;
  Button* ok = makeButton("Ok", inner, at(0, 0, 100, 100));
  ok->interactable = c.button;

  Input::shared().pressPointer(kOnOk);
  Input::shared().releasePointer();
  step(2);
  // The log is compared before Press() and clickAt() are called, because in the clicking cases
  // those add lines of their own.
  EXPECT_EQ(callLog(), c.clicks ? Log{"Ok.click"} : Log{});
  EXPECT_EQ(ok->isInteractable(), c.clicks);
  EXPECT_EQ(ok->Press(), c.clicks);
  EXPECT_EQ(events.clickAt(kOnOk) == ok, c.clicks);
  EXPECT_EQ(hitAt(kOnOk), "Ok") << "a button that takes no input still catches the hit";
}

// The first row is the baseline, and the next two switch off one condition each. In the last one
// the outer group still refuses input, but the inner group cuts the button off from it.
INSTANTIATE_TEST_SUITE_P(Table, UiInteractable,
                         ::testing::Values(InteractableCase{"AllTakeInput", true, true, false, true},
                                           InteractableCase{"ButtonNotInteractable", false, true, false, false},
                                           InteractableCase{"OuterGroupNotInteractable", true, false, false, false},
                                           InteractableCase{"InnerGroupIgnoresTheOuterOne", true, false, true, true}));

// A disabled button refuses in both ways: Press() returns false, and clickAt() finds no button to
// return.
TEST_F(UiHitTest, ADisabledButtonDoesNotClick) {
  Button* ok = makeButton("Ok", &canvas->node(), at(0, 0, 100, 100));
  ok->setEnabled(false);
  EXPECT_FALSE(ok->Press());
  EXPECT_EQ(events.clickAt(kOnOk), nullptr);
  EXPECT_TRUE(callLog().empty());
}

// The new button lies exactly where the old one was pressed. Matching the release to the press by
// position would click "Again", so the press has to be tied to the button itself and end with it.
TEST_F(UiHitTest, AButtonDestroyedWhilePressedIsNotClicked) {
  Button* ok = makeButton("Ok", &canvas->node(), at(0, 0, 100, 100));
  Input::shared().pressPointer(kOnOk);
  step();
  world.destroy(&ok->node());
  step();
  makeButton("Again", &canvas->node(), at(0, 0, 100, 100));
  Input::shared().releasePointer();
  step();
  EXPECT_TRUE(callLog().empty());
}

// Target for calls that are stored by name. Reflect() makes both methods known under the strings
// used in `onClick.calls`, and the log lines carry the node's name and the argument.
class UiReceiver : public Component {
 public:
  void Ping() { record(node().name() + ".Ping"); }
  void Score(int points) { record(node().name() + ".Score(" + std::to_string(points) + ")"); }
  static void Reflect(Reflection<UiReceiver>& r) { r.operation("Ping", &UiReceiver::Ping).operation("Score", &UiReceiver::Score); }
};

TEST_F(UiHitTest, OnClickRunsTheDesignersCallsThenTheCodeListeners) {
  registerComponent<UiReceiver>("UiReceiver");
  auto* receiver = world.createNode("Menu")->addComponent<UiReceiver>();
  Button* ok = makeButton("Ok", &canvas->node(), at(0, 0, 100, 100));
  // The first call targets the component itself and the second only its node, so the operation has
  // to be looked up among the node's components. The last field is the argument, left empty for
  // Ping.
  ok->onClick.calls.push_back({Ref<Object>(receiver), "Ping", {}});
  ok->onClick.calls.push_back({Ref<Object>(&receiver->node()), "Score", 3});
  EXPECT_EQ(events.clickAt(kOnOk), ok);
  // The stored calls run in list order. "Ok.click" comes from a listener added in code and is
  // last, although it was in place before the calls were pushed.
  EXPECT_EQ(callLog(), (Log{"Menu.Ping", "Menu.Score(3)", "Ok.click"}));
}

// Covers two ways to find no button: no graphic at the point, and a graphic with no button on it
// or on its parents. Both return null and log nothing.
TEST_F(UiHitTest, ClickingNothingClicksNothing) {
  makeButton("Ok", &canvas->node(), at(0, 0, 100, 100));
  makeImage("Backdrop", &canvas->node(), at(300, 300, 100, 100));
  EXPECT_EQ(events.clickAt(kNowhere), nullptr);
  EXPECT_EQ(events.clickAt({350, 350}), nullptr) << "an image without a button";
  EXPECT_TRUE(callLog().empty());
}

}  // namespace
}  // namespace engine::testing
