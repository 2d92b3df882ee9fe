// Sprite fields and their 9-slice borders: a picture named by its path alone takes the borders of
// its side file "<path>.json"; a border written in the field wins; a bad side file fails the load.
#include <string>

#include "engine/reflection_json.h"
#include "engine/resources.h"
#include "engine/sprite.h"
#include "tests/engine/engine_test_support.h"

namespace engine::testing {
namespace {

// Checks which border a sprite receives when a component field names its picture. The fixture
// writes pictures and a side file, and load() wraps a field text in a one-component template,
// loads it and hands back the sprite that reflection stored in SpriteHolder. One table goes
// through the valid sources of a border, a second through side files that must make the whole
// template fail with an error naming the side file.
class SpriteHolder : public Component {
 public:
  std::shared_ptr<const Sprite> sprite;
  static void Reflect(Reflection<SpriteHolder>& r) { r.field("sprite", &SpriteHolder::sprite); }
};

class SpriteBorderTest : public EngineTest {
 protected:
  SpriteBorderTest() {
    registerComponent<SpriteHolder>("SpriteHolder");
    // The pictures hold plain text, so the loads in these tests must succeed without decoding an
    // image.
    writeAsset("sprites/sliced.png", "picture");
    writeAsset("sprites/sliced.png.json", R"({"border": [1, 2, 3, 4]})");
    writeAsset("sprites/plain.png", "picture");
  }

  // The sprite that a template holding `field` as its sprite field loads, or nullptr when the
  // template does not load.
  std::shared_ptr<const Sprite> load(const std::string& field) {
    // The field is pasted in as raw JSON, so it must be a complete value: a path needs its own
    // quotes, as in R"("sprites/plain.png")". Each call overwrites the same template file.
    writeAsset("templates/T.json", R"({"name": "T", "components": [{"class": "SpriteHolder", "sprite": )" + field + "}]}");
    Node* root = world.resources().loadTemplate("templates/T.json");
    if (!root) return nullptr;
    return root->getComponent<SpriteHolder>()->sprite;
  }
};

struct BorderCase {
  const char* name;
  const char* field;
  glm::vec4 border;
};

class SpriteBorderCases : public SpriteBorderTest, public ::testing::WithParamInterface<BorderCase> {};

TEST_P(SpriteBorderCases, FieldLoadsWithTheExpectedBorder) {
  LogCapture capture;
  std::shared_ptr<const Sprite> sprite = load(GetParam().field);
  ASSERT_NE(sprite, nullptr);
  // The streamed text is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(capture.lines().empty()) << capture.lines().front().text;
  EXPECT_EQ(sprite->border, GetParam().border);
}

// InlineZeroBorderWins separates a border of zeros from no border at all: the written zeros must
// hold, and the side file's 1, 2, 3, 4 must not replace them.
INSTANTIATE_TEST_SUITE_P(
    Table, SpriteBorderCases,
    ::testing::Values(
        BorderCase{"PathAloneTakesTheSideFile", R"("sprites/sliced.png")", {1, 2, 3, 4}},
        BorderCase{"ObjectWithoutBorderTakesTheSideFile", R"({"path": "sprites/sliced.png"})", {1, 2, 3, 4}},
        BorderCase{"InlineBorderWins", R"({"path": "sprites/sliced.png", "border": [9, 8, 7, 6]})", {9, 8, 7, 6}},
        BorderCase{"InlineZeroBorderWins", R"({"path": "sprites/sliced.png", "border": [0, 0, 0, 0]})", {0, 0, 0, 0}},
        BorderCase{"NoSideFileNoBorder", R"("sprites/plain.png")", {0, 0, 0, 0}},
        BorderCase{"InlineBorderWithoutSideFile", R"({"path": "sprites/plain.png", "border": [5, 5, 5, 5]})",
                   {5, 5, 5, 5}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(SpriteBorderTest, SideFileBorderIsWrittenBackInline) {
  std::shared_ptr<const Sprite> sprite = load(R"("sprites/sliced.png")");
  ASSERT_NE(sprite, nullptr);
  // A field read as a bare path comes back as an object with its border. Once that form is loaded
  // again the inline border wins, so later edits to the side file no longer reach it.
  EXPECT_EQ(fieldToJson(sprite),
            OrderedJson::parse(R"({"path": "sprites/sliced.png", "border": [1, 2, 3, 4]})"));
}

struct BadSideFile {
  const char* name;
  const char* text;
  const char* reason;
};

// BadSideFile stores only a pointer, so this text needs a lifetime beyond the table. Its 300
// nested arrays exceed the limit of 256 levels.
const std::string kDeepSideFile = R"({"border": )" + std::string(300, '[') + std::string(300, ']') + "}";

class SpriteBadSideFile : public SpriteBorderTest, public ::testing::WithParamInterface<BadSideFile> {};

TEST_P(SpriteBadSideFile, FailsTheTemplateAndNamesTheSideFile) {
  // Replaces the fixture's valid side file, so it has to come before load(). The picture and the
  // field stay the same, which leaves the side file as the only cause of failure.
  writeAsset("sprites/sliced.png.json", GetParam().text);
  LogCapture capture;
  EXPECT_EQ(load(R"("sprites/sliced.png")"), nullptr);
  ASSERT_FALSE(capture.lines().empty());
  const std::string& first = capture.lines().front().text;
  EXPECT_EQ(capture.lines().front().level, LogLevel::Error);
  // rfind with position 0 matches only at the start, so the message must begin with the side
  // file's path.
  EXPECT_EQ(first.rfind("sprites/sliced.png.json: ", 0), 0u) << first;
  EXPECT_NE(first.find(GetParam().reason), std::string::npos) << first;
  EXPECT_TRUE(capture.has(LogLevel::Error, "templates/T.json")) << "the template that named the sprite is told";
}

// The two large numbers fail at different stages: 1e400 does not fit a double and stops the
// parser, while 1e39 parses but exceeds the float maximum of about 3.4e38, so its error can name
// border[3].
INSTANTIATE_TEST_SUITE_P(
    Table, SpriteBadSideFile,
    ::testing::Values(BadSideFile{"NegativeBorder", R"({"border": [1, -2, 3, 4]})", "borders are pixels, 0 or more"},
                      BadSideFile{"ShortBorder", R"({"border": [1, 2, 3]})", "expected an array of 4 numbers"},
                      BadSideFile{"UnknownKey", R"({"border": [1, 2, 3, 4], "slice": 1})", "a sprite side file is"},
                      BadSideFile{"NotAnObject", "[1, 2, 3, 4]", "a sprite side file is"},
                      BadSideFile{"NotJson", R"({"border": [)", "not JSON"},
                      BadSideFile{"NumberBeyondDouble", R"({"border": [1, 2, 3, 1e400]})",
                                  "cannot be read: number overflow parsing '1e400'"},
                      BadSideFile{"BorderBeyondFloat", R"({"border": [1, 2, 3, 1e39]})",
                                  "border[3]: 1e+39 is out of range"},
                      BadSideFile{"NestedTooDeep", kDeepSideFile.c_str(), "nested deeper than 256 levels"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace engine::testing
