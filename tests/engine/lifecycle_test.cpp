// The component lifecycle order, compared as whole call sequences.
#include <ostream>
#include <stdexcept>

#include "tests/engine/engine_test_support.h"

namespace engine::testing {
namespace {

// Components overriding one step hook each: the others must never be called.
struct FixedOnly : Component {
  void FixedUpdate() override { record(node().name() + ".FixedUpdate"); }
};
struct UpdateOnly : Component {
  void Update() override { record(node().name() + ".Update"); }
};
struct LateOnly : Component {
  void LateUpdate() override { record(node().name() + ".LateUpdate"); }
};

// Throws from the hook named `throwIn`.
class HookThrower : public Component {
 public:
  // Set this before Awake runs. Awake and OnEnable fire inside the add on an active node, so the
  // test below fills it in through attach's callback.
  std::string throwIn;
  void Awake() override { maybeThrow("Awake"); }
  void OnEnable() override { maybeThrow("OnEnable"); }
  void Start() override { maybeThrow("Start"); }
  void FixedUpdate() override { maybeThrow("FixedUpdate"); }
  void Update() override { maybeThrow("Update"); }
  void LateUpdate() override { maybeThrow("LateUpdate"); }

 private:
  // Compares the whole text, so a thrower set to "Update" stays quiet in FixedUpdate and
  // LateUpdate.
  void maybeThrow(std::string_view hook) const {
    if (hook == throwIn) throw std::runtime_error("boom");
  }
};

// Game code drives the lifecycle only through Node and Component, never the world's plumbing.
template <class W>
concept ExposesLifecyclePlumbing = requires(W& world, Node& node, Component& component) {
  // World comes in as the template parameter W, so a call that is missing or private makes the
  // requirement false instead of breaking the build. The three requirements are joined with ||, so
  // exposing one of these calls is enough to trip the assert below.
  world.refreshSubtree(node);
} || requires(W& world, Component& component) { world.refresh(component); } ||
                                    requires(W& world, Component& component) { world.dropFromStep(component, 0); };
static_assert(!ExposesLifecyclePlumbing<World>);

class LifecycleTest : public EngineTest {
 protected:
  // The error log names a component by its registered class name, so this text has to match the
  // "Root/Bad.LcThrower." expected in ExceptionInHook.
  LifecycleTest() { registerComponent<HookThrower>("LcThrower"); }
};

TEST_F(LifecycleTest, AddingToAnActiveNodeAwakesAndEnablesAtOnceAndStartsNextFrame) {
  Node* a = world.createNode("A");
  a->addComponent<Recorder>();
  // No step has run yet: both hooks were called inside addComponent, before it returned.
  EXPECT_EQ(callLog(), (Log{"A.Awake", "A.OnEnable"}));

  callLog().clear();
  step();
  // A default step() holds exactly one fixed step. The whole-sequence comparisons in these tests
  // rely on that, since a longer frame would log FixedUpdate more than once.
  EXPECT_EQ(callLog(), (Log{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));

  callLog().clear();
  step();
  EXPECT_EQ(callLog(), (Log{"A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, EachStepRunsForAllComponentsBeforeTheNextStep) {
  world.createNode("A")->addComponent<Recorder>();
  world.createNode("B")->addComponent<Recorder>();
  callLog().clear();
  step();
  // Grouped by hook first, then by the order of adding. Running A through all its hooks before B
  // would put A.FixedUpdate ahead of B.Start and fail here.
  EXPECT_EQ(callLog(), (Log{"A.Start", "B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update",
                            "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(LifecycleTest, FixedUpdateFollowsScaledTimeInFixedSteps) {
  world.time().fixedDeltaTime = 0.02f;
  Node* a = world.createNode("A");
  a->addComponent<FixedOnly>();
  step(2, 0.05f);  // 0.1 s of scaled time: five steps, however the frames cut it
  // 0.1 / 0.02 = 5. One 0.05 s frame holds two and a half fixed steps, so the half left over must
  // carry into the next frame; dropping it would give 2 + 2 = 4.
  EXPECT_EQ(logOf({"FixedUpdate"}).size(), 5u);

  world.time().timeScale = 0;
  callLog().clear();
  step(3, 0.05f);
  // 0.15 s of real time passed, but scaled by 0 it adds nothing to the fixed-step clock.
  EXPECT_TRUE(callLog().empty());

  world.time().timeScale = 2;
  step(1, 0.05f);
  // 0.05 s × 2 = 0.1 s of scaled time, so one frame has to run five fixed steps by itself.
  EXPECT_EQ(logOf({"FixedUpdate"}).size(), 5u);
}

TEST_F(LifecycleTest, ComponentOnAnInactiveNodeWaitsForActivation) {
  Node* a = world.createNode("A");
  // Must come before the add, or Awake and OnEnable would run at once.
  a->setActive(false);
  a->addComponent<Recorder>();
  step();
  EXPECT_TRUE(callLog().empty());

  a->setActive(true);
  EXPECT_EQ(callLog(), (Log{"A.Awake", "A.OnEnable"}));
  callLog().clear();
  step();
  EXPECT_EQ(callLog(), (Log{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, SetActiveCascadesParentFirstAndStopsAtInactiveChildren) {
  Node* parent = world.createNode("P");
  // Building the tree under an inactive parent keeps the adds silent, so a single setActive call
  // later wakes everything and shows the full order.
  parent->setActive(false);
  Node* child = world.createNode("C", parent);
  Node* grandchild = world.createNode("G", child);
  Node* sibling = world.createNode("S", parent);
  for (Node* node : {parent, child, grandchild, sibling}) node->addComponent<Recorder>();
  EXPECT_TRUE(callLog().empty());

  parent->setActive(true);
  // Depth first: G, below C, comes before C's sibling S. Each node finishes its Awake and OnEnable
  // pair before the next node begins.
  EXPECT_EQ(callLog(), (Log{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable", "G.Awake", "G.OnEnable", "S.Awake",
                            "S.OnEnable"}));

  callLog().clear();
  parent->setActive(false);
  // Disabling walks in the same parent-first order, not in reverse.
  EXPECT_EQ(callLog(), (Log{"P.OnDisable", "C.OnDisable", "G.OnDisable", "S.OnDisable"}));

  callLog().clear();
  // Clears C's own flag while it is already inactive through P. The effective state does not
  // change, so a second OnDisable would be wrong.
  child->setActive(false);
  EXPECT_TRUE(callLog().empty()) << "already inactive in the hierarchy";
  parent->setActive(true);
  EXPECT_EQ(callLog(), (Log{"P.OnEnable", "S.OnEnable"}));
  // G's own flag is still set; it stays inactive because its parent C is.
  EXPECT_FALSE(grandchild->activeInHierarchy());
}

TEST_F(LifecycleTest, DisabledComponentIsAwokenButNotEnabledOrStarted) {
  Node* a = world.createNode("A");
  // The callback runs before Awake and OnEnable. Disabling after a plain addComponent would come
  // too late, with A.OnEnable already logged.
  Recorder* recorder = attach<Recorder>(a, [](Recorder& r) { r.setEnabled(false); });
  EXPECT_EQ(callLog(), (Log{"A.Awake"}));
  step(2);
  EXPECT_EQ(callLog(), (Log{"A.Awake"}));
  EXPECT_FALSE(recorder->isActiveAndEnabled());

  callLog().clear();
  recorder->setEnabled(true);
  EXPECT_EQ(callLog(), (Log{"A.OnEnable"}));
  step();
  // The log was not cleared after enabling, so OnEnable leads the list. Start was held back
  // through two frames and now runs first in the frame.
  EXPECT_EQ(callLog(), (Log{"A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, AwakeAndStartRunOnceAcrossDisableAndReenable) {
  Node* a = world.createNode("A");
  Recorder* recorder = a->addComponent<Recorder>();
  step();
  recorder->setEnabled(false);
  // The component is already disabled here, so switching its node off and on adds no OnDisable or
  // OnEnable. The pairs expected below come from setEnabled alone.
  a->setActive(false);
  a->setActive(true);
  recorder->setEnabled(true);
  step();
  EXPECT_EQ(logOf({"Awake", "Start"}), (Log{"A.Awake", "A.Start"}));
  EXPECT_EQ(logOf({"OnEnable", "OnDisable"}), (Log{"A.OnEnable", "A.OnDisable", "A.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentDisabledBeforeItsFirstFrameStartsWhenEnabledAgain) {
  Node* a = world.createNode("A");
  Recorder* recorder = a->addComponent<Recorder>();
  // Falls between OnEnable and the first frame, while Start is still due. Start must neither run
  // on a disabled component nor be forgotten.
  recorder->setEnabled(false);
  step();
  EXPECT_TRUE(logOf({"Start", "Update"}).empty());
  recorder->setEnabled(true);
  callLog().clear();
  step();
  EXPECT_EQ(callLog(), (Log{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  Node* b = world.createNode("B");
  bool added = false;
  attach<Recorder>(world.createNode("A"), [&](Recorder& r) {
    // The callback runs in later steps, after the lambda that installs it has returned. It
    // therefore copies the pointer b, while `added` refers to the test's own local, which outlives
    // both steps.
    r.react = [&, b](Recorder&, std::string_view hook) {
      if (hook != "Update" || added) return;
      added = true;
      b->addComponent<Recorder>();
    };
  });
  callLog().clear();
  step();
  // B's Awake and OnEnable appear right after A.Update because the add happens inside that call. B
  // gets no LateUpdate in this frame, although that pass had not begun.
  EXPECT_EQ(callLog(), (Log{"A.Start", "A.FixedUpdate", "A.Update", "B.Awake", "B.OnEnable", "A.LateUpdate"}));

  callLog().clear();
  step();
  EXPECT_EQ(callLog(), (Log{"B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update", "A.LateUpdate",
                            "B.LateUpdate"}));
}

TEST_F(LifecycleTest, OnlyOverriddenStepHooksAreCalledOncePerFrame) {
  FixedOnly* fixed = world.createNode("F")->addComponent<FixedOnly>();
  UpdateOnly* update = world.createNode("U")->addComponent<UpdateOnly>();
  LateOnly* late = world.createNode("L")->addComponent<LateOnly>();
  step();
  // Toggling within one frame must neither lose a component nor list it twice.
  for (Component* component : std::initializer_list<Component*>{fixed, update, late}) {
    // Two off-and-on rounds end enabled, as they began. These classes do not record OnEnable or
    // OnDisable, so the toggling itself leaves no trace in the log.
    component->setEnabled(false);
    component->setEnabled(true);
    component->setEnabled(false);
    component->setEnabled(true);
  }
  step(2);
  // One frame before the toggling and two after. A component lost from its step list would leave a
  // gap, and one listed twice would repeat its entry.
  EXPECT_EQ(callLog(), (Log{"F.FixedUpdate", "U.Update", "L.LateUpdate",  //
                            "F.FixedUpdate", "U.Update", "L.LateUpdate",  //
                            "F.FixedUpdate", "U.Update", "L.LateUpdate"}));
}

struct HookCase {
  const char* hook;
  friend void PrintTo(const HookCase& c, std::ostream* out) { *out << c.hook; }
};

class ExceptionInHook : public LifecycleTest, public ::testing::WithParamInterface<HookCase> {};

TEST_P(ExceptionInHook, IsLoggedWithPathAndClassAndTheNextComponentStillRuns) {
  const std::string hook = GetParam().hook;
  // Created before the components, because an error from Awake or OnEnable is logged while attach
  // is still running.
  LogCapture capture;
  Node* parent = world.createNode("Root");
  Node* node = world.createNode("Bad", parent);
  attach<HookThrower>(node, [&](HookThrower& t) { t.throwIn = hook; });
  // Added after the thrower on the same node, so its hook is next in line once the exception has
  // been thrown.
  node->addComponent<Recorder>();
  step();

  // Counts errors of whatever text. Together with the next count it shows that the expected line
  // was the sole one.
  EXPECT_EQ(capture.count(LogLevel::Error), 1);
  EXPECT_EQ(capture.count(LogLevel::Error, "Root/Bad.LcThrower." + hook + ": boom"), 1);
  EXPECT_EQ(logOf({GetParam().hook}), (Log{"Bad." + hook}));
}

INSTANTIATE_TEST_SUITE_P(AllHooks, ExceptionInHook,
                         ::testing::Values(HookCase{"Awake"}, HookCase{"OnEnable"}, HookCase{"Start"},
                                           HookCase{"FixedUpdate"}, HookCase{"Update"}, HookCase{"LateUpdate"}),
                         [](const auto& test) { return std::string(test.param.hook); });

TEST_F(LifecycleTest, HooksOfDetachedNodesNeverRun) {
  auto detached = std::make_unique<Node>("T");
  detached->addComponent<Recorder>();
  // Without a world, even a change of the active flag must not wake the component.
  detached->setActive(false);
  detached->setActive(true);
  step();
  EXPECT_TRUE(callLog().empty());

  // Adopting an active node wakes its components inside the call, just as adding to an active node
  // does.
  world.adopt(std::move(detached));
  EXPECT_EQ(callLog(), (Log{"T.Awake", "T.OnEnable"}));
}

}  // namespace
}  // namespace engine::testing
