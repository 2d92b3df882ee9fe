/*
 * Writes small play scripts to a temp folder, loads them and plays them against a one-canvas
 * world, checking the exit status, the printed text and the number of frames stepped. The fixture
 * builds the scene, the world and its engine systems anew for each test, and play() takes a script
 * from text to exit status. The parameterised tests further down need no world: they check that
 * loading alone refuses bad lines and unsuitable files, and that a file exactly at the limits
 * still loads.
 */
#include "app/script_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/device.h"
#include "engine/engine_systems.h"
#include "engine/register_engine.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "support/temp_folder.h"

namespace app {
namespace {

// Counts the clicks of the button it is wired to, showing the count on its Text.
class ClickCounter : public engine::Component {
 public:
  int clicks = 0;
  // Needs a Text on the same node, since the pointer is used unchecked. The count is raised before
  // it is shown, so the first click turns "0" into "1".
  void Bump() { node().getComponent<engine::Text>()->text = std::to_string(++clicks); }
  // The scene's onClick call finds the method by this string, so a rename has to be made in both
  // places.
  static void Reflect(engine::Reflection<ClickCounter>& r) { r.operation("Bump", &ClickCounter::Bump); }
};

class ScriptPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registration comes before the scene loads, because the scene file names its component
    // classes by string.
    engine::registerEngineComponents();
    engine::registerComponent<ClickCounter>("ClickCounter");
    // The same size as the reference size of the scene's Canvas.
    engine::device().screenWidth = 540;
    engine::device().screenHeight = 960;
    // A full-screen canvas with a button in the middle, and a cover that hides the lower half.
    testing_support::writeFile(root_.path() / "scenes" / "Panel.json", R"({"nodes": [{"name": "Canvas",
        "components": [{"class": "Canvas", "referenceWidth": 540, "referenceHeight": 960}],
        "children": [
          {"name": "Count", "components": [{"class": "RectTransform"}, {"class": "Text", "text": "0"}, {"class": "ClickCounter"}]},
          {"name": "Play", "components": [{"class": "RectTransform", "sizeDelta": [200, 100]}, {"class": "Image"},
             {"class": "Button", "onClick": {"calls": [{"target": {"ref": "Canvas/Count", "component": "ClickCounter"},
                                                       "operation": "Bump"}]}}]},
          {"name": "Cover", "active": false, "components": [{"class": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
             "sizeDelta": [0, 0]}, {"class": "Image"}]}]}]})");
    world_.emplace(engine::WorldSettings{.assetsRoot = root_.path()});
    // The systems are built on the world, so the world has to exist first and outlive them;
    // TearDown releases them in the opposite order.
    systems_.emplace(*world_);
    ASSERT_TRUE(world_->loadSceneNow("Panel"));
  }
  void TearDown() override {
    systems_.reset();
    world_.reset();
  }

  // Plays `text` as a script; the exit status, with what it printed in out_ and err_.
  int play(const std::string& text, const AfterFrame& afterFrame = {}, float dt = 1.0f / 60.0f) {
    // The file name matters: expected error messages begin with "test.play:" and the line number.
    std::filesystem::path file = root_.path() / "test.play";
    // The temporary stream closes at the end of this statement, so the whole script is on disk
    // before loadScript reads it.
    std::ofstream(file) << text;
    std::string problem;
    std::optional<Script> script = loadScript(file.string(), problem);
    EXPECT_TRUE(script) << problem;
    // -1 is neither the 0 of a finished play nor the 1 of a failed one, so a script that did not
    // load cannot pass for either.
    if (!script) return -1;
    return playScript(*script, *world_, dt, out_, err_, afterFrame);
  }

  // Declared first and so destroyed last: the folder outlives the world that reads its assets from
  // it.
  testing_support::TempFolder root_;
  std::optional<engine::World> world_;
  std::optional<engine::EngineSystems> systems_;
  std::ostringstream out_, err_;
};

TEST_F(ScriptPlayerTest, TapsClickLikeAPointerAndExpectationsPass) {
  // The comment and the blank line are skipped. A count of exactly 2 shows that each tap makes one
  // click, neither lost nor doubled.
  EXPECT_EQ(play("# a comment\n\ntap Canvas/Play\ntap Canvas/Play\nexpect-text Canvas/Count 2\nexpect-scene Panel\n"), 0)
      << err_.str();
}

TEST_F(ScriptPlayerTest, ATapOnACoveredButtonReachesTheCoverInstead) {
  // The cover's anchors run from 0 to 1 with no extra size, so it fills the canvas, and it comes
  // after Play among the children. It starts inactive, which leaves the button reachable in the
  // other tests.
  world_->find("Canvas")->findChild("Cover")->setActive(true);
  EXPECT_EQ(play("tap Canvas/Play\nexpect-text Canvas/Count 0\n"), 0) << err_.str();
}

TEST_F(ScriptPlayerTest, AFailedExpectationNamesTheLineAndStops) {
  EXPECT_EQ(play("tap Canvas/Play\nexpect-text Canvas/Count 5\ntap Canvas/Play\n"), 1);
  EXPECT_NE(err_.str().find("test.play:2: expected \"5\", the text is \"1\""), std::string::npos) << err_.str();
  EXPECT_EQ(world_->find("Canvas/Count")->getComponent<engine::Text>()->text, "1");  // line 3 never ran
}

TEST_F(ScriptPlayerTest, WaitAndFramesStepTheWorld) {
  std::int64_t before = world_->time().frameCount;
  EXPECT_EQ(play("wait 0.5\nframes 10\nprint Canvas/Count\n"), 0);
  // Half a second at 1/60 s a frame is 30 frames, and 10 more make 40; the print line adds none.
  EXPECT_EQ(world_->time().frameCount - before, 40);
  EXPECT_EQ(out_.str(), "Canvas/Count: 0\n");
}

TEST_F(ScriptPlayerTest, TheFrameHookSeesEveryFrameAndCanEndThePlayMidLine) {
  // A tap takes two frames, a press and a release. The first tap uses frames 1 and 2, so the hook
  // returns true on frame 3, the press of the second tap. Ending this way gives status 0, and the
  // expectation of 9, which would fail, is never reached.
  int seen = 0;
  std::int64_t before = world_->time().frameCount;
  // The hook ends the play within the second tap, between its press and release frames.
  EXPECT_EQ(play("tap Canvas/Play\ntap Canvas/Play\nexpect-text Canvas/Count 9\n", [&] { return ++seen == 3; }), 0)
      << err_.str();
  EXPECT_EQ(seen, 3);
  EXPECT_EQ(world_->time().frameCount - before, 3);
  // The second press had no release, so it made no click.
  EXPECT_EQ(world_->find("Canvas/Count")->getComponent<engine::Text>()->text, "1");
}

TEST_F(ScriptPlayerTest, AWaitOfTooManyFramesAtATinyFrameTimeFailsWithoutStepping) {
  std::int64_t before = world_->time().frameCount;
  EXPECT_EQ(play("frames 2\nwait 86400\nframes 2\n", {}, 1e-4f), 1);
  EXPECT_NE(err_.str().find("test.play:2: wait 86400 is more than 10000000 frames"), std::string::npos) << err_.str();
  EXPECT_EQ(world_->time().frameCount - before, 2);
}

struct BadLine {
  // Becomes part of the test's name, so it has to be unique in the table and made of letters and
  // digits.
  const char* name;
  // A std::string, unlike its neighbours, because the entry for the overlong line builds its text
  // at run time.
  std::string text;
  const char* reason;
};

class ScriptErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptErrors, AreRefusedWithTheLineNumber) {
  testing_support::TempFolder folder;
  const std::filesystem::path file = folder.path() / "bad.play";
  // The bad line comes second, after a valid one, so the ":2: " looked for below shows that lines
  // are counted from 1.
  testing_support::writeFile(file, "frames 1\n" + GetParam().text + "\n");
  std::string problem;
  EXPECT_FALSE(loadScript(file.string(), problem));
  EXPECT_NE(problem.find(":2: "), std::string::npos) << problem;
  EXPECT_NE(problem.find(GetParam().reason), std::string::npos) << problem;
}

// Several entries sit just past a limit. "print " and 4091 letters make 4097 bytes, one over 4096,
// and 10000001 frames is one over the maximum. 1e400 does not fit a double, and 1e39 fits a double
// but not a float.
INSTANTIATE_TEST_SUITE_P(Table, ScriptErrors,
                         ::testing::Values(BadLine{"UnknownCommand", "jump", "unknown command \"jump\""},
                                           BadLine{"MissingPath", "tap", "\"tap\" takes 1"},
                                           BadLine{"WordForSeconds", "wait soon", "\"soon\" is not a number"},
                                           BadLine{"NegativeFrames", "frames -3", "\"-3\" is not a number"},
                                           BadLine{"OneCoordinate", "tap-at 10", "\"tap-at\" takes 2"},
                                           BadLine{"FramesBeyondTheLimit", "frames 1e20",
                                                   "\"1e20\" is not a number of whole frames from 0 to 10000000"},
                                           BadLine{"FramesOneMoreThanTheLimit", "frames 10000001", "is not a number"},
                                           BadLine{"FractionOfAFrame", "frames 2.5", "\"2.5\" is not a number"},
                                           BadLine{"FramesNotANumber", "frames nan", "\"nan\" is not a number"},
                                           BadLine{"WaitNotANumber", "wait nan",
                                                   "\"nan\" is not a number of seconds from 0 to 86400"},
                                           BadLine{"WaitHuge", "wait 1e308", "\"1e308\" is not a number"},
                                           BadLine{"WaitBeyondDouble", "wait 1e400", "\"1e400\" is not a number"},
                                           BadLine{"WaitInfinite", "wait inf", "\"inf\" is not a number"},
                                           BadLine{"WaitNegative", "wait -0.5", "\"-0.5\" is not a number"},
                                           BadLine{"TapAtInfinite", "tap-at inf 10",
                                                   "\"inf\" is not a number of pixels from 0 to 65536"},
                                           BadLine{"TapAtBeyondFloat", "tap-at 10 1e39", "\"1e39\" is not a number"},
                                           BadLine{"LineTooLong", "print " + std::string(4091, 'x'),
                                                   "the line is longer than 4096 bytes"}),
                         [](const ::testing::TestParamInfo<BadLine>& c) { return std::string(c.param.name); });

constexpr std::size_t kMaxScriptBytes = 1 << 20;

// `bytes` of script: "frames 1" lines, the last one padded with spaces to fit.
std::string scriptOfSize(std::size_t bytes) {
  // Each full line is 9 bytes, and the loop stops with 9 to 17 bytes left, room for the last
  // 8-byte command and at least one space. For 20 bytes: one full line, "frames 1", then 3 spaces.
  // The result has no final newline.
  std::string text;
  while (text.size() + 18 <= bytes) text += "frames 1\n";
  text += "frames 1";
  // Needs `bytes` to be at least 8, or the unsigned subtraction wraps round.
  text.append(bytes - text.size(), ' ');
  return text;
}

struct UnreadableFile {
  const char* name;
  // Makes the file at `path` (or picks another path); returns the path to load.
  std::filesystem::path (*make)(const std::filesystem::path& path);
  // The whole end of the message, compared exactly, unlike the fragments in BadLine.
  const char* reason;
};

class ScriptFiles : public ::testing::TestWithParam<UnreadableFile> {};

// /dev/zero never reaches an end, so the file type has to be checked before any reading, or this
// test would not finish.
TEST_P(ScriptFiles, AreRefusedWithoutReadingThem) {
  testing_support::TempFolder folder;
  const std::filesystem::path file = GetParam().make(folder.path() / GetParam().name);
  std::string problem;
  EXPECT_FALSE(loadScript(file.string(), problem));
  EXPECT_EQ(problem, "the play script \"" + file.string() + "\" " + GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptFiles,
    ::testing::Values(
        UnreadableFile{"Folder",
                       [](const std::filesystem::path& path) {
                         std::filesystem::create_directories(path);
                         return path;
                       },
                       "is not a regular file"},
        UnreadableFile{"EndlessDevice", [](const std::filesystem::path&) { return std::filesystem::path("/dev/zero"); },
                       "is not a regular file"},
        UnreadableFile{"OneByteTooLarge",
                       [](const std::filesystem::path& path) {
                         // The content is valid script, so only the size, one byte over, can be
                         // the cause of the refusal.
                         std::ofstream(path, std::ios::binary) << scriptOfSize(kMaxScriptBytes + 1);
                         return path;
                       },
                       "is larger than 1048576 bytes"}),
    [](const ::testing::TestParamInfo<UnreadableFile>& c) { return std::string(c.param.name); });

TEST(ScriptFile, AFileOfTheLargestSizeAndLineLengthLoads) {
  testing_support::TempFolder folder;
  const std::filesystem::path file = folder.path() / "Largest.play";
  // 6 bytes of "print " and 4090 letters make 4096, the longest line allowed.
  const std::string longest = "print " + std::string(4090, 'x');
  // The 1 taken off is the newline between the two parts, which brings the total to exactly
  // 1048576 bytes.
  const std::string text = longest + "\n" + scriptOfSize(kMaxScriptBytes - longest.size() - 1);
  ASSERT_EQ(text.size(), kMaxScriptBytes);
  std::ofstream(file, std::ios::binary) << text;
  std::string problem;
  std::optional<Script> script = loadScript(file.string(), problem);
  ASSERT_TRUE(script) << problem;
  EXPECT_EQ(script->lines.front().words, std::vector<std::string>{longest.substr(6)});
  // The last line has no newline of its own, hence the 1 added.
  EXPECT_EQ(script->lines.size(), static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  EXPECT_EQ(script->lines.back().command, "frames");
}

TEST(ScriptFile, AMissingFileIsReported) {
  std::string problem;
  EXPECT_FALSE(loadScript("/nonexistent/x.play", problem));
  EXPECT_NE(problem.find("cannot open the play script"), std::string::npos);
}

}  // namespace
}  // namespace app
