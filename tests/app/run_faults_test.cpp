// Faults a run must show: each kind is put on a screen above every scene, kept across scene
// loads, once per fault, and it stops an autoplay run.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "app/run_faults.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "games/crossing/autoplay.h"
#include "games/crossing/game_manager.h"
#include "support/temp_folder.h"

namespace app {
namespace {

// Causes faults in a world inside the test process and asks RunFaults::look after each whether
// anything new has gone wrong. The watch counts from its construction, so whether a test builds it
// before or after the fault decides if that fault is reported. A true answer from look comes with
// a screen node in the world, which shown() finds by name and reads back. The world and the
// autoplay run are shared with the watch, so a fault set on either reaches it without another
// call.
class RunFaultsTest : public ::testing::Test {
 protected:
  // The message on the fault screen; empty when none is shown.
  std::string shown() const {
    engine::Node* screen = world.find(kFaultScreenName);
    engine::Text* text = screen ? screen->getComponentInChildren<engine::Text>() : nullptr;
    return text ? text->text : std::string();
  }

  testing_support::TempFolder assets;
  // Must stay declared after assets: its settings take the folder's path during construction, and
  // it is destroyed before the folder is.
  engine::World world{engine::WorldSettings{.assetsRoot = assets.path()}};
  AutoplayRun autoplay;
  engine::LogCapture log;
};

struct Fault {
  const char* name;
  std::function<void(engine::World&, AutoplayRun&)> cause;
  const char* shown;
  friend void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }
};

const Fault kFaults[] = {
    {"SceneLoadedAtOnce", [](engine::World& w, AutoplayRun&) { w.loadSceneNow("Missing"); },
     "A scene could not be loaded.\n"},
    {"SceneLoadedAtTheFrameEnd",
     [](engine::World& w, AutoplayRun&) {
       // loadScene alone does not load yet; the step carries the run to the frame's end, where the
       // load fails.
       w.loadScene("Missing");
       w.step(0.25f);
     },
     "A scene could not be loaded.\n"},
    {"LevelNotBuilt", [](engine::World&, AutoplayRun&) { ++GameManager::levelsNotBuilt; },
     "The level could not be built.\n"},
    {"AutoplayStopped", [](engine::World&, AutoplayRun& run) { run.stopReason = "level 6 is locked"; },
     "Autoplay stopped: level 6 is locked."},
};

class EachFault : public RunFaultsTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(EachFault, IsShownOnceAboveEverySceneAndStopsAutoplay) {
  RunFaults faults(world, autoplay);
  EXPECT_FALSE(faults.look(world));
  GetParam().cause(world, autoplay);

  // Counted after the fault was caused, so a difference later can come from look alone.
  const std::size_t logged = log.lines().size();
  ASSERT_TRUE(faults.look(world));
  EXPECT_EQ(log.lines().size(), logged) << "the code that met the fault has logged it already";
  EXPECT_TRUE(faults.any());
  // rfind with position 0 matches at the very start only, so this is a prefix test: the message
  // may go on after the expected words.
  EXPECT_EQ(shown().rfind(GetParam().shown, 0), 0u) << shown();
  engine::Node* screen = world.find(kFaultScreenName);
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(world.keptAcrossScenes(screen));
  EXPECT_GE(screen->getComponent<engine::Canvas>()->sortingOrder, 1000);
  EXPECT_TRUE(autoplay.stopped());
  EXPECT_FALSE(autoplay.driving());

  EXPECT_FALSE(faults.look(world)) << "the same fault seen twice";
  EXPECT_TRUE(faults.any());
}

INSTANTIATE_TEST_SUITE_P(RunFaults, EachFault, ::testing::ValuesIn(kFaults),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(RunFaultsTest, FaultsBeforeTheWatchBeganAreNotCounted) {
  world.loadSceneNow("Missing");
  // The counter is static and keeps what earlier tests in the process added, so the watch has to
  // compare against its value at construction, not against zero.
  ++GameManager::levelsNotBuilt;
  RunFaults faults(world, autoplay);
  EXPECT_FALSE(faults.look(world));
  EXPECT_FALSE(faults.any());
  EXPECT_EQ(world.find(kFaultScreenName), nullptr);
  EXPECT_FALSE(autoplay.stopped());
}

TEST_F(RunFaultsTest, ALaterFaultReplacesTheMessageOnTheSameScreen) {
  RunFaults faults(world, autoplay);
  world.loadSceneNow("Missing");
  ASSERT_TRUE(faults.look(world));
  ++GameManager::levelsNotBuilt;
  ASSERT_TRUE(faults.look(world));
  EXPECT_EQ(shown().rfind("The level could not be built.", 0), 0u) << shown();
  int screens = 0;
  // Counts every root of that name, since find hands back a single node and would not reveal a
  // second screen.
  for (std::size_t i = 0; i < world.rootCount(); ++i) screens += world.root(i)->name() == kFaultScreenName;
  EXPECT_EQ(screens, 1);
}

}  // namespace
}  // namespace app
