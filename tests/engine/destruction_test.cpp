// Deferred destruction: objects live until the end of the frame, then their Refs answer null.
#include <functional>
#include <initializer_list>
#include <ostream>

#include "tests/engine/engine_test_support.h"

namespace engine::testing {
namespace {

using DestructionTest = EngineTest;

// One node destroys another in Update and looks at it again in LateUpdate of the same frame: it
// must still be there, marked as doomed. After the frame the Refs to the node and to its component
// both answer null, which raw pointers could not show.
TEST_F(DestructionTest, NodeStaysAliveUntilTheEndOfTheFrame) {
  Node* victim = world.createNode("V");
  victim->addComponent<Recorder>();
  Ref<Node> victimRef(victim);
  Ref<Component> componentRef(victim->component(0));
  bool aliveInLateUpdate = false;
  attach<Recorder>(world.createNode("K"), [&](Recorder& r) {
    r.react = [&](Recorder&, std::string_view hook) {
      if (hook == "Update") world.destroy(victimRef.get());
      if (hook == "LateUpdate") aliveInLateUpdate = victimRef && victimRef->destroyRequested();
    };
  });
  step();

  EXPECT_TRUE(aliveInLateUpdate);
  EXPECT_FALSE(victimRef);
  EXPECT_FALSE(componentRef);
  // Only the node that asked for the destruction is left.
  EXPECT_EQ(world.rootCount(), 1u);
  EXPECT_EQ(logOf({"OnDisable", "OnDestroy"}), (Log{"V.OnDisable", "V.OnDestroy"}));
}

TEST_F(DestructionTest, SubtreeGetsOnDisableThenOnDestroyParentFirst) {
  Node* parent = world.createNode("P");
  Node* first = world.createNode("C1", parent);
  world.createNode("G", first);
  world.createNode("C2", parent);
  // The tree is P with children C1 and C2, and G under C1. Each node gets a recorder, so the log
  // shows the order of the whole walk.
  for (Node* node : {parent, first, first->child(0), parent->child(1)}) node->addComponent<Recorder>();
  Ref<Node> grandchild(first->child(0));
  step();
  callLog().clear();

  world.destroy(parent);
  step();
  // Both passes go depth first, parent before child and siblings in order. The whole subtree is
  // disabled before the first OnDestroy, so no OnDestroy runs while another part of the subtree is
  // still enabled.
  EXPECT_EQ(logOf({"OnDisable", "OnDestroy"}), (Log{"P.OnDisable", "C1.OnDisable", "G.OnDisable", "C2.OnDisable",
                                                    "P.OnDestroy", "C1.OnDestroy", "G.OnDestroy", "C2.OnDestroy"}));
  EXPECT_FALSE(grandchild);
  EXPECT_EQ(world.rootCount(), 0u);
}

TEST_F(DestructionTest, DestroyingAComponentLeavesItsNodeAndSiblings) {
  Node* a = world.createNode("A");
  auto* doomed = attach<Recorder>(a, [](Recorder& r) { r.label = "doomed"; });
  auto* kept = attach<Recorder>(a, [](Recorder& r) { r.label = "kept"; });
  Ref<Recorder> doomedRef(doomed);
  step();
  callLog().clear();

  world.destroy(doomed);
  EXPECT_TRUE(doomedRef) << "freed only at the end of the frame";
  step();
  EXPECT_FALSE(doomedRef);
  // The freed component leaves no gap: the kept one moves up to index 0.
  ASSERT_EQ(a->componentCount(), 1u);
  EXPECT_EQ(a->component(0), kept);
  EXPECT_EQ(logOf({"OnDisable", "OnDestroy"}), (Log{"doomed.OnDisable", "doomed.OnDestroy"}));

  callLog().clear();
  step();
  // The whole log is compared, so any late call to the freed component would show up here.
  EXPECT_EQ(callLog(), (Log{"kept.FixedUpdate", "kept.Update", "kept.LateUpdate"}));
}

TEST_F(DestructionTest, OnlyAwokenComponentsGetOnDestroy) {
  Node* asleep = world.createNode("Asleep");
  // Deactivated before the component is added, so that component never gets Awake and must get no
  // OnDestroy either.
  asleep->setActive(false);
  asleep->addComponent<Recorder>();
  Node* disabled = world.createNode("Disabled");
  // The node is active, so the component is awoken although it is disabled. It was never enabled,
  // which is why the expected log has OnDestroy but no OnDisable.
  attach<Recorder>(disabled, [](Recorder& r) { r.setEnabled(false); });
  callLog().clear();

  world.destroy(asleep);
  world.destroy(disabled);
  step();
  EXPECT_EQ(callLog(), (Log{"Disabled.OnDestroy"}));
  EXPECT_EQ(world.rootCount(), 0u);
}

TEST_F(DestructionTest, DestroyingOthersAndItselfInsideUpdateIsSafe) {
  Node* later = world.createNode("Later");
  attach<Recorder>(world.createNode("Killer"), [&](Recorder& r) {
    r.react = [&, later](Recorder& self, std::string_view hook) {
      if (hook != "Update") return;
      world.destroy(later);
      world.destroy(&self.node());
      world.destroy(later);  // twice is harmless
    };
  });
  // Added after the Killer's recorder although its node is older, so the Killer's hooks run first
  // and its request comes before Later's turn in Update.
  later->addComponent<Recorder>();
  callLog().clear();
  step();

  // Later gets no Update, and neither gets LateUpdate. Teardown follows the order of the requests,
  // node by node, so Later is finished before Killer is disabled; the repeated request adds no
  // second OnDestroy.
  EXPECT_EQ(callLog(), (Log{"Killer.Start", "Later.Start", "Killer.FixedUpdate", "Later.FixedUpdate", "Killer.Update",
                            "Later.OnDisable", "Later.OnDestroy", "Killer.OnDisable", "Killer.OnDestroy"}));
  EXPECT_EQ(world.rootCount(), 0u);
  callLog().clear();
  step();
  EXPECT_TRUE(callLog().empty());
}

enum class Doomed { Node, Self };

// One row of the table below: when A destroys, what it destroys, and the calls still expected in
// that frame.
struct DoomCase {
  const char* name;
  const char* hook;     // the hook of A that destroys
  Doomed what;          // A's node (with B and the child) or A alone
  bool toggleActive;    // the node is deactivated and activated again after the request
  Log steps;            // every Start and per-step call of the frame
};

// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const DoomCase& c, std::ostream* out) { *out << c.name; }

class DestroyedBeforeItsSteps : public DestructionTest, public ::testing::WithParamInterface<DoomCase> {};

// Node "N" holds A then B and a child "C"; A destroys in one of its hooks. Nothing destroyed gets
// a Start or a per-step call after the request, but every awoken one still gets its OnDestroy.
TEST_P(DestroyedBeforeItsSteps, GetsNoStartOrStepCallsAfterTheRequest) {
  const DoomCase& c = GetParam();
  Node* node = world.createNode("N");
  // The Awake cases depend on this callback running before the component wakes; otherwise react
  // would not be set in time.
  attach<Recorder>(node, [&](Recorder& a) {
    a.label = "A";
    a.react = [&](Recorder& self, std::string_view hook) {
      // The second condition makes A ask only once, even if its hook runs again.
      if (hook != c.hook || self.destroyRequested()) return;
      if (c.what == Doomed::Node) world.destroy(&self.node());
      else world.destroy(&self);
      if (!c.toggleActive) return;
      // Turning the node off and on again must not bring it back: a doomed object stays doomed
      // whatever its active state.
      self.node().setActive(false);
      self.node().setActive(true);
    };
  });
  // In the Awake and OnEnable cases the node is already doomed when B and C are added. They are
  // still awoken, so they are owed an OnDestroy.
  attach<Recorder>(node, [](Recorder& b) { b.label = "B"; });
  world.createNode("C", node)->addComponent<Recorder>();
  step();

  EXPECT_EQ(logOf({"Start", "FixedUpdate", "Update", "LateUpdate"}), c.steps);
  Log destroyed = c.what == Doomed::Node ? Log{"A.OnDestroy", "B.OnDestroy", "C.OnDestroy"} : Log{"A.OnDestroy"};
  EXPECT_EQ(logOf({"OnDestroy"}), destroyed);
  callLog().clear();
  step();
  // When A alone was destroyed, B and C go on with a normal frame and get no second Start.
  Log after = c.what == Doomed::Node ? Log{}
                                     : Log{"B.FixedUpdate", "C.FixedUpdate", "B.Update", "C.Update", "B.LateUpdate",
                                           "C.LateUpdate"};
  EXPECT_EQ(logOf({"Start", "FixedUpdate", "Update", "LateUpdate"}), after);
}

// Each phase runs for all components before the next phase begins, so the expected frames are
// built from these per-phase lists.
const Log kAllStart{"A.Start", "B.Start", "C.Start"};
const Log kAllFixed{"A.FixedUpdate", "B.FixedUpdate", "C.FixedUpdate"};

// Puts the phase lists together in the order given, so a row can name the finished phases and then
// list the one that was cut short.
Log joined(std::initializer_list<Log> parts) {
  Log all;
  for (const Log& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Each row cuts the frame where the request falls. With the node doomed in Update, the Start and
// FixedUpdate phases are complete, A.Update is the last call, and B and C get no Update. With A
// alone doomed, B and C finish the phase and only A is missing from LateUpdate. The last argument
// uses the row's name as the test's suffix, so names must be unique and contain only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Table, DestroyedBeforeItsSteps,
    ::testing::Values(
        DoomCase{"NodeInAwake", "Awake", Doomed::Node, false, {}},
        DoomCase{"NodeInOnEnable", "OnEnable", Doomed::Node, false, {}},
        DoomCase{"NodeInAwakeThenToggled", "Awake", Doomed::Node, true, {}},
        DoomCase{"SelfInAwake", "Awake", Doomed::Self, false,
                 {"B.Start", "C.Start", "B.FixedUpdate", "C.FixedUpdate", "B.Update", "C.Update", "B.LateUpdate",
                  "C.LateUpdate"}},
        DoomCase{"NodeInStart", "Start", Doomed::Node, false, {"A.Start"}},
        DoomCase{"NodeInFixedUpdate", "FixedUpdate", Doomed::Node, false, joined({kAllStart, {"A.FixedUpdate"}})},
        DoomCase{"NodeInUpdateThenToggled", "Update", Doomed::Node, true, joined({kAllStart, kAllFixed, {"A.Update"}})},
        DoomCase{"SelfInUpdate", "Update", Doomed::Self, false,
                 joined({kAllStart, kAllFixed, {"A.Update", "B.Update", "C.Update", "B.LateUpdate", "C.LateUpdate"}})}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(DestructionTest, DestroyingInOnDestroyCompletesInTheSameFrame) {
  Ref<Node> second(world.createNode("Second"));
  second->addComponent<Recorder>();
  attach<Recorder>(world.createNode("First"), [&](Recorder& r) {
    r.react = [&](Recorder&, std::string_view hook) {
      // This request arrives while the frame's destruction is already running. It must be picked
      // up by a further round, not left for the next frame.
      if (hook == "OnDestroy") world.destroy(second.get());
    };
  });
  world.destroy(world.find("First"));
  step();
  EXPECT_FALSE(second);
  EXPECT_EQ(logOf({"OnDestroy"}), (Log{"First.OnDestroy", "Second.OnDestroy"}));
}

TEST_F(DestructionTest, NodeCreatedUnderADyingNodeNeverWakes) {
  // Otherwise it would get OnEnable and be freed with its parent without OnDisable.
  attach<Recorder>(world.createNode("Dying"), [&](Recorder& r) {
    r.react = [&](Recorder& self, std::string_view hook) {
      if (hook == "OnDestroy") world.createNode("Late", &self.node())->addComponent<Recorder>();
    };
  });
  world.destroy(world.find("Dying"));
  step();
  // No hook of Late appears in the log, and it is freed along with its parent.
  EXPECT_EQ(logOf({"Awake", "OnEnable", "OnDisable", "OnDestroy"}),
            (Log{"Dying.Awake", "Dying.OnEnable", "Dying.OnDisable", "Dying.OnDestroy"}));
  EXPECT_EQ(world.rootCount(), 0u);
}

TEST_F(DestructionTest, ALongChainOfDestructionIsLoggedOnceAndGoesOnNextFrame) {
  // Each link's OnDestroy makes the next link and destroys it, up to 250 links.
  int links = 0;
  // Held in a std::function so that the hook can call it again. Each link is destroyed right after
  // it is made, while its OnDestroy makes the following one, so every link costs one more round of
  // destruction.
  std::function<void()> spawn = [&] {
    Node* link = world.createNode("Link");
    ++links;
    attach<Recorder>(link, [&](Recorder& r) {
      r.react = [&](Recorder&, std::string_view hook) {
        if (hook == "OnDestroy" && links < 250) spawn();
      };
    });
    world.destroy(link);
  };
  LogCapture capture;
  spawn();
  step();
  EXPECT_EQ(capture.count(LogLevel::Error), 1);
  EXPECT_EQ(capture.count(LogLevel::Error, "OnDestroy kept destroying more for 100 rounds in one frame"), 1);
  // The limit stops the frame after 100 rounds with link 101 made and already doomed, which is the
  // one root left.
  EXPECT_EQ(logOf({"OnDestroy"}).size(), 100u);
  EXPECT_EQ(world.rootCount(), 1u) << "the next link waits for the next frame";
  // Each link is doomed before its first frame, so none may start or update, not even the one
  // carried over.
  EXPECT_TRUE(logOf({"Start", "Update"}).empty());

  step(2);
  EXPECT_EQ(capture.count(LogLevel::Error), 1) << "logged once although the limit was hit again";
  // The second frame takes links 101 to 200 and meets the limit again; the third takes the last 50
  // and ends below it.
  EXPECT_EQ(logOf({"OnDestroy"}).size(), 250u);
  EXPECT_EQ(world.rootCount(), 0u);
}

TEST_F(DestructionTest, ShutdownStopsAChainOfNewRootsWithOneLine) {
  // Each root's OnDestroy makes a new root, up to 1200 roots.
  int links = 0;
  // Unlike the chain above, nothing here asks for destruction. The new roots appear while shutdown
  // is clearing the world, so shutdown itself has to find them and needs its own limit.
  std::function<void()> spawn = [&] {
    ++links;
    attach<Recorder>(world.createNode("Root"), [&](Recorder& r) {
      r.react = [&](Recorder&, std::string_view hook) {
        if (hook == "OnDestroy" && links < 1200) spawn();
      };
    });
  };
  spawn();
  LogCapture capture;
  world.shutdown();
  EXPECT_EQ(capture.count(LogLevel::Error), 1);
  EXPECT_EQ(capture.count(LogLevel::Error, "shutdown: destruction stopped after 1000 root nodes with 1 left"), 1);
  // Root 1001 was made by the OnDestroy of the thousandth and is still in the world.
  EXPECT_EQ(world.rootCount(), 1u);

  // A second call goes on from there. The remaining 200 roots are below the limit, so it ends with
  // an empty world and no further error.
  world.shutdown();
  EXPECT_EQ(capture.count(LogLevel::Error), 1);
  EXPECT_EQ(world.rootCount(), 0u);
  EXPECT_EQ(logOf({"OnDestroy"}).size(), 1200u);
}

TEST_F(DestructionTest, ShutdownInsideAFrameIsRefusedAndTheFrameGoesOn) {
  Ref<Node> a(world.createNode("A"));
  attach<Recorder>(a.get(), [&](Recorder& r) {
    r.react = [&](Recorder&, std::string_view hook) {
      // Shutting down here would free A while its own Update is on the call stack.
      if (hook == "Update") world.shutdown();
    };
  });
  LogCapture capture;
  step();
  EXPECT_EQ(capture.count(LogLevel::Error), 1);
  EXPECT_EQ(capture.count(LogLevel::Error, "shutdown refused while a frame is being stepped; use requestQuit"), 1);
  EXPECT_TRUE(a);
  // The refusal changes nothing: the frame goes on to LateUpdate and A is not destroyed.
  EXPECT_EQ(logOf({"LateUpdate", "OnDestroy"}), (Log{"A.LateUpdate"}));
}

TEST_F(DestructionTest, TemplatesAndDetachedNodesAreNotDestroyed) {
  LogCapture capture;
  // This node lives on the stack and was never given to the world, so the world must not free it.
  Node detached("Template");
  world.destroy(&detached);
  step();
  EXPECT_EQ(capture.count(LogLevel::Error, "cannot destroy \"Template\""), 1);
  // The refused request leaves no mark on the node, even after a frame has passed.
  EXPECT_FALSE(detached.destroyRequested());
}

TEST_F(DestructionTest, ShutdownQuitsAndDestroysEverything) {
  Ref<Node> a(world.createNode("A"));
  a->addComponent<Recorder>();
  world.createNode("B", a.get())->addComponent<Recorder>();
  // Drops the Awake and OnEnable entries, so the comparison below sees only what shutdown causes.
  callLog().clear();
  world.shutdown();
  EXPECT_FALSE(a);
  // No frame is stepped: shutdown destroys at once, yet keeps the usual order, with the whole tree
  // disabled before the first OnDestroy and parents before children.
  EXPECT_EQ(callLog(), (Log{"A.OnDisable", "B.OnDisable", "A.OnDestroy", "B.OnDestroy"}));
}

}  // namespace
}  // namespace engine::testing
