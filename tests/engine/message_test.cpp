// Messages by operation name: to a node, up its ancestors, down its subtree.
#include <ostream>
#include <stdexcept>

#include "tests/engine/engine_test_support.h"

namespace engine::testing {
namespace {

class Receiver : public Component {
 public:
  void Ping() { say("Ping()"); }
  void Toggle(bool on) { say(on ? "Toggle(true)" : "Toggle(false)"); }
  void SetScore(int score) { say("SetScore(" + std::to_string(score) + ")"); }
  // std::to_string prints a float with six decimals, which is why the expected texts read 1.500000
  // and not 1.5.
  void SetSpeed(float speed) { say("SetSpeed(" + std::to_string(speed) + ")"); }
  void SetTitle(const std::string& title) { say("SetTitle(" + title + ")"); }
  void Pick(Node* node) { say("Pick(" + (node ? node->name() : std::string("null")) + ")"); }

  static void Reflect(Reflection<Receiver>& r) {
    // The string is the name that messages use. It need not match the method's: Failing, further
    // down, binds "Ping" to Fail.
    r.operation("Ping", &Receiver::Ping)
        .operation("Toggle", &Receiver::Toggle)
        .operation("SetScore", &Receiver::SetScore)
        .operation("SetSpeed", &Receiver::SetSpeed)
        .operation("SetTitle", &Receiver::SetTitle)
        .operation("Pick", &Receiver::Pick);
  }

 private:
  // Prefixes the node's name, so one shared log shows both who received a message and in which
  // order, as in "Leaf:SetScore(1)".
  void say(const std::string& what) { record(node().name() + ":" + what); }
};

// Declares no operations, so it stands for a component that a message passes by.
struct Deaf : Component {};

class MessageTest : public EngineTest {
 protected:
  MessageTest() {
    // Error texts such as "N.Receiver.SetScore takes ..." use this registered name.
    registerComponent<Receiver>("Receiver");
    registerComponent<Deaf>("Deaf");
  }

  // With no parent given, the node becomes a root. The Receiver is added while the node is active,
  // so a test wanting an inactive one switches it off afterwards.
  Node* nodeWith(const std::string& name, Node* parent = nullptr) {
    Node* node = world.createNode(name, parent);
    node->addComponent<Receiver>();
    return node;
  }
};

TEST_F(MessageTest, SendMessageCallsEveryComponentDeclaringTheOperation) {
  Node* node = world.createNode("N");
  node->addComponent<Receiver>();
  node->addComponent<Deaf>();
  node->addComponent<Receiver>()->setEnabled(false);  // disabled components still receive
  LogCapture capture;
  // The last argument asks for an error if nobody handles the message. Deaf ignoring it is no
  // error as long as another component on the node handles it.
  node->sendMessage("Ping", {}, true);
  EXPECT_EQ(callLog(), (Log{"N:Ping()", "N:Ping()"}));
  EXPECT_EQ(capture.count(LogLevel::Error), 0);
}

struct ArgumentCase {
  const char* name;
  const char* operation;
  Value argument;
  const char* received;
  friend void PrintTo(const ArgumentCase& c, std::ostream* out) { *out << c.name; }
};

class MessageArgument : public MessageTest, public ::testing::WithParamInterface<ArgumentCase> {};

TEST_P(MessageArgument, ReachesTheOperation) {
  Node* node = nodeWith("N");
  world.createNode("Target");
  Value argument = GetParam().argument;
  // The case table is built before a test's world exists, so it cannot hold a reference to a node.
  // The text "<node>" marks the place, and the real reference is put in here.
  if (std::holds_alternative<std::string>(argument) && std::get<std::string>(argument) == "<node>")
    argument = Ref<Object>(world.find("Target"));
  node->sendMessage(GetParam().operation, argument);
  // For IntWidensToFloat, Value{2} is sent to SetSpeed, arrives as 2.0f and is logged as
  // "N:SetSpeed(2.000000)".
  EXPECT_EQ(callLog(), (Log{std::string("N:") + GetParam().received}));
}

// A surplus argument is dropped for Ping, and a missing one becomes a null pointer for Pick. The
// name field becomes part of each test's name, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MessageArgument,
    ::testing::Values(ArgumentCase{"NoArgumentForNoParameter", "Ping", Value{}, "Ping()"},
                      ArgumentCase{"ArgumentIgnoredByNoParameter", "Ping", Value{3}, "Ping()"},
                      ArgumentCase{"Bool", "Toggle", Value{true}, "Toggle(true)"},
                      ArgumentCase{"Int", "SetScore", Value{42}, "SetScore(42)"},
                      ArgumentCase{"Float", "SetSpeed", Value{1.5f}, "SetSpeed(1.500000)"},
                      ArgumentCase{"IntWidensToFloat", "SetSpeed", Value{2}, "SetSpeed(2.000000)"},
                      ArgumentCase{"Text", "SetTitle", Value{std::string("Hi")}, "SetTitle(Hi)"},
                      ArgumentCase{"NodeRef", "Pick", Value{std::string("<node>")}, "Pick(Target)"},
                      ArgumentCase{"NothingAsNode", "Pick", Value{}, "Pick(null)"}),
    [](const auto& test) { return std::string(test.param.name); });

struct MismatchCase {
  const char* name;
  const char* operation;
  Value argument;
  // The middle of the error text. TextForInt gives "N.Receiver.SetScore takes a whole number, not
  // a text; call skipped".
  const char* complaint;
  friend void PrintTo(const MismatchCase& c, std::ostream* out) { *out << c.name; }
};

class MessageArgumentMismatch : public MessageTest, public ::testing::WithParamInterface<MismatchCase> {};

TEST_P(MessageArgumentMismatch, IsLoggedAndTheCallSkipped) {
  Node* node = nodeWith("N");
  LogCapture capture;
  // A receiver is required here, yet exactly one error is expected. A component that declares the
  // operation but refuses the argument still counts as a receiver, so no "has no receiver" error
  // follows.
  node->sendMessage(GetParam().operation, GetParam().argument, true);
  EXPECT_TRUE(callLog().empty());
  EXPECT_EQ(capture.count(LogLevel::Error), 1);
  EXPECT_EQ(capture.count(LogLevel::Error, std::string("N.Receiver.") + GetParam().operation + " takes " +
                                               GetParam().complaint + "; call skipped"),
            1);
}

// Conversion goes one way: a whole number widens to a float, but 1.5 is not cut down to fit an
// int. Nothing can stand for a null node but not for false.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MessageArgumentMismatch,
    ::testing::Values(MismatchCase{"TextForInt", "SetScore", Value{std::string("x")}, "a whole number, not a text"},
                      MismatchCase{"FloatForInt", "SetScore", Value{1.5f}, "a whole number, not a number"},
                      MismatchCase{"NothingForBool", "Toggle", Value{}, "a bool, not nothing"},
                      MismatchCase{"IntForText", "SetTitle", Value{7}, "a text, not a whole number"},
                      MismatchCase{"BoolForNode", "Pick", Value{false}, "an object, not a bool"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(MessageTest, SendMessageUpwardsReachesTheNodeAndItsAncestorsOnly) {
  Node* root = nodeWith("Root");
  Node* middle = nodeWith("Middle", root);
  Node* leaf = nodeWith("Leaf", middle);
  // Shares both ancestors with Leaf but is not on the path up, so it must stay silent.
  nodeWith("Sibling", middle);
  leaf->sendMessageUpwards("SetScore", 1);
  EXPECT_EQ(callLog(), (Log{"Leaf:SetScore(1)", "Middle:SetScore(1)", "Root:SetScore(1)"}));
}

TEST_F(MessageTest, BroadcastMessageWalksTheActiveSubtreeParentFirst) {
  Node* root = nodeWith("Root");
  Node* first = nodeWith("First", root);
  nodeWith("Grandchild", first);
  // Has a Receiver like the others, so its inactive state alone keeps it out of the walk.
  nodeWith("Hidden", root)->setActive(false);
  nodeWith("Last", root);
  root->broadcastMessage("Ping");
  // Depth first: First's whole subtree is done before the walk goes on to Last.
  EXPECT_EQ(callLog(), (Log{"Root:Ping()", "First:Ping()", "Grandchild:Ping()", "Last:Ping()"}));
}

TEST_F(MessageTest, InactiveNodesReceiveNothing) {
  Node* parent = nodeWith("Parent");
  Node* child = nodeWith("Child", parent);
  // Child's own flag stays set, so this also covers a node that is inactive through its parent.
  parent->setActive(false);
  LogCapture capture;
  child->sendMessage("Ping");
  parent->sendMessage("Ping");
  parent->broadcastMessage("Ping");
  EXPECT_TRUE(callLog().empty());
  auto detached = std::make_unique<Node>("Detached");
  detached->addComponent<Receiver>();
  // The detached node is active by its own flag, but being outside a world is enough for the
  // message to be dropped.
  detached->sendMessage("Ping");
  EXPECT_TRUE(callLog().empty());
}

TEST_F(MessageTest, RequireReceiverLogsAMessageNobodyHandled) {
  Node* root = world.createNode("Root");
  root->addComponent<Deaf>();
  world.createNode("Child", root)->addComponent<Deaf>();
  Node* listener = nodeWith("Listener", root);
  LogCapture capture;

  // Listener, one level below, could handle Ping, but sendMessage looks at the node itself and not
  // at its children.
  root->sendMessage("Ping", {}, true);
  root->broadcastMessage("Nobody", {}, true);
  // The error gives the full path of the node the message was sent to, not of the last ancestor
  // tried.
  listener->sendMessageUpwards("Nobody", {}, true);
  // A total of three with three different texts below means one error for each failed send.
  EXPECT_EQ(capture.count(LogLevel::Error), 3);
  EXPECT_EQ(capture.count(LogLevel::Error, "message \"Ping\" sent to \"Root\" has no receiver"), 1);
  EXPECT_EQ(capture.count(LogLevel::Error, "message \"Nobody\" sent to \"Root\" has no receiver"), 1);
  EXPECT_EQ(capture.count(LogLevel::Error, "message \"Nobody\" sent to \"Root/Listener\" has no receiver"), 1);

  capture.clear();
  // The broadcast reaches Listener below Root, and that one receiver satisfies the requirement for
  // the whole walk.
  root->broadcastMessage("Ping", {}, true);
  root->broadcastMessage("Ping", {}, false);
  // Goes from Child to Root, both with just a Deaf; Listener is Child's sibling and so out of
  // reach.
  world.find("Root/Child")->sendMessageUpwards("Ping", {}, true);
  EXPECT_EQ(capture.count(LogLevel::Error), 1) << "only the upward send from Child misses the Listener";
}

TEST_F(MessageTest, ExceptionInAHandlerIsLoggedAndTheNextComponentStillReceives) {
  struct Failing : Component {
    void Fail() { throw std::runtime_error("handler broke"); }
    static void Reflect(Reflection<Failing>& r) { r.operation("Ping", &Failing::Fail); }
  };
  registerComponent<Failing>("MsgFailing");
  Node* node = world.createNode("N");
  // Added before the Receiver, so the exception is thrown while the Receiver is still waiting for
  // its turn.
  node->addComponent<Failing>();
  node->addComponent<Receiver>();
  LogCapture capture;
  node->sendMessage("Ping");
  // The error names the operation, "Ping", and not the method Fail that is bound to it.
  EXPECT_EQ(capture.count(LogLevel::Error, "exception in N.MsgFailing.Ping: handler broke"), 1);
  EXPECT_EQ(callLog(), (Log{"N:Ping()"}));
}

}  // namespace
}  // namespace engine::testing
