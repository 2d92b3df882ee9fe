// Control groups: enclosing groups combine (alpha multiplies, flags all must hold); a group that
// ignores its parents starts afresh; disabled groups count for nothing.
#include <vector>

#include "engine/ui/graphic.h"
#include "tests/engine/ui_test_support.h"

namespace engine::testing {
namespace {

// Builds a chain of nested nodes below a canvas, one group on each, puts an image into the
// innermost node and checks the combined group state that reaches it. The state is taken in two
// ways, by asking for the image's node and by walking the canvas's graphics, and both must agree
// with the table. The defaults describe a group that changes nothing, so a table row names only
// what differs.
struct GroupSpec {
  float alpha = 1;
  bool interactable = true, blocksRaycasts = true, ignoreParentGroups = false, enabled = true;
};

struct GroupCase {
  const char* name;
  // When empty, the image lies directly in the canvas.
  std::vector<GroupSpec> outerToInner;  // one group per node, each node inside the previous
  GroupState expected;
  // GoogleTest finds this by argument lookup and prints the row's name instead of its raw bytes.
  friend void PrintTo(const GroupCase& c, std::ostream* out) { *out << c.name; }
};

class UiCanvasGroups : public UiTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(UiCanvasGroups, CombineOverTheEnclosingNodes) {
  Canvas* canvas = makeCanvas();
  Node* parent = &canvas->node();
  for (const GroupSpec& spec : GetParam().outerToInner) {
    // Each new node becomes the parent of the next, so the list order is the nesting order.
    parent = world.createNode("Group", parent);
    auto* group = parent->addComponent<CanvasGroup>();
    group->alpha = spec.alpha;
    group->interactable = spec.interactable;
    group->blocksRaycasts = spec.blocksRaycasts;
    group->ignoreParentGroups = spec.ignoreParentGroups;
    group->setEnabled(spec.enabled);
  }
  Image* image = makeImage("Leaf", parent, {});
  const GroupState expected = GetParam().expected;

  GroupState state = groupStateOf(image->node());
  EXPECT_FLOAT_EQ(state.alpha, expected.alpha);
  EXPECT_EQ(state.interactable, expected.interactable);
  EXPECT_EQ(state.blocksRaycasts, expected.blocksRaycasts);

  int visited = 0;
  forEachGraphic(*canvas, [&](Graphic& graphic, const RectFrame&, const GroupState& groups) {
    ++visited;
    EXPECT_EQ(&graphic, image);
    EXPECT_FLOAT_EQ(groups.alpha, expected.alpha) << "the drawing walk sees the same state";
    EXPECT_EQ(groups.blocksRaycasts, expected.blocksRaycasts);
  });
  // Without this count, a walk that visits nothing would pass, because the checks above sit inside
  // the callback.
  EXPECT_EQ(visited, 1);
}

// The alphas 0.5, 0.5 and 0.8 multiply to 0.2. Clamping applies to each group before multiplying:
// 2 counts as 1, which leaves 0.5, whereas clamping only the product of 2 and 0.5 would give 1.
INSTANTIATE_TEST_SUITE_P(
    Table, UiCanvasGroups,
    ::testing::Values(
        GroupCase{"NoGroups", {}, {1, true, true}},
        GroupCase{"AlphaMultiplies", {{.alpha = 0.5f}, {.alpha = 0.5f}, {.alpha = 0.8f}}, {0.2f, true, true}},
        GroupCase{"AlphaIsClamped", {{.alpha = 2}, {.alpha = 0.5f}}, {0.5f, true, true}},
        GroupCase{"AnOuterGroupTakesNoInput", {{.interactable = false}, {}}, {1, false, true}},
        GroupCase{"AnInnerGroupCatchesNoHits", {{}, {.blocksRaycasts = false}}, {1, true, false}},
        GroupCase{"IgnoringParentsStartsAfresh",
                  {{.alpha = 0.5f, .interactable = false, .blocksRaycasts = false}, {.alpha = 0.8f, .ignoreParentGroups = true}},
                  {0.8f, true, true}},
        GroupCase{"GroupsInsideTheIgnoringOneStillCount",
                  {{.alpha = 0.1f}, {.ignoreParentGroups = true}, {.alpha = 0.5f, .interactable = false}},
                  {0.5f, false, true}},
        GroupCase{"ADisabledGroupCountsForNothing",
                  {{.alpha = 0.5f}, {.alpha = 0, .interactable = false, .blocksRaycasts = false, .enabled = false}},
                  {0.5f, true, true}}));

}  // namespace
}  // namespace engine::testing
