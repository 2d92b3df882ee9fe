// Game code called by the engine that throws: the exception is logged with where it came from,
// the calls after it still run, and nothing escapes into the frame.
#include <exception>
#include <ostream>
#include <stdexcept>

#include "engine/guarded_call.h"
#include "engine/ui/slider.h"
#include "tests/engine/ui_test_support.h"

namespace engine::testing {
namespace {

class FragileReceiver : public Component {
 public:
  std::string reason;  // empty: throws something that is not a std::exception

  void Break() {
    // An int has no message to read, which makes this the case where only "unknown exception" can
    // be logged.
    if (reason.empty()) throw 42;
    throw std::runtime_error(reason);
  }
  void Note() { record(node().name() + ".Note"); }

  // Makes both methods callable by name, which is how the bound calls in the click tests reach
  // them.
  static void Reflect(Reflection<FragileReceiver>& r) {
    r.operation("Break", &FragileReceiver::Break).operation("Note", &FragileReceiver::Note);
  }
};

class GuardedCallTest : public UiTest {
 protected:
  // Has to lie over the Play button as the constructor places it, or a tap would not click it.
  static constexpr glm::vec2 kOnPlay{50, 50};

  GuardedCallTest() {
    // The expected log messages contain this registered name, "Fragile", and not the name of the
    // C++ class.
    registerComponent<FragileReceiver>("Fragile");
    canvas = makeCanvas();
    play = makeButton("Play", &canvas->node(), at(0, 0, 100, 100));  // its first listener records "Play.click"
    fragile = play->node().addComponent<FragileReceiver>();
  }

  // A whole press and release over the button, a frame each, as a player's tap.
  void tapPlay() {
    // The steps between press and release matter: each step takes in the input fed before it, and
    // the click needs both halves handled.
    Input::shared().pressPointer(kOnPlay);
    step();
    Input::shared().releasePointer();
    step();
  }

  Canvas* canvas = nullptr;
  Button* play = nullptr;
  FragileReceiver* fragile = nullptr;
};

// Where the throwing call is attached: bound by name to the component itself, bound by name to the
// node that carries it, or added as a listener in code.
enum class ClickOrigin { DesignerCallToComponent, DesignerCallToNode, CodeListener };

struct ThrowingClickCase {
  const char* name;
  ClickOrigin thrower;
  // Copied into the receiver's reason, so an empty text selects the throw that is not a
  // std::exception.
  const char* reason;
  const char* logged;
  friend void PrintTo(const ThrowingClickCase& c, std::ostream* out) { *out << c.name; }
};

class ThrowingClick : public GuardedCallTest, public ::testing::WithParamInterface<ThrowingClickCase> {};

// The throwing call always has another call after it, so the log shows whether the exception cut
// the click short.
TEST_P(ThrowingClick, IsLoggedWithItsOriginAndTheOtherCallsStillRun) {
  const ThrowingClickCase& c = GetParam();
  fragile->reason = c.reason;
  // A reference, so that the calls pushed below land in the button's own list.
  std::vector<BoundCall>& calls = play->onClick.calls;
  if (c.thrower == ClickOrigin::DesignerCallToComponent) calls.push_back({Ref<Object>(fragile), "Break", {}});
  // The target is the node, yet the logged origin must still name the component whose method
  // threw.
  if (c.thrower == ClickOrigin::DesignerCallToNode) calls.push_back({Ref<Object>(&play->node()), "Break", {}});
  // Added after a throwing bound call, so its record proves that the rest of the list was run.
  calls.push_back({Ref<Object>(fragile), "Note", {}});
  // This calls Break directly from a lambda, without a name to look up, so the log can only speak
  // of an event listener.
  if (c.thrower == ClickOrigin::CodeListener) play->onClick.addListener(this, [this] { fragile->Break(); });
  play->onClick.addListener(this, [] { record("Play.after"); });
  LogCapture capture;

  EXPECT_NO_THROW(tapPlay());
  // The total and the match on the text are both one, so the expected error is also the only
  // error.
  EXPECT_EQ(capture.count(LogLevel::Error), 1);
  EXPECT_EQ(capture.count(LogLevel::Error, c.logged), 1);
  // Bound calls run before code listeners, and the listeners in the order they were added.
  EXPECT_EQ(callLog(), (Log{"Play.Note", "Play.click", "Play.after"}));
}

INSTANTIATE_TEST_SUITE_P(
    Origins, ThrowingClick,
    ::testing::Values(
        ThrowingClickCase{"DesignerCallToComponent", ClickOrigin::DesignerCallToComponent, "click broke",
                          "exception in Canvas/Play.Fragile.Break: click broke"},
        ThrowingClickCase{"DesignerCallToNode", ClickOrigin::DesignerCallToNode, "click broke",
                          "exception in Canvas/Play.Fragile.Break: click broke"},
        ThrowingClickCase{"NotAStdException", ClickOrigin::DesignerCallToComponent, "",
                          "exception in Canvas/Play.Fragile.Break: unknown exception"},
        ThrowingClickCase{"CodeListener", ClickOrigin::CodeListener, "click broke",
                          "exception in an event listener: click broke"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(GuardedCallTest, ThrowingSliderListenerIsLoggedAndTheValueAndOtherListenersStand) {
  Node* volume = world.createNode("Volume", &canvas->node());
  auto* slider = volume->addComponent<Slider>();
  // Added before the recording listener, so the throw comes first and the second listener has to
  // run in spite of it.
  slider->addValueListener(this, [](float) { throw std::runtime_error("slide broke"); });
  slider->addValueListener(this, [](float value) { record("Volume.value " + std::to_string(value)); });
  LogCapture capture;

  EXPECT_NO_THROW(slider->setValue(0.5f));
  EXPECT_EQ(capture.count(LogLevel::Error), 1);
  EXPECT_EQ(capture.count(LogLevel::Error, "exception in Canvas/Volume.Slider.onValueChanged: slide broke"), 1);
  // The new value must hold even though a listener threw while being told of it.
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
  EXPECT_EQ(callLog(), (Log{"Volume.value " + std::to_string(0.5f)}));
}

TEST_F(GuardedCallTest, ThrowingSceneLoadedHandlerIsLoggedAndTheNextHandlerAndFrameGoOn) {
  writeAsset("scenes/Next.json", R"({"nodes": [{"name": "NextRoot", "components": [{"class": "Recorder"}]}]})");
  // Registered first, so the recording handler is reached only if this exception is contained.
  world.onSceneLoaded([](const std::string&) { throw std::runtime_error("handler broke"); });
  world.onSceneLoaded([](const std::string& name) { record("second." + name); });
  LogCapture capture;

  // The new scene's handlers have run once the following step is over, so that step is the one
  // guarded against a throw.
  world.loadScene("Next");
  EXPECT_NO_THROW(step());
  EXPECT_EQ(capture.count(LogLevel::Error), 1);
  EXPECT_EQ(capture.count(LogLevel::Error, "exception in a scene-loaded handler: handler broke"), 1);
  EXPECT_EQ(world.sceneName(), "Next");
  // After this step the handler has run but the new scene's Start has not; that takes the second
  // step.
  EXPECT_EQ(logOf({"Next", "Start"}), (Log{"second.Next"}));
  step();
  EXPECT_EQ(logOf({"Next", "Start"}), (Log{"second.Next", "NextRoot.Start"})) << "the new scene runs";
}

struct ExceptionTextCase {
  const char* name;
  // An exception_ptr can hold a thrown value of any type, so standard exceptions, a number, a
  // string and no exception fit in one table.
  std::exception_ptr error;
  const char* described;
  friend void PrintTo(const ExceptionTextCase& c, std::ostream* out) { *out << c.name; }
};

TEST(DescribeException, GivesTheMessageOrSaysWhatIsKnown) {
  const ExceptionTextCase cases[] = {
      {"runtime error", std::make_exception_ptr(std::runtime_error("plain")), "plain"},
      {"derived standard error", std::make_exception_ptr(std::out_of_range("index 3")), "index 3"},
      {"a number", std::make_exception_ptr(42), "unknown exception"},
      {"a string", std::make_exception_ptr(std::string("text")), "unknown exception"},
      {"nothing", nullptr, "no exception"},
  };
  for (const ExceptionTextCase& c : cases) {
    // Names the row in a failure message, since all rows share the same expectation.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(describeException(c.error), c.described);
  }
}

}  // namespace
}  // namespace engine::testing
