// Scene loads at the end of the frame, survivors, the scene-loaded hook and build indices.
#include "tests/engine/engine_test_support.h"

namespace engine::testing {
namespace {

// Checks how the world replaces one scene with another: at once through loadSceneNow outside a
// frame, or through loadScene, which waits until the running frame has ended. The fixture writes a
// build list and two small scenes whose nodes carry a Recorder, so component hooks and the
// scene-loaded hook land in one shared call log. Tests clear that log after their setup and
// compare what a step adds, which checks teardown, creation and hook as one sequence. Loads that
// fail are followed through sceneLoadFailures and captured error lines.
class SceneTest : public EngineTest {
 protected:
  SceneTest() {
    writeAsset("scenes/build.json", R"(["Menu", "Level"])");
    writeAsset("scenes/Menu.json", R"({"nodes": [{"name": "MenuRoot", "components": [{"class": "Recorder"}]}]})");
    writeAsset("scenes/Level.json", R"({"nodes": [
      {"name": "LevelRoot", "components": [{"class": "Recorder"}],
       "children": [{"name": "Player", "components": [{"class": "Recorder"}]}]}]})");
    // This handler stays registered for the whole test, so a setup load of Menu also adds a
    // "loaded.Menu" line unless the log is cleared afterwards.
    world.onSceneLoaded([](const std::string& name) { record("loaded." + name); });
  }
};

TEST_F(SceneTest, LoadNowAwakesTheSceneThenRunsTheHookAndStartsNextFrame) {
  ASSERT_TRUE(world.loadSceneNow("Level"));
  EXPECT_EQ(world.sceneName(), "Level");
  // Awake and OnEnable run as a pair for each node, parent before child, and the hook runs only
  // once the whole tree is enabled. Start is absent because it waits for the next step.
  EXPECT_EQ(callLog(), (Log{"LevelRoot.Awake", "LevelRoot.OnEnable", "Player.Awake", "Player.OnEnable",
                            "loaded.Level"}));
  callLog().clear();
  step();
  EXPECT_EQ(logOf({"Start"}), (Log{"LevelRoot.Start", "Player.Start"}));
  EXPECT_EQ(world.sceneLoadFailures(), 0);
}

TEST_F(SceneTest, RequestedLoadHappensAtTheEndOfTheFrame) {
  ASSERT_TRUE(world.loadSceneNow("Menu"));
  // The Ref turns false once its node is destroyed, so it can still be asked after the swap, when
  // a raw pointer would dangle.
  Ref<Node> menu(world.find("MenuRoot"));
  auto* requester = static_cast<Recorder*>(menu->component(0));
  requester->react = [this](Recorder&, std::string_view hook) {
    if (hook == "Update") world.loadScene("Level");
  };
  callLog().clear();
  step();

  // The request came during Update, yet LateUpdate of the old scene still runs. The old scene is
  // then torn down completely before the new one awakes, and no LevelRoot.Start appears because
  // that belongs to the following frame.
  EXPECT_EQ(callLog(), (Log{"MenuRoot.Start", "MenuRoot.FixedUpdate", "MenuRoot.Update", "MenuRoot.LateUpdate", "MenuRoot.OnDisable",
                            "MenuRoot.OnDestroy", "LevelRoot.Awake", "LevelRoot.OnEnable", "Player.Awake",
                            "Player.OnEnable", "loaded.Level"}));
  EXPECT_FALSE(menu);
  EXPECT_EQ(world.sceneName(), "Level");
  ASSERT_EQ(world.rootCount(), 1u);
  EXPECT_EQ(world.root(0)->name(), "LevelRoot");
}

TEST_F(SceneTest, SurvivorsStayWithoutLifecycleCallsAndTheRestIsDestroyed) {
  ASSERT_TRUE(world.loadSceneNow("Menu"));
  Node* keeper = world.createNode("Keeper");
  Node* keptChild = world.createNode("KeptChild", keeper);
  // This Recorder would log OnDisable, OnDestroy or a second Awake if the load touched survivors,
  // which is what gives the log comparison below its meaning.
  keptChild->addComponent<Recorder>();
  world.keepAcrossScenes(keptChild);  // marks its root
  // Leaver was made in code, not by the scene file, and still goes with the scene. It has no
  // component to log its end, so only the Ref can show it.
  Ref<Node> leaver(world.createNode("Leaver"));
  step();
  callLog().clear();

  world.loadScene("Level");
  step();
  EXPECT_TRUE(world.keptAcrossScenes(keeper));
  EXPECT_FALSE(leaver);
  EXPECT_EQ(logOf({"OnDisable", "OnDestroy", "Awake"}),
            (Log{"MenuRoot.OnDisable", "MenuRoot.OnDestroy", "LevelRoot.Awake", "Player.Awake"}));
  ASSERT_EQ(world.rootCount(), 2u);
  // The survivor keeps its place ahead of the new roots: Keeper at 0, LevelRoot at 1.
  EXPECT_EQ(world.root(0), keeper);
  EXPECT_EQ(world.root(1)->name(), "LevelRoot");

  world.loadScene("Menu");
  step();
  EXPECT_EQ(world.root(0), keeper) << "kept across every later load too";
}

TEST_F(SceneTest, LoadNowInsideAFrameIsRefusedAndTheFrameGoesOn) {
  ASSERT_TRUE(world.loadSceneNow("Menu"));
  Ref<Node> menu(world.find("MenuRoot"));
  // Starts as true so that the check below passes only if Update really ran and the call returned
  // false.
  bool loaded = true;
  static_cast<Recorder*>(menu->component(0))->react = [&](Recorder&, std::string_view hook) {
    if (hook == "Update") loaded = world.loadSceneNow("Level");
  };
  LogCapture capture;
  callLog().clear();
  step();

  EXPECT_FALSE(loaded);
  // The count without a text proves that the refusal is the only error; the next line checks its
  // wording.
  EXPECT_EQ(capture.count(LogLevel::Error), 1);
  EXPECT_EQ(capture.count(LogLevel::Error, "loadSceneNow(\"Level\") refused while a frame is being stepped"), 1);
  EXPECT_EQ(world.sceneLoadFailures(), 1);
  EXPECT_TRUE(menu);
  EXPECT_EQ(world.sceneName(), "Menu");
  EXPECT_EQ(callLog(), (Log{"MenuRoot.Start", "MenuRoot.FixedUpdate", "MenuRoot.Update", "MenuRoot.LateUpdate"}));
}

TEST_F(SceneTest, LoadByBuildIndex) {
  EXPECT_EQ(world.buildScenes(), (std::vector<std::string>{"Menu", "Level"}));
  world.loadScene(1);
  step();
  EXPECT_EQ(world.sceneName(), "Level");
  EXPECT_EQ(world.sceneBuildIndex(), 1);
  ASSERT_NE(world.find("LevelRoot/Player"), nullptr);
}

TEST_F(SceneTest, BuildIndexOutsideTheListIsLoggedAndIgnored) {
  ASSERT_TRUE(world.loadSceneNow("Menu"));
  LogCapture capture;
  // The build lists two scenes, so valid indices are 0 and 1. These two calls fall just outside
  // either end, and each adds one failure.
  world.loadScene(2);
  world.loadScene(-1);
  step();
  EXPECT_EQ(world.sceneLoadFailures(), 2);
  EXPECT_EQ(capture.count(LogLevel::Error, "no scene with build index 2 (the build lists 2)"), 1);
  EXPECT_EQ(capture.count(LogLevel::Error, "no scene with build index -1"), 1);
  EXPECT_EQ(world.sceneName(), "Menu");
}

TEST_F(SceneTest, BadSceneFileKeepsTheCurrentSceneAndLogsOneError) {
  // The first node is valid and only the second has a bad label, so a load that added nodes while
  // still reading would leave "Fine" behind and make the root count 2.
  writeAsset("scenes/Broken.json",
             R"({"nodes": [{"name": "Fine"}, {"name": "X", "components": [{"class": "Recorder", "label": 5}]}]})");
  ASSERT_TRUE(world.loadSceneNow("Menu"));
  Ref<Node> menu(world.find("MenuRoot"));
  LogCapture capture;
  callLog().clear();

  world.loadScene("Broken");
  step();
  EXPECT_EQ(world.sceneLoadFailures(), 1) << "the app learns of a deferred load that failed";
  EXPECT_EQ(capture.count(LogLevel::Error), 1);
  EXPECT_EQ(capture.count(LogLevel::Error,
                          "scenes/Broken.json: nodes[1].(X).components[0].(Recorder).label: "
                          "expected a text, found a whole number"),
            1);
  EXPECT_TRUE(menu);
  EXPECT_EQ(world.sceneName(), "Menu");
  EXPECT_EQ(world.rootCount(), 1u);
  EXPECT_TRUE(logOf({"OnDisable", "Awake", "loaded"}).empty());
}

TEST_F(SceneTest, MissingSceneIsOneError) {
  LogCapture capture;
  EXPECT_FALSE(world.loadSceneNow("Nowhere"));
  EXPECT_EQ(world.sceneLoadFailures(), 1);
  EXPECT_EQ(capture.count(LogLevel::Error), 1);
  EXPECT_EQ(capture.count(LogLevel::Error, "scenes/Nowhere.json: no such scene"), 1);
}

TEST_F(SceneTest, RemovedHandlerNoLongerRuns) {
  int token = world.onSceneLoaded([](const std::string&) { record("second.handler"); });
  ASSERT_TRUE(world.loadSceneNow("Menu"));
  world.removeSceneLoaded(token);
  ASSERT_TRUE(world.loadSceneNow("Level"));
  // Only the part after the dot is matched here: "Menu" picks "loaded.Menu" but not
  // "MenuRoot.Awake". Handlers run in the order they were added, and the second one is gone by the
  // time Level loads.
  EXPECT_EQ(logOf({"handler", "Menu", "Level"}), (Log{"loaded.Menu", "second.handler", "loaded.Level"}));
}

}  // namespace
}  // namespace engine::testing
