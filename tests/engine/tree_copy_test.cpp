// Instantiating templates: deep copies whose inside references point into the copy.
#include "tests/engine/engine_test_support.h"

namespace engine::testing {
namespace {

// Builds a template tree outside the world, instantiates it, and checks that the copy has its own
// nodes, components and values. References to something inside the template must lead to the
// matching object in the copy, while those to outside nodes stay as they are. This component holds
// references in several forms (node, component, list, variant) so that each goes through the
// remapping. The shared fixture wires them up, and the template itself must remain unchanged and
// run no lifecycle hooks.
class Linker : public Component {
 public:
  int count = 0;
  Ref<Node> target;
  Ref<Linker> peer;
  std::vector<Ref<Node>> list;
  Value argument;
  int unreflected = 0;  // private state: a copy starts from the default

  // Copying goes by this list: a member without an entry, such as unreflected, begins at its
  // default in the copy.
  static void Reflect(Reflection<Linker>& r) {
    r.field("count", &Linker::count)
        .field("target", &Linker::target)
        .field("peer", &Linker::peer)
        .field("list", &Linker::list)
        .field("argument", &Linker::argument);
  }
};

// The fixture does not register this class, so copying a node that carries it logs an error.
struct Unregistered : Component {};

class TreeCopyTest : public EngineTest {
 protected:
  TreeCopyTest() {
    registerComponent<Linker>("Linker");
    // Must exist before buildTemplate, which stores references to it.
    outside = world.createNode("Outside");
    buildTemplate();
  }

  // Root (Linker, Recorder) with children Child (Linker) and Hidden (inactive, Recorder).
  void buildTemplate() {
    // Made directly rather than through the world, so it belongs to this pointer, has no world,
    // and its recorders stay silent. The raw pointers kept beside it point into its tree and live
    // as long as it does.
    prefab = std::make_unique<Node>("Root");
    prefab->tag = "Enemy";
    prefab->layer = 7;
    prefab->transform().localPosition = {1, 2, 3};
    child = prefab->adoptChild(std::make_unique<Node>("Child"));
    child->transform().localScale = {2, 2, 2};
    Node* hidden = prefab->adoptChild(std::make_unique<Node>("Hidden"));
    hidden->setActive(false);
    hidden->addComponent<Recorder>();

    rootLinker = prefab->addComponent<Linker>();
    childLinker = child->addComponent<Linker>();
    // Added after the Linker, which makes it component 1; the tests rely on that index, as they do
    // on Hidden being child 1.
    prefab->addComponent<Recorder>()->setEnabled(false);
    rootLinker->count = 5;
    rootLinker->unreflected = 99;
    rootLinker->target = child;
    rootLinker->peer = childLinker;
    // One list mixes the root itself, a node below it and one outside, so remapping has to decide
    // for each element.
    rootLinker->list = {Ref<Node>(prefab.get()), Ref<Node>(child), Ref<Node>(outside)};
    // Stored as a plain object reference inside a variant, so the remapping must look inside the
    // value to find it.
    rootLinker->argument = Ref<Object>(childLinker);
    childLinker->target = outside;
    childLinker->peer = rootLinker;
    childLinker->argument = std::string("text");
  }

  Node* outside = nullptr;
  std::unique_ptr<Node> prefab;
  Node* child = nullptr;
  Linker* rootLinker = nullptr;
  Linker* childLinker = nullptr;
};

TEST_F(TreeCopyTest, CopiesNodesAndDesignerFields) {
  Node* copy = world.instantiate(*prefab);
  ASSERT_NE(copy, prefab.get());
  EXPECT_EQ(copy->name(), "Root");
  EXPECT_EQ(copy->tag, "Enemy");
  EXPECT_EQ(copy->layer, 7);
  EXPECT_EQ(copy->transform().localPosition, glm::vec3(1, 2, 3));
  ASSERT_EQ(copy->childCount(), 2u);
  EXPECT_EQ(copy->child(0)->transform().localScale, glm::vec3(2, 2, 2));
  EXPECT_FALSE(copy->child(1)->activeSelf());
  ASSERT_EQ(copy->componentCount(), 2u);
  EXPECT_FALSE(copy->component(1)->enabled());

  auto* linker = copy->getComponent<Linker>();
  EXPECT_EQ(linker->count, 5);
  // The template holds 99, so 0 shows that the member was left at its default and not copied.
  EXPECT_EQ(linker->unreflected, 0);
  EXPECT_EQ(rootLinker->unreflected, 99);
}

TEST_F(TreeCopyTest, ReferencesInsideTheTemplatePointIntoTheCopy) {
  Node* copy = world.instantiate(*prefab);
  Node* copiedChild = copy->findChild("Child");
  auto* linker = copy->getComponent<Linker>();
  auto* copiedChildLinker = copiedChild->getComponent<Linker>();

  EXPECT_EQ(linker->target.get(), copiedChild);
  EXPECT_EQ(linker->peer.get(), copiedChildLinker);
  EXPECT_EQ(copiedChildLinker->peer.get(), linker);
  ASSERT_EQ(linker->list.size(), 3u);
  EXPECT_EQ(linker->list[0].get(), copy);
  EXPECT_EQ(linker->list[1].get(), copiedChild);
  EXPECT_EQ(linker->list[2].get(), outside) << "outside references stay";
  ASSERT_TRUE(std::holds_alternative<Ref<Object>>(linker->argument));
  // The reference keeps its type in the variant and points to the copied component, not to the
  // node that carries it.
  EXPECT_EQ(std::get<Ref<Object>>(linker->argument).get(), copiedChildLinker);
  EXPECT_EQ(copiedChildLinker->target.get(), outside);
  EXPECT_EQ(copiedChildLinker->argument, Value(std::string("text")));

  EXPECT_EQ(rootLinker->target.get(), child) << "the template is untouched";
}

TEST_F(TreeCopyTest, TheCopyEntersTheWorldAndItsLifecycleRuns) {
  Node* parent = world.createNode("Parent");
  Node* copy = world.instantiate(*prefab, parent);
  EXPECT_EQ(copy->parent(), parent);
  EXPECT_EQ(copy->world(), &world);
  EXPECT_EQ(prefab->world(), nullptr);
  // A disabled component gets Awake but no OnEnable. One on an inactive node gets neither until
  // the node is activated below.
  EXPECT_EQ(callLog(), (Log{"Root.Awake"})) << "the disabled recorder wakes; the inactive child's does not";
  copy->child(1)->setActive(true);
  EXPECT_EQ(callLog(), (Log{"Root.Awake", "Hidden.Awake", "Hidden.OnEnable"}));
}

TEST_F(TreeCopyTest, InstantiatingAComponentReturnsItsCopy) {
  Node* holder = world.createNode("Holder");
  LogCapture capture;
  holder->addComponent<Unregistered>();
  holder->addComponent<Linker>()->count = 1;
  Linker* second = holder->addComponent<Linker>();
  // Different counts tell the two Linkers apart: returning the copy of the first would give 1.
  second->count = 2;

  Linker* copy = world.instantiate(*second);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, second);
  EXPECT_EQ(copy->count, 2);
  EXPECT_NE(copy->node().parent(), holder);
  // The error comes from the neighbouring component, which shows that the whole node is copied and
  // that an unregistered class does not make the call fail.
  EXPECT_EQ(capture.count(LogLevel::Error, "its class is not registered"), 1);
}

TEST_F(TreeCopyTest, InstantiatingALiveNodeRemapsInsideItToo) {
  Node* live = world.instantiate(*prefab);
  // A copy of a copy: the references in `live` were already remapped once and must be remapped
  // again for `second`, without changing those in `live`.
  Node* second = world.instantiate(*live);
  EXPECT_EQ(second->getComponent<Linker>()->target.get(), second->findChild("Child"));
  EXPECT_EQ(live->getComponent<Linker>()->target.get(), live->findChild("Child"));
}

}  // namespace
}  // namespace engine::testing
