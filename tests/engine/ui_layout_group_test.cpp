// Layout groups: rows, columns and grids of active children, with padding, spacing, alignment,
// size control and expansion.
#include <vector>

#include "engine/ui/grid_layout_group.h"
#include "engine/ui/linear_layout_group.h"
#include "tests/engine/ui_test_support.h"

namespace engine::testing {
namespace {

// Base of the layout tests: group() builds a parent and its children, the test adds a layout group
// and calls step(), and expectChildren() compares the resulting rectangles in creation order.
class UiLayoutTest : public UiTest {
 protected:
  // A group node at `box` (canvas units) with `count` children of 50 x 40.
  Node* group(const Rect& box, int count) {
    // The box is given by its lower-left corner and size, so a row's upper edge is box.y +
    // box.height: 200 for {100, 100, 400, 100}.
    Node* node = &makeRect("Group", &makeCanvas()->node(), at(box.x, box.y, box.width, box.height))->node();
    // The list is appended to and not cleared, so a second call in one test would mix the children
    // of both groups, and expectChildren() would compare them together.
    for (int i = 0; i < count; ++i) children.push_back(makeRect("Child" + std::to_string(i), node, {}));
    for (RectTransform* child : children) child->sizeDelta = {50, 40};
    return node;
  }

  void expectChildren(const std::vector<Rect>& expected) {
    // Stops before the loop can index past the shorter list. ASSERT_EQ returns from this helper
    // only, so the calling test goes on after the failure.
    ASSERT_EQ(children.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      // Adds the child's index to failures raised inside expectRect(), which would otherwise not
      // tell which rectangle was wrong.
      SCOPED_TRACE("child " + std::to_string(i));
      expectRect(children[i]->worldRect(), expected[i]);
    }
  }

  // In creation order, which is the order of the expected lists; inactive children stay in it.
  std::vector<RectTransform*> children;
};

// One combination of switches for a row or a column of three children, with the rectangles it
// should give after one frame.
struct LinearCase {
  const char* name;
  bool vertical;
  bool controlWidth, controlHeight, expandWidth, expandHeight;
  TextAnchor alignment;
  std::vector<Rect> expected;  // canvas units
  friend void PrintTo(const LinearCase& c, std::ostream* out) { *out << c.name; }
};

class UiLinearLayout : public UiLayoutTest, public ::testing::WithParamInterface<LinearCase> {};

// A row group covers x 100..500, y 100..200; less the padding, x 110..480 and y 115..195.
// A column group covers x 100..200, y 100..500 and has no padding.
TEST_P(UiLinearLayout, PlacesChildrenInOrder) {
  const LinearCase& c = GetParam();
  // The base type lets rows and columns share the settings below; only the box and the padding
  // differ between the two branches.
  LinearLayoutGroup* layout = nullptr;
  if (c.vertical) {
    layout = group({100, 100, 100, 400}, 3)->addComponent<VerticalLayoutGroup>();
  } else {
    layout = group({100, 100, 400, 100}, 3)->addComponent<HorizontalLayoutGroup>();
    // The order is left, right, top, bottom: x runs from 100 + 10 to 500 - 20, y from 100 + 15 to
    // 200 - 5. Four different values make a swapped pair of sides show up in the results.
    layout->padding = {10, 20, 5, 15};
  }
  layout->spacing = 10;
  layout->childControlWidth = c.controlWidth;
  layout->childControlHeight = c.controlHeight;
  layout->childForceExpandWidth = c.expandWidth;
  layout->childForceExpandHeight = c.expandHeight;
  layout->childAlignment = c.alignment;
  // The layout settings were changed after the component was added, so a frame has to pass before
  // the children lie where those settings put them.
  step();
  expectChildren(c.expected);
}

// (370 - 20) / 3 is about 116.67, so the slots start at 110, at 120 + kThird and at 130 + 2 *
// kThird.
constexpr float kThird = 350.0f / 3;  // (370 inner - 2 gaps) / 3

// Upper-left children have y = 195 - 40 = 155. Centered, the row is 3 * 50 + 2 * 10 = 170 wide,
// leaving 200 of 370, so it starts at 110 + 100 = 210. Expansion without control widens the slot
// but not the child, which is then aligned inside its slot: at the lower right the last child
// starts at 480 - 50 = 430. Columns run downwards from 500, so the first child has y = 460 and the
// next ones are 40 + 10 lower. Controlled and expanded, each column child is (400 - 20) / 3 high.
INSTANTIATE_TEST_SUITE_P(
    Table, UiLinearLayout,
    ::testing::Values(
        LinearCase{"RowKeepsSizesFromTheUpperLeft", false, false, false, false, false, TextAnchor::UpperLeft,
                   {{110, 155, 50, 40}, {170, 155, 50, 40}, {230, 155, 50, 40}}},
        LinearCase{"RowCentered", false, false, false, false, false, TextAnchor::MiddleCenter,
                   {{210, 135, 50, 40}, {270, 135, 50, 40}, {330, 135, 50, 40}}},
        LinearCase{"RowExpandedSlotsWithoutControlKeepSizes", false, false, false, true, true, TextAnchor::UpperLeft,
                   {{110, 155, 50, 40}, {120 + kThird, 155, 50, 40}, {130 + 2 * kThird, 155, 50, 40}}},
        LinearCase{"RowExpandedSlotsAlignChildrenInside", false, false, false, true, false, TextAnchor::LowerRight,
                   {{110 + kThird - 50, 115, 50, 40}, {120 + 2 * kThird - 50, 115, 50, 40}, {430, 115, 50, 40}}},
        LinearCase{"RowControlledAndExpandedShareTheInnerRectangle", false, true, true, true, true,
                   TextAnchor::UpperLeft,
                   {{110, 115, kThird, 80}, {120 + kThird, 115, kThird, 80}, {130 + 2 * kThird, 115, kThird, 80}}},
        LinearCase{"RowControlWithoutExpansionKeepsSizes", false, true, true, false, false, TextAnchor::UpperLeft,
                   {{110, 155, 50, 40}, {170, 155, 50, 40}, {230, 155, 50, 40}}},
        LinearCase{"ColumnFromTheTop", true, false, false, false, false, TextAnchor::UpperLeft,
                   {{100, 460, 50, 40}, {100, 410, 50, 40}, {100, 360, 50, 40}}},
        LinearCase{"ColumnCenteredHorizontally", true, false, false, false, false, TextAnchor::UpperCenter,
                   {{125, 460, 50, 40}, {125, 410, 50, 40}, {125, 360, 50, 40}}},
        LinearCase{"ColumnControlledAndExpanded", true, true, true, true, true, TextAnchor::UpperLeft,
                   {{100, 500 - 380.0f / 3, 100, 380.0f / 3},
                    {100, 490 - 2 * 380.0f / 3, 100, 380.0f / 3},
                    {100, 100, 100, 380.0f / 3}}}));

// An inactive child leaves no gap: without spacing the third child moves up to 100 + 50 = 150, and
// goes back to 200 once the second is active again.
TEST_F(UiLayoutTest, InactiveChildrenAreSkippedAndRejoinWhenActivated) {
  auto* layout = group({100, 100, 400, 100}, 3)->addComponent<HorizontalLayoutGroup>();
  // Expanded width would give two active children slots of 200 each, and the second would start at
  // 300 instead of 150.
  layout->childForceExpandWidth = layout->childForceExpandHeight = false;
  children[1]->node().setActive(false);
  step();
  expectRect(children[2]->worldRect(), {150, 160, 50, 40});
  children[1]->node().setActive(true);
  // Activation changes the arrangement in the next frame, as deactivation does above.
  step();
  expectRect(children[1]->worldRect(), {150, 160, 50, 40});
  expectRect(children[2]->worldRect(), {200, 160, 50, 40});
}

TEST_F(UiLayoutTest, ChildrenWithoutRectTransformAreLeftAlone) {
  Node* node = group({100, 100, 400, 100}, 2);
  // The node has a plain transform and no rectangle, so the group has nothing to size or place; it
  // must neither move the node nor stop arranging the others.
  Node* plain = world.createNode("Plain", node);
  plain->transform().localPosition = {7, 8, 0};
  auto* layout = node->addComponent<HorizontalLayoutGroup>();
  layout->childForceExpandWidth = false;
  step();
  EXPECT_EQ(plain->transform().localPosition, glm::vec3(7, 8, 0));
  expectRect(children[1]->worldRect(), {150, 160, 50, 40});
}

TEST_F(UiLayoutTest, ChangesShowAfterTheNextFrame) {
  auto* layout = group({100, 100, 400, 100}, 2)->addComponent<HorizontalLayoutGroup>();
  layout->childForceExpandWidth = false;
  step();
  layout->spacing = 30;
  children[0]->sizeDelta = {80, 40};
  // Read before the frame: the new spacing and the new width of the first child have not moved the
  // second one yet.
  expectRect(children[1]->worldRect(), {150, 160, 50, 40});
  step();
  // 100 + 80 + 30: the first child's new width plus the new spacing.
  expectRect(children[1]->worldRect(), {210, 160, 50, 40});
}

// With anchors on opposite corners, sizeDelta is the difference from the parent's size: 400 - 300
// = 100 wide and 100 - 60 = 40 high. The group has to place the child by that resulting size; the
// negative sizeDelta taken as a size would be wrong.
TEST_F(UiLayoutTest, AStretchedChildKeepsItsSizeWhenPlaced) {
  Node* node = group({100, 100, 400, 100}, 1);
  children[0]->anchorMin = {0, 0};
  children[0]->anchorMax = {1, 1};
  children[0]->sizeDelta = {-300, -60};
  auto* layout = node->addComponent<HorizontalLayoutGroup>();
  layout->childForceExpandWidth = false;
  step();
  expectRect(children[0]->worldRect(), {100, 160, 100, 40});
}

struct GridCase {
  const char* name;
  GridConstraint constraint;
  // The number of columns or of rows, depending on the constraint; the Flexible case passes 0
  // because its column count comes from the width.
  int count;
  TextAnchor alignment;
  std::vector<Rect> expected;
  friend void PrintTo(const GridCase& c, std::ostream* out) { *out << c.name; }
};

class UiGridLayout : public UiLayoutTest, public ::testing::WithParamInterface<GridCase> {};

// The grid covers 0..400 both ways; cells of 100 x 50, 10 x 5 apart, rows from the top at 400.
TEST_P(UiGridLayout, FillsRowsFromTheUpperLeft) {
  const GridCase& c = GetParam();
  auto* grid = group({0, 0, 400, 400}, 5)->addComponent<GridLayoutGroup>();
  grid->cellSize = {100, 50};
  grid->spacing = {10, 5};
  grid->constraint = c.constraint;
  grid->constraintCount = c.count;
  grid->childAlignment = c.alignment;
  step();
  expectChildren(c.expected);
}

// Cells step by 110 in x and 55 down in y, the first row at 400 - 50 = 350. Five children in two
// rows need three columns. Flexible fits three, as 3 * 100 + 2 * 10 = 320, while a fourth would
// need 430 of the 400. Centered, the block is 210 x 160, so it starts at x = 95 with its top at
// 280. With nine columns allowed, five are used: they take 540, and aligned to the right they
// start at 400 - 540 = -140, outside the group.
INSTANTIATE_TEST_SUITE_P(
    Table, UiGridLayout,
    ::testing::Values(
        GridCase{"TwoColumns", GridConstraint::FixedColumnCount, 2, TextAnchor::UpperLeft,
                 {{0, 350, 100, 50}, {110, 350, 100, 50}, {0, 295, 100, 50}, {110, 295, 100, 50}, {0, 240, 100, 50}}},
        GridCase{"TwoRowsMakeThreeColumns", GridConstraint::FixedRowCount, 2, TextAnchor::UpperLeft,
                 {{0, 350, 100, 50}, {110, 350, 100, 50}, {220, 350, 100, 50}, {0, 295, 100, 50}, {110, 295, 100, 50}}},
        GridCase{"FlexibleFitsThreeColumnsIn400", GridConstraint::Flexible, 0, TextAnchor::UpperLeft,
                 {{0, 350, 100, 50}, {110, 350, 100, 50}, {220, 350, 100, 50}, {0, 295, 100, 50}, {110, 295, 100, 50}}},
        GridCase{"TwoColumnsCentered", GridConstraint::FixedColumnCount, 2, TextAnchor::MiddleCenter,
                 {{95, 230, 100, 50}, {205, 230, 100, 50}, {95, 175, 100, 50}, {205, 175, 100, 50}, {95, 120, 100, 50}}},
        GridCase{"MoreColumnsThanChildrenAlignsTheUsedOnes", GridConstraint::FixedColumnCount, 9, TextAnchor::UpperRight,
                 {{-140, 350, 100, 50}, {-30, 350, 100, 50}, {80, 350, 100, 50}, {190, 350, 100, 50}, {300, 350, 100, 50}}}));

// Cell size and spacing keep their defaults, which give touching cells of 100 x 100. The second
// child takes the first cell, so inactive children use up no cell.
TEST_F(UiLayoutTest, AGridSkipsInactiveChildren) {
  auto* grid = group({0, 0, 400, 400}, 3)->addComponent<GridLayoutGroup>();
  grid->constraint = GridConstraint::FixedColumnCount;
  grid->constraintCount = 2;
  children[0]->node().setActive(false);
  step();
  expectRect(children[1]->worldRect(), {0, 300, 100, 100});
  // The second column of the first row; had the inactive child kept its cell, this one would be in
  // the second row.
  expectRect(children[2]->worldRect(), {100, 300, 100, 100});
}

TEST_F(UiLayoutTest, AGridConstraintCountBelowOneIsReportedAndOneIsUsed) {
  Node* node = group({0, 0, 400, 400}, 2);
  LogCapture capture;
  auto grid = std::make_unique<GridLayoutGroup>();
  grid->constraint = GridConstraint::FixedColumnCount;
  // Set before attach(), with the capture already in place, so a report made on attaching is
  // counted as well as one made during the frame. The total has to be 1, so the count must not be
  // reported again by the layout in step().
  grid->constraintCount = 0;
  node->attach(std::move(grid));
  step();
  EXPECT_EQ(capture.count(LogLevel::Error, "constraint count 0 is below 1; 1 is used"), 1);
  expectRect(children[0]->worldRect(), {0, 300, 100, 100});
  // One column puts the second child a full cell below the first, at 300 - 100 = 200.
  expectRect(children[1]->worldRect(), {0, 200, 100, 100});
}

}  // namespace
}  // namespace engine::testing
