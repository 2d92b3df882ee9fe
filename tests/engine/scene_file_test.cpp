// Reading scene and template files: every field kind, and bad input that loads nothing.
#include <array>
#include <ostream>
#include <string_view>

#include "engine/reflection_json.h"
#include "engine/resources.h"
#include "tests/engine/engine_test_support.h"

namespace engine::testing {
namespace {
// The order matters: the number in a file is the enumerator's value, so 2 means Sleepy, and the
// names given further down are matched by position.
enum class Mood { Calm, Angry, Sleepy };
// A field whose reader takes its value without checking the kind, as game code may write one.
struct Nickname {
  std::string text;
};
}  // namespace
}  // namespace engine::testing

// A specialisation must stand in the engine namespace and be declared before its first use, which
// is why the test namespaces are closed here and opened again below.
template <>
struct engine::FieldCodec<engine::testing::Nickname> {
  // Asking for a string when the JSON holds another kind throws, and nothing here catches it; the
  // test with Nicknamed depends on that.
  static void read(testing::Nickname& value, const Json& json, LoadContext&) { value.text = json.get<std::string>(); }
  static void write(const testing::Nickname& value, OrderedJson& out) { out = value.text; }
  static void copy(testing::Nickname& to, const testing::Nickname& from, const CopyContext&) { to = from; }
};

// The names are those written in files, so "ANGRY" stands for Mood::Angry. A new enumerator needs
// its name added at the same position.
template <>
struct engine::EnumNames<engine::testing::Mood> {
  static constexpr std::array<std::string_view, 3> names{"CALM", "ANGRY", "SLEEPY"};
};

namespace engine::testing {
namespace {

// Read in two ways: inline as the value of a field, and from a file of its own as a record that
// several components share.
struct Stats {
  int hp = 0;
  float speed = 0;
  std::vector<std::string> tags;
  // The strings are the JSON keys. A key left out of the file leaves the member at its initial
  // value.
  static void Reflect(Reflection<Stats>& r) {
    r.field("hp", &Stats::hp).field("speed", &Stats::speed).field("tags", &Stats::tags);
  }
};

// A component with a field for each kind of value the reader is tested on, so one scene can
// exercise them together and a bad scene can break a single field.
class Everything : public Component {
 public:
  bool flag = false;
  int count = 0;
  float ratio = 0;
  std::string title;
  Mood mood = Mood::Calm;
  // A second Mood, so that the same scene can give one by name and one by number.
  Mood moodByNumber = Mood::Calm;
  glm::vec3 offset{0};
  // The three colours are for the three ways to write one: three numbers, four numbers and hex
  // text.
  Color tint;
  Color shade;
  Color accent;
  std::vector<int> numbers;
  Stats stats;
  std::shared_ptr<Stats> shared;
  // The three references are found differently: a node by its path, a component by the path of its
  // node, and a template by its asset path.
  Ref<Node> target;
  Ref<Everything> peer;
  Ref<Node> prefab;
  // Takes its kind from the file: one component in the good scene gives it a node reference, the
  // other a whole number.
  Value argument;

  // Each name is both the key in the file and the last part of the position in an error line, so
  // renaming one changes the expected texts below.
  static void Reflect(Reflection<Everything>& r) {
    r.field("flag", &Everything::flag)
        .field("count", &Everything::count)
        .field("ratio", &Everything::ratio)
        .field("title", &Everything::title)
        .field("mood", &Everything::mood)
        .field("moodByNumber", &Everything::moodByNumber)
        .field("offset", &Everything::offset)
        .field("tint", &Everything::tint)
        .field("shade", &Everything::shade)
        .field("accent", &Everything::accent)
        .field("numbers", &Everything::numbers)
        .field("stats", &Everything::stats)
        .field("shared", &Everything::shared)
        .field("target", &Everything::target)
        .field("peer", &Everything::peer)
        .field("prefab", &Everything::prefab)
        .field("argument", &Everything::argument);
  }
};

// The reference path starts at the template's own root. Once the template is copied, the field
// must lead to the copy's Label.
constexpr std::string_view kButtonTemplate = R"({"name": "Button", "layer": 5,
  "components": [{"class": "Everything", "title": "button", "target": {"ref": "Button/Label"}}],
  "children": [{"name": "Label"}]})";

// The tests pick the roots by index, so Main, Other and the template node must keep their order.
// Main refers to nodes of Other, which comes later in the file, so these references cannot be
// settled by looking at the nodes already read. Two components name the same record, to show that
// it is shared.
constexpr std::string_view kGoodScene = R"({"nodes": [
  {"name": "Main", "tag": "Player", "layer": 3, "active": false,
   "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
   "components": [{"class": "Everything", "enabled": false,
     "flag": true, "count": -4, "ratio": 0.5, "title": "hello",
     "mood": "ANGRY", "moodByNumber": 2,
     "offset": [1, 2, 3], "tint": [1, 0, 0], "shade": [0, 0, 1, 0.5], "accent": "#ff800080",
     "numbers": [1, 2, 3],
     "stats": {"hp": 3, "tags": ["x"]},
     "shared": {"asset": "records/stats.json"},
     "target": {"ref": "Other/Deep"},
     "peer": {"ref": "Other", "component": "Everything"},
     "prefab": {"asset": "templates/Button.json"},
     "argument": {"ref": "Main/Kid"}}],
   "children": [{"name": "Kid"}]},
  {"name": "Other", "children": [{"name": "Deep"}],
   "components": [{"class": "Everything", "shared": {"asset": "records/stats.json"}, "argument": 7}]},
  {"template": "templates/Button.json", "name": "Play", "position": [0, 5, 0], "children": [{"name": "Extra"}]}
]})";

class SceneFileTest : public EngineTest {
 protected:
  // The component type must be registered before a scene or template naming it is loaded, since an
  // unknown class is an error. The button template and the stats record are written here because
  // several tests refer to them.
  SceneFileTest() {
    registerComponent<Everything>("Everything");
    writeAsset("templates/Button.json", kButtonTemplate);
    writeAsset("records/stats.json", R"({"hp": 10, "speed": 2.5, "tags": ["a", "b"]})");
  }

  // The world's own loader, so within one test repeated loads of a template or record meet the
  // same kept objects.
  Resources& resources() { return world.resources(); }
};

TEST_F(SceneFileTest, NodeKeysAreRead) {
  writeAsset("scenes/Good.json", kGoodScene);
  auto roots = resources().loadScene("Good");
  ASSERT_TRUE(roots);
  // Stops here if a root is absent, as the tests below index into the list without checking.
  ASSERT_EQ(roots->size(), 3u);
  const Node& main = *(*roots)[0];
  EXPECT_EQ(main.name(), "Main");
  EXPECT_EQ(main.tag, "Player");
  EXPECT_EQ(main.layer, 3);
  EXPECT_FALSE(main.activeSelf());
  EXPECT_EQ(main.transform().localPosition, glm::vec3(1, 2, 3));
  EXPECT_EQ(main.transform().localScale, glm::vec3(2, 2, 2));
  glm::vec3 euler = main.transform().localEulerAngles();
  // Angles are compared with a tolerance, while position and scale must come back exactly.
  EXPECT_NEAR(euler.y, 90, 1e-3);
  EXPECT_NEAR(euler.x, 0, 1e-3);
  ASSERT_EQ(main.childCount(), 1u);
  EXPECT_EQ(main.child(0)->name(), "Kid");
  EXPECT_EQ(main.world(), nullptr) << "a loaded scene is detached until the world takes it";
}

TEST_F(SceneFileTest, EveryFieldKindIsRead) {
  writeAsset("scenes/Good.json", kGoodScene);
  auto roots = resources().loadScene("Good");
  ASSERT_TRUE(roots);
  Node& main = *(*roots)[0];
  Node& other = *(*roots)[1];
  auto* e = main.getComponent<Everything>();
  ASSERT_NE(e, nullptr);
  EXPECT_FALSE(e->enabled());
  EXPECT_TRUE(e->flag);
  EXPECT_EQ(e->count, -4);
  EXPECT_FLOAT_EQ(e->ratio, 0.5f);
  EXPECT_EQ(e->title, "hello");
  EXPECT_EQ(e->mood, Mood::Angry);
  EXPECT_EQ(e->moodByNumber, Mood::Sleepy);
  EXPECT_EQ(e->offset, glm::vec3(1, 2, 3));
  // Three numbers leave alpha at 1, while shade gives a fourth number and gets 0.5.
  EXPECT_EQ(e->tint, (Color{1, 0, 0, 1}));
  EXPECT_EQ(e->shade, (Color{0, 0, 1, 0.5f}));
  // The hex pairs are ff, 80, 00 and 80, so red is 255 / 255 = 1, green and alpha are 128 / 255,
  // about 0.502, and blue is 0.
  EXPECT_EQ(e->accent, (Color{1, 128 / 255.0f, 0, 128 / 255.0f}));
  EXPECT_EQ(e->numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(e->stats.hp, 3);
  EXPECT_EQ(e->stats.speed, 0) << "missing keys keep their defaults";
  EXPECT_EQ(e->stats.tags, (std::vector<std::string>{"x"}));

  ASSERT_NE(e->shared, nullptr);
  EXPECT_EQ(e->shared->hp, 10);
  EXPECT_EQ(e->shared->tags, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(e->shared, other.getComponent<Everything>()->shared) << "one shared record per asset";

  // The path starts with the name of a root, so "Other/Deep" leads out of Main into the second
  // tree.
  EXPECT_EQ(e->target.get(), other.findChild("Deep"));
  EXPECT_EQ(e->peer.get(), other.getComponent<Everything>());
  // Loading the template again returns the pointer the field already holds, so the reference is to
  // the kept template and not to a copy.
  EXPECT_EQ(e->prefab.get(), resources().loadTemplate("templates/Button.json"));
  // A node inside a Value is held as a reference to Object, so the expected value must be built
  // with that type to compare equal.
  EXPECT_EQ(e->argument, Value(Ref<Object>(main.findChild("Kid"))));
  EXPECT_EQ(other.getComponent<Everything>()->argument, Value(7));
}

TEST_F(SceneFileTest, NodeFromATemplateIsACopyWithTheFileKeysOnTop) {
  writeAsset("scenes/Good.json", kGoodScene);
  auto roots = resources().loadScene("Good");
  ASSERT_TRUE(roots);
  Node& play = *(*roots)[2];
  Node* prefab = resources().loadTemplate("templates/Button.json");
  EXPECT_EQ(play.name(), "Play");
  // The scene entry gives no layer, so the template's 5 stays, while the name and position from
  // the entry replace the template's.
  EXPECT_EQ(play.layer, 5);
  EXPECT_EQ(play.transform().localPosition, glm::vec3(0, 5, 0));
  // Children from the entry are added after those of the template: Label stays at 0 and Extra
  // comes at 1.
  ASSERT_EQ(play.childCount(), 2u);
  EXPECT_EQ(play.child(0)->name(), "Label");
  EXPECT_EQ(play.child(1)->name(), "Extra");
  auto* button = play.getComponent<Everything>();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->title, "button");
  EXPECT_EQ(button->target.get(), play.child(0)) << "points into the copy, not the template";
  // Neither the new name nor the copied reference may reach back into the template, which later
  // copies start from.
  EXPECT_EQ(prefab->name(), "Button");
  EXPECT_EQ(prefab->getComponent<Everything>()->target.get(), prefab->child(0));
}

TEST_F(SceneFileTest, TemplateWithoutANameIsNamedAfterItsFile) {
  writeAsset("templates/Coin.json", R"({"components": [{"class": "Everything"}]})");
  Node* coin = resources().loadTemplate("templates/Coin.json");
  ASSERT_NE(coin, nullptr);
  // The folder and the extension are dropped from "templates/Coin.json".
  EXPECT_EQ(coin->name(), "Coin");
  EXPECT_EQ(resources().loadTemplate("templates/Coin.json"), coin) << "loaded once";
}

// One row of the table of bad scenes. It holds bare pointers, so the texts must live as long as
// the tests run.
struct BadInput {
  const char* name;
  const char* scene;  // nullptr: no file at all
  const char* error;  // the whole line after "scenes/Bad.json: " starts with this
  // GoogleTest calls this to print the parameter; without it a failure would show the raw bytes of
  // the struct.
  friend void PrintTo(const BadInput& c, std::ostream* out) { *out << c.name; }
};

// Puts the given fields into an Everything on node A, after its class name, so they must be
// written as "key": value. A mistake in them is then reported under
// nodes[0].(A).components[0].(Everything). The child Kid is there for references to point at.
std::string sceneWithComponent(const std::string& fields) {
  return R"({"nodes": [{"name": "A", "children": [{"name": "Kid"}], "components": [{"class": "Everything", )" +
         fields + "}]}]}";
}

// The parameter interface is added beside the fixture, because TestWithParam would bring in a
// second Test base.
class SceneFileBadInput : public SceneFileTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(SceneFileBadInput, LogsOneErrorWithFilePositionAndReasonAndLoadsNothing) {
  // Leaves the file unwritten for the null scene, so the load finds nothing under that name.
  if (GetParam().scene) writeAsset("scenes/Bad.json", GetParam().scene);
  LogCapture capture;
  EXPECT_FALSE(resources().loadScene("Bad"));
  // Also stops the test when nothing was logged, before the first line is read below.
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines()[0].level, LogLevel::Error);
  // A search from the right limited to position 0 finds the text only at the very start, so this
  // is a prefix check. It lets the table leave out the ends of long messages.
  EXPECT_EQ(capture.lines()[0].text.rfind(std::string("scenes/Bad.json: ") + GetParam().error, 0), 0u)
      << capture.lines()[0].text;
}

// Kept as strings at namespace scope because the table below takes their c_str(); a temporary
// would leave it with a dangling pointer.
const std::string kWrongType = sceneWithComponent(R"("count": "three")");
const std::string kFloatForInt = sceneWithComponent(R"("count": 1.5)");
const std::string kUnknownField = sceneWithComponent(R"("speedy": 1)");
const std::string kBadRecordField = sceneWithComponent(R"("stats": {"hpp": 1})");
const std::string kBadPath = sceneWithComponent(R"("target": {"ref": "A/Nope"})");
// The node A/Kid exists but carries no components, so the path is found and the search for the
// component fails.
const std::string kMissingComponent = sceneWithComponent(R"("peer": {"ref": "A/Kid"})");
// Node A can be found, so the extra key is the sole reason to refuse the reference.
const std::string kRefExtraKey = sceneWithComponent(R"("target": {"ref": "A", "kind": 1})");
const std::string kAssetExtraKey = sceneWithComponent(R"("shared": {"asset": "records/stats.json", "x": 1})");
const std::string kUnknownMood = sceneWithComponent(R"("mood": "FURIOUS")");
// The last value is 2, so 3 is the first number past the range.
const std::string kMoodOutOfRange = sceneWithComponent(R"("mood": 3)");
const std::string kNegativeMood = sceneWithComponent(R"("mood": -1)");
const std::string kBadHexColour = sceneWithComponent(R"("tint": "#12345g")");
// As long as a valid colour with alpha, nine characters, so a length check passes it. A number
// parser that accepts a sign would read "-1" as the alpha, so each character has to be a hex
// digit.
const std::string kSignedHexAlpha = sceneWithComponent(R"("tint": "#112233-1")");
const std::string kShortColour = sceneWithComponent(R"("tint": [1, 0])");
const std::string kBadListItem = sceneWithComponent(R"("numbers": [1, "two"])");
// A double ends near 1.8e308, so the JSON parser itself gives up and the error has no position
// among the nodes. The smaller overflows below pass the parser and are refused at their field.
const std::string kNumberBeyondDouble = sceneWithComponent(R"("ratio": 1e400)");
// One more than the largest int, 2147483647; the next line goes one below the smallest.
const std::string kIntTooLarge = sceneWithComponent(R"("count": 2147483648)");
const std::string kIntTooSmall = sceneWithComponent(R"("count": -2147483649)");
// The largest unsigned 64-bit number, 2^64 - 1. Narrowed to int without a check it would turn into
// -1 and look like a valid item.
const std::string kListIntTooLarge = sceneWithComponent(R"("numbers": [1, 18446744073709551615])");
// Fits a double but not a float, whose limit is about 3.4e38; unchecked, the conversion would not
// give a usable number.
const std::string kFloatBeyondFloat = sceneWithComponent(R"("ratio": -1e39)");
const std::string kVectorItemBeyondFloat = sceneWithComponent(R"("offset": [0, 1e300, 0])");
const std::string kColourItemBeyondFloat = sceneWithComponent(R"("tint": [1, 1, 1e39])");
// This is 2^32, whose low 32 bits are all zero, so cutting it down to an int would quietly give 0.
const std::string kArgumentIntTooLarge = sceneWithComponent(R"("argument": 4294967296)");
// Just beyond the float limit of 3.40282e38, to test the edge for a field that takes its kind from
// the file.
const std::string kArgumentBeyondFloat = sceneWithComponent(R"("argument": 3.5e38)");

// Nodes nested `levels` deep through "children": two JSON levels a node.
std::string deepScene(int levels) {
  // Writes the openings first and then as many closings, without recursion, so a great depth costs
  // only length. One level gives {"nodes": [{"children": []}]}.
  std::string text = R"({"nodes": [)";
  for (int i = 0; i < levels; ++i) text += R"({"children": [)";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text + "]}";
}
// Far past the limit of 256, and deep enough that a reader recursing without a limit could run out
// of stack.
const std::string kHundredThousandLevels = deepScene(100'000);

// The errors spell out a path: index in the list, node name in brackets, component index, class,
// then field. NotJson fails at column 12 because its text has 11 characters and the parser wants
// more. An empty key adds nothing to the path, so that error stops at the node. The function at
// the end turns each row's name into the test's name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneFileBadInput,
    ::testing::Values(
        BadInput{"MissingFile", nullptr, "no such scene"},
        BadInput{"NotJson", R"({"nodes": [)", "not JSON: parse error at line 1, column 12"},
        BadInput{"NotAnObject", "[1]", "top level: a scene file is an object with \"nodes\""},
        BadInput{"UnknownTopKey", R"({"nodes": [], "lights": []})", "top level: a scene file has no key \"lights\""},
        BadInput{"ComponentWithoutType", R"({"nodes": [{"name": "A", "components": [{"count": 1}]}]})",
                 "nodes[0].(A).components[0]: a component is an object with a \"class\" name"},
        BadInput{"UnknownComponentType", R"({"nodes": [{"name": "A", "components": [{"class": "Nope"}]}]})",
                 "nodes[0].(A).components[0]: unknown component type \"Nope\""},
        BadInput{"UnknownField", kUnknownField.c_str(),
                 "nodes[0].(A).components[0].(Everything).speedy: Everything has no field \"speedy\""},
        BadInput{"WrongValueType", kWrongType.c_str(),
                 "nodes[0].(A).components[0].(Everything).count: expected a whole number, found a text"},
        BadInput{"FloatForInt", kFloatForInt.c_str(),
                 "nodes[0].(A).components[0].(Everything).count: expected a whole number, found a number"},
        BadInput{"UnknownRecordField", kBadRecordField.c_str(),
                 "nodes[0].(A).components[0].(Everything).stats: record has no field \"hpp\""},
        BadInput{"BadListItem", kBadListItem.c_str(),
                 "nodes[0].(A).components[0].(Everything).numbers[1]: expected a whole number, found a text"},
        BadInput{"BadReferencePath", kBadPath.c_str(),
                 "nodes[0].(A).components[0].(Everything).target: no node \"A/Nope\" in this file"},
        BadInput{"ReferenceToMissingComponent", kMissingComponent.c_str(),
                 "nodes[0].(A).components[0].(Everything).peer: node \"A/Kid\" has no component of the wanted type"},
        BadInput{"ReferenceWithUnknownKey", kRefExtraKey.c_str(),
                 "nodes[0].(A).components[0].(Everything).target: a reference has no key \"kind\""},
        BadInput{"AssetReferenceWithExtraKey", kAssetExtraKey.c_str(),
                 "nodes[0].(A).components[0].(Everything).shared: an asset reference is {\"asset\": \"path\"}"},
        BadInput{"UnknownEnumName", kUnknownMood.c_str(),
                 "nodes[0].(A).components[0].(Everything).mood: \"FURIOUS\" is not a known name"},
        BadInput{"EnumNumberOutOfRange", kMoodOutOfRange.c_str(),
                 "nodes[0].(A).components[0].(Everything).mood: 3 is not a known value (0 to 2)"},
        BadInput{"NegativeEnumNumber", kNegativeMood.c_str(),
                 "nodes[0].(A).components[0].(Everything).mood: -1 is not a known value (0 to 2)"},
        BadInput{"BadHexColour", kBadHexColour.c_str(),
                 "nodes[0].(A).components[0].(Everything).tint: \"#12345g\" is not a colour"},
        BadInput{"SignedHexAlpha", kSignedHexAlpha.c_str(),
                 "nodes[0].(A).components[0].(Everything).tint: \"#112233-1\" is not a colour"},
        BadInput{"ShortColour", kShortColour.c_str(),
                 "nodes[0].(A).components[0].(Everything).tint: expected an array of 3 to 4 numbers"},
        BadInput{"UnknownNodeKey", R"({"nodes": [{"name": "A", "colour": 1}]})",
                 "nodes[0].(A).colour: a node has no key \"colour\""},
        BadInput{"EmptyNodeKey", R"({"nodes": [{"name": "A", "": 1}]})", "nodes[0].(A): a node has no key \"\""},
        BadInput{"LayerTooHigh", R"({"nodes": [{"name": "A", "layer": 32}]})",
                 "nodes[0].(A).layer: a layer is 0 to 31"},
        BadInput{"NegativeLayer", R"({"nodes": [{"name": "A", "layer": -1}]})",
                 "nodes[0].(A).layer: a layer is 0 to 31"},
        BadInput{"ShortPosition", R"({"nodes": [{"name": "A", "position": [1, 2]}]})",
                 "nodes[0].(A).position: expected an array of 3 numbers"},
        BadInput{"ChildNotAnObject", R"({"nodes": [{"name": "A", "children": [3]}]})",
                 "nodes[0].(A).children[0]: a node is an object, found a whole number"},
        BadInput{"NumberBeyondDouble", kNumberBeyondDouble.c_str(), "cannot be read: number overflow parsing '1e400'"},
        BadInput{"NestedTooDeep", kHundredThousandLevels.c_str(), "nested deeper than 256 levels at line 1, column "},
        BadInput{"WholeNumberTooLarge", kIntTooLarge.c_str(),
                 "nodes[0].(A).components[0].(Everything).count: 2147483648 is out of range (-2147483648 to 2147483647)"},
        BadInput{"WholeNumberTooSmall", kIntTooSmall.c_str(),
                 "nodes[0].(A).components[0].(Everything).count: -2147483649 is out of range (-2147483648 to 2147483647)"},
        BadInput{"ListItemTooLarge", kListIntTooLarge.c_str(),
                 "nodes[0].(A).components[0].(Everything).numbers[1]: 18446744073709551615 is out of range"},
        BadInput{"NumberBeyondFloat", kFloatBeyondFloat.c_str(),
                 "nodes[0].(A).components[0].(Everything).ratio: -1e+39 is out of range (-3.40282e+38 to 3.40282e+38)"},
        BadInput{"VectorItemBeyondFloat", kVectorItemBeyondFloat.c_str(),
                 "nodes[0].(A).components[0].(Everything).offset[1]: 1e+300 is out of range"},
        BadInput{"ColourItemBeyondFloat", kColourItemBeyondFloat.c_str(),
                 "nodes[0].(A).components[0].(Everything).tint[2]: 1e+39 is out of range"},
        BadInput{"ArgumentTooLarge", kArgumentIntTooLarge.c_str(),
                 "nodes[0].(A).components[0].(Everything).argument: 4294967296 is out of range"},
        BadInput{"ArgumentBeyondFloat", kArgumentBeyondFloat.c_str(),
                 "nodes[0].(A).components[0].(Everything).argument: 3.5e+38 is out of range"},
        BadInput{"NodePositionBeyondFloat", R"({"nodes": [{"name": "A", "position": [1e39, 0, 0]}]})",
                 "nodes[0].(A).position[0]: 1e+39 is out of range"}),
    [](const auto& test) { return std::string(test.param.name); });

// Templates and record assets are read by the same JSON reader as scenes.
struct UnreadableAsset {
  const char* name;
  bool isTemplate;  // else a Stats record
  // Owns its text, unlike BadInput, so the table can build long texts in place.
  std::string text;
  const char* reason;  // the whole line after "<path>: " starts with this
  friend void PrintTo(const UnreadableAsset& c, std::ostream* out) { *out << c.name; }
};

// Adds the parameter to the same fixture, so records/stats.json and the component type are at hand
// here too.
class SceneFileUnreadableAsset : public SceneFileTest, public ::testing::WithParamInterface<UnreadableAsset> {};

TEST_P(SceneFileUnreadableAsset, LogsOneErrorNamingTheFileAndLoadsNothing) {
  const UnreadableAsset& c = GetParam();
  // The file is put where its kind belongs, and the same path must then open the error line.
  const std::string path = c.isTemplate ? "templates/Odd.json" : "records/odd.json";
  writeAsset(path, c.text);
  LogCapture capture;
  // The if and else can go without braces because GoogleTest's macros are written to avoid
  // capturing an else that follows them.
  if (c.isTemplate) EXPECT_EQ(resources().loadTemplate(path), nullptr);
  else EXPECT_EQ(resources().loadRecord<Stats>(path), nullptr);
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines()[0].level, LogLevel::Error);
  // A template file is itself a node, so positions start at its name, as in "(Odd).scale[2]",
  // without the nodes[0] of a scene.
  EXPECT_EQ(capture.lines()[0].text.rfind(path + ": " + c.reason, 0), 0u) << capture.lines()[0].text;
}

// The deep template drops the scene's opening, so the text begins with a node; the two closing
// signs left at the end come after the point where reading stops. In the deep record, {"tags":
// takes 9 columns with its space and the object is level 1. The 255th bracket reaches level 256,
// and the next, at column 9 + 256 = 265, is too deep. The last record holds 2^63, one more than a
// signed 64-bit number can.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneFileUnreadableAsset,
    ::testing::Values(
        UnreadableAsset{"TemplateNumberBeyondDouble", true, R"({"position": [0, 1e400, 0]})",
                        "cannot be read: number overflow parsing '1e400'"},
        UnreadableAsset{"TemplateNestedTooDeep", true, deepScene(100'000).substr(std::string(R"({"nodes": [)").size()),
                        "nested deeper than 256 levels at line 1, column "},
        UnreadableAsset{"TemplateNumberBeyondFloat", true, R"({"name": "Odd", "scale": [1, 1, -1e300]})",
                        "(Odd).scale[2]: -1e+300 is out of range"},
        UnreadableAsset{"RecordNumberBeyondDouble", false, R"({"hp": -1e999})",
                        "cannot be read: number overflow parsing '-1e999'"},
        UnreadableAsset{"RecordNestedTooDeep", false, R"({"tags": )" + std::string(257, '[') + std::string(257, ']') + "}",
                        "nested deeper than 256 levels at line 1, column 265"},
        UnreadableAsset{"RecordWholeNumberTooLarge", false, R"({"hp": 9223372036854775808})",
                        "hp: 9223372036854775808 is out of range (-2147483648 to 2147483647)"}),
    [](const auto& test) { return std::string(test.param.name); });

// A reader that throws must end as one logged error for the file being loaded, not as an exception
// leaving loadScene or loadTemplate.
TEST_F(SceneFileTest, AnUncheckedFieldReaderThatThrowsFailsOnlyItsFile) {
  struct Nicknamed : Component {
    Nickname nickname;
    static void Reflect(Reflection<Nicknamed>& r) { r.field("nickname", &Nicknamed::nickname); }
  };
  registerComponent<Nicknamed>("Nicknamed");
  // The number 5 is valid JSON, so parsing succeeds and the trouble starts inside the field's own
  // reader.
  const std::string component = R"({"class": "Nicknamed", "nickname": 5})";
  writeAsset("scenes/Bad.json", R"({"nodes": [{"name": "A", "components": [)" + component + "]}]}");
  writeAsset("templates/Bad.json", R"({"name": "T", "components": [)" + component + "]}");
  // One capture spans both loads, so the two lines must come in the order of the calls.
  LogCapture capture;
  EXPECT_FALSE(resources().loadScene("Bad"));
  EXPECT_EQ(resources().loadTemplate("templates/Bad.json"), nullptr);
  ASSERT_EQ(capture.lines().size(), 2u);
  // The reason is the JSON library's own text, so the line names the file but gives no position in
  // it.
  EXPECT_EQ(capture.lines()[0].text, "scenes/Bad.json: type must be string, but is number");
  EXPECT_EQ(capture.lines()[1].text, "templates/Bad.json: type must be string, but is number");

  // Uses the path that has just failed on purpose: a mark left behind by the failed load would
  // block this one.
  writeAsset("templates/Bad.json", R"({"name": "T", "components": [{"class": "Nicknamed", "nickname": "Tee"}]})");
  Node* loaded = resources().loadTemplate("templates/Bad.json");
  ASSERT_NE(loaded, nullptr) << "the failed load left no trace that it is still being read";
  EXPECT_EQ(loaded->getComponent<Nicknamed>()->nickname.text, "Tee");
}

TEST_F(SceneFileTest, MissingTemplateNamesTheSceneFilePosition) {
  // The second entry is at index 1 and has no name, so its position is nodes[1].template with no
  // name in brackets.
  writeAsset("scenes/Bad.json", R"({"nodes": [{"name": "A"}, {"template": "templates/None.json"}]})");
  LogCapture capture;
  EXPECT_FALSE(resources().loadScene("Bad"));
  // Counts the matching line instead of all lines, so a separate line about the template itself
  // would not fail the test.
  EXPECT_EQ(capture.count(LogLevel::Error,
                          "scenes/Bad.json: nodes[1].template: template \"templates/None.json\" cannot be loaded"),
            1);
}

TEST_F(SceneFileTest, BadTemplateLogsOneErrorAndIsNotKept) {
  // A bool must be refused even though C++ would turn true into 1.
  writeAsset("templates/Bad.json", R"({"name": "T", "components": [{"class": "Everything", "count": true}]})");
  LogCapture capture;
  EXPECT_EQ(resources().loadTemplate("templates/Bad.json"), nullptr);
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines()[0].text,
            "templates/Bad.json: (T).components[0].(Everything).count: expected a whole number, found a bool");

  // Overwrites the same path with a valid template. Had the failure been remembered, this load
  // would still give null.
  writeAsset("templates/Bad.json", R"({"name": "T"})");
  EXPECT_NE(resources().loadTemplate("templates/Bad.json"), nullptr) << "a failed load is not cached";
}

// A record file has no nodes of its own, so a node path in it has nothing to lead to, and the load
// must fail rather than leave the reference empty.
TEST_F(SceneFileTest, NodeReferenceInASharedRecordIsAnError) {
  // A record needs no registering, unlike a component: loadRecord is given the type directly and
  // uses its Reflect.
  struct Pointer {
    Ref<Node> node;
    static void Reflect(Reflection<Pointer>& r) { r.field("node", &Pointer::node); }
  };
  writeAsset("records/pointer.json", R"({"node": {"ref": "Somewhere"}})");
  LogCapture capture;
  EXPECT_EQ(resources().loadRecord<Pointer>("records/pointer.json"), nullptr);
  EXPECT_EQ(capture.count(LogLevel::Error, "records/pointer.json: node: no node \"Somewhere\" in this file"), 1);
}

}  // namespace
}  // namespace engine::testing
