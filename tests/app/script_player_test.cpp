#include "app/script_player.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/device.h"
#include "engine/engine_systems.h"
#include "engine/register_engine.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace app {
namespace {

// Counts the clicks of the button it is wired to, showing the count on its Text.
class ClickCounter : public engine::Component {
 public:
  int clicks = 0;
  void Bump() { node().getComponent<engine::Text>()->text = std::to_string(++clicks); }
  static void Reflect(engine::Reflection<ClickCounter>& r) { r.operation("Bump", &ClickCounter::Bump); }
};

class ScriptPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("kelto-play-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(root_ / "scenes");
    engine::registerEngineComponents();
    engine::registerComponent<ClickCounter>("ClickCounter");
    engine::device().screenWidth = 540;
    engine::device().screenHeight = 960;
    // A full-screen canvas with a button in the middle, and a cover that hides the lower half.
    std::ofstream(root_ / "scenes" / "Panel.json") << R"({"nodes": [{"name": "Canvas",
        "components": [{"class": "Canvas", "referenceWidth": 540, "referenceHeight": 960}],
        "children": [
          {"name": "Count", "components": [{"class": "RectTransform"}, {"class": "Text", "text": "0"}, {"class": "ClickCounter"}]},
          {"name": "Play", "components": [{"class": "RectTransform", "sizeDelta": [200, 100]}, {"class": "Image"},
             {"class": "Button", "onClick": {"calls": [{"target": {"ref": "Canvas/Count", "component": "ClickCounter"},
                                                       "operation": "Bump"}]}}]},
          {"name": "Cover", "active": false, "components": [{"class": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
             "sizeDelta": [0, 0]}, {"class": "Image"}]}]}]})";
    world_.emplace(engine::WorldSettings{.assetsRoot = root_});
    systems_.emplace(*world_);
    ASSERT_TRUE(world_->loadSceneNow("Panel"));
  }
  void TearDown() override {
    systems_.reset();
    world_.reset();
    std::filesystem::remove_all(root_);
  }

  // Plays `text` as a script; the exit status, with what it printed in out_ and err_.
  int play(const std::string& text, const AfterFrame& afterFrame = {}) {
    std::filesystem::path file = root_ / "test.play";
    std::ofstream(file) << text;
    std::string problem;
    std::optional<Script> script = loadScript(file.string(), problem);
    EXPECT_TRUE(script) << problem;
    if (!script) return -1;
    return playScript(*script, *world_, 1.0f / 60.0f, out_, err_, afterFrame);
  }

  std::filesystem::path root_;
  std::optional<engine::World> world_;
  std::optional<engine::EngineSystems> systems_;
  std::ostringstream out_, err_;
};

TEST_F(ScriptPlayerTest, TapsClickLikeAPointerAndExpectationsPass) {
  EXPECT_EQ(play("# a comment\n\ntap Canvas/Play\ntap Canvas/Play\nexpect-text Canvas/Count 2\nexpect-scene Panel\n"), 0)
      << err_.str();
}

TEST_F(ScriptPlayerTest, ATapOnACoveredButtonReachesTheCoverInstead) {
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
  EXPECT_EQ(world_->time().frameCount - before, 40);
  EXPECT_EQ(out_.str(), "Canvas/Count: 0\n");
}

TEST_F(ScriptPlayerTest, TheFrameHookSeesEveryFrameAndCanEndThePlayMidLine) {
  int seen = 0;
  std::int64_t before = world_->time().frameCount;
  // The hook ends the play within the second tap, between its press and release frames.
  EXPECT_EQ(play("tap Canvas/Play\ntap Canvas/Play\nexpect-text Canvas/Count 9\n", [&] { return ++seen == 3; }), 0)
      << err_.str();
  EXPECT_EQ(seen, 3);
  EXPECT_EQ(world_->time().frameCount - before, 3);
  EXPECT_EQ(world_->find("Canvas/Count")->getComponent<engine::Text>()->text, "1");
}

struct BadLine {
  const char* name;
  const char* text;
  const char* reason;
};

class ScriptErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptErrors, AreRefusedWithTheLineNumber) {
  // One file a case: the cases run in parallel processes.
  std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("kelto-bad-" + std::string(GetParam().name) + ".play");
  std::ofstream(file) << "frames 1\n" << GetParam().text << "\n";
  std::string problem;
  EXPECT_FALSE(loadScript(file.string(), problem));
  EXPECT_NE(problem.find(":2: "), std::string::npos) << problem;
  EXPECT_NE(problem.find(GetParam().reason), std::string::npos) << problem;
  std::filesystem::remove(file);
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptErrors,
                         ::testing::Values(BadLine{"UnknownCommand", "jump", "unknown command \"jump\""},
                                           BadLine{"MissingPath", "tap", "\"tap\" takes 1"},
                                           BadLine{"WordForSeconds", "wait soon", "\"soon\" is not a number"},
                                           BadLine{"NegativeFrames", "frames -3", "\"-3\" is not a number"},
                                           BadLine{"OneCoordinate", "tap-at 10", "\"tap-at\" takes 2"}),
                         [](const ::testing::TestParamInfo<BadLine>& c) { return std::string(c.param.name); });

TEST(ScriptFile, AMissingFileIsReported) {
  std::string problem;
  EXPECT_FALSE(loadScript("/nonexistent/x.play", problem));
  EXPECT_NE(problem.find("cannot open the play script"), std::string::npos);
}

}  // namespace
}  // namespace app
