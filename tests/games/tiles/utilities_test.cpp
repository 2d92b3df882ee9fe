// The tile game's scene utilities: the fader's opening and closing fades and the scene load they
// end in, the splash screen's wait, the follow camera's bounds and steady height, the
// end-of-level relay to a handler named in the scene, and the restart and pause buttons of game
// mode 2.
#include <gtest/gtest.h>

#include <optional>

#include "engine/log.h"
#include "engine/reflection.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/world.h"
#include "games/tiles/game2.h"
#include "games/tiles/register_tiles.h"
#include "games/tiles/utilities/end_level.h"
#include "games/tiles/utilities/mode_buttons.h"
#include "games/tiles/utilities/screen_fader.h"
#include "games/tiles/utilities/smooth_follow_camera_2d.h"
#include "games/tiles/utilities/splash_screen.h"
#include "support/temp_folder.h"

namespace {

constexpr float kFrame = 0.25f;  // exact in binary, so fades of whole quarter seconds end exactly

// Counts the calls of its operation "GoOn".
class LevelHandler : public engine::Component {
 public:
  // Raised by GoOn alone, so a test can tell a call that arrived from one that was lost.
  int calls = 0;
  void GoOn() { ++calls; }
  static void Reflect(engine::Reflection<LevelHandler>& r) { r.operation("GoOn", &LevelHandler::GoOn); }
};

// Walks its node one metre along x every frame.
class Walker : public engine::Component {
 public:
  // Moves in Update, so a reader that runs earlier in the same frame would still see last frame's
  // place.
  void Update() override { transform().localPosition.x += 1; }
};

// Worlds over a temporary assets folder holding one small scene, "Next", so a test can see whether
// a load really happened. There is no physics here; time moves by step() alone, a quarter second a
// frame.
class UtilitiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerTilesComponents();  // the engine's widgets, game mode 2 and the utilities among them
    engine::registerComponent<LevelHandler>("LevelHandler");
    // Written before the world is built on this folder. NextRoot is the mark that nextLoaded()
    // looks for, so no test node may take that name.
    testing_support::writeFile(assets.path() / "scenes/Next.json", R"({"nodes": [{"name": "NextRoot"}]})");
    world.emplace(engine::WorldSettings{.assetsRoot = assets.path()});
  }
  void TearDown() override { world.reset(); }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world->step(kFrame);
  }
  // A load asked for during a frame shows here after that frame has ended, so tests step once more
  // before they expect it.
  bool nextLoaded() const { return world->find("NextRoot") != nullptr; }

  // A fader whose overlay starts opaque black.
  Tesk::ScreenFader* fader(float fadeSpeed) {
    // Overlay and fader sit on separate nodes: the fader switches the overlay's node off when the
    // scene is open and must itself go on running.
    engine::Node* overlay = world->createNode("Overlay");
    auto* image = overlay->addComponent<engine::Image>();
    image->color = {0, 0, 0, 1};
    auto* f = world->createNode("Fader")->addComponent<Tesk::ScreenFader>();
    f->FadeImage = image;
    f->fadeSpeed = fadeSpeed;
    return f;
  }
  static float alpha(const Tesk::ScreenFader* f) { return f->FadeImage->color.a; }

  testing_support::TempFolder assets;
  std::optional<engine::World> world;
};

// fadeSpeed is a duration in seconds, not a rate: a larger value makes a slower fade. The alpha
// falls in a straight line, as 1 - elapsed / fadeSpeed.
TEST_F(UtilitiesTest, TheOpeningFadeClearsTheOverlayInFadeSpeedSecondsThenHidesIt) {
  struct Case {
    float fadeSpeed;
    int frames;  // after the first, until the overlay is hidden
  };
  // The frame count is fadeSpeed / 0.25, so 2 s takes 8 frames. At 0.25 s the fade is over in one
  // frame and the loop below has nothing to check.
  const Case cases[] = {{1, 4}, {0.5f, 2}, {2, 8}, {0.25f, 1}};
  for (const Case& c : cases) {
    // A new world for each case drops the previous fader and overlay and starts the clock again.
    world.emplace(engine::WorldSettings{.assetsRoot = assets.path()});
    Tesk::ScreenFader* f = fader(c.fadeSpeed);
    step(1);  // Start: the fade begins at the overlay's own colour
    EXPECT_FLOAT_EQ(alpha(f), 1) << c.fadeSpeed;
    // Stops one frame short of the end: for a 1 s fade it sees 0.75, 0.5 and 0.25, with the
    // overlay still shown.
    for (int i = 1; i < c.frames; ++i) {
      step(1);
      EXPECT_FLOAT_EQ(alpha(f), 1 - float(i) * kFrame / c.fadeSpeed) << c.fadeSpeed << " frame " << i;
      EXPECT_TRUE(f->FadeImage->node().activeSelf());
      EXPECT_FALSE(f->sceneStarted);
    }
    step(1);
    EXPECT_FALSE(f->FadeImage->node().activeSelf()) << c.fadeSpeed;
    EXPECT_TRUE(f->sceneStarted);
    // The finishing frame hides the overlay without writing a colour, so a 1 s fade leaves 1 - 3 *
    // 0.25 = 0.25 and not 0. The closing fade later starts from this value.
    EXPECT_FLOAT_EQ(alpha(f), 1 - float(c.frames - 1) * kFrame / c.fadeSpeed) << "the last colour is the last t below 1";
    EXPECT_FALSE(nextLoaded());
  }
}

TEST_F(UtilitiesTest, WithTheDefaultSpeedASceneOpensInOneAndAHalfSeconds) {
  Tesk::ScreenFader* f = fader(1.5f);
  // Ties the literal 1.5 to the component's own default, so a changed default fails here and not
  // only in the timings below.
  EXPECT_FLOAT_EQ(f->fadeSpeed, Tesk::ScreenFader{}.fadeSpeed);
  step(1);
  step(5);  // 1.25 s of fading
  EXPECT_TRUE(f->FadeImage->node().activeSelf());
  // 1.5 s is six frames, but 0.25 / 1.5 has no exact binary form, so the sum may fall just short
  // of 1 on the sixth; a seventh frame is allowed.
  step(2);  // 1.5 s reached (within a frame's rounding)
  EXPECT_FALSE(f->FadeImage->node().activeSelf());
}

TEST_F(UtilitiesTest, EndSceneFadesToBlackAndThenLoadsTheScene) {
  Tesk::ScreenFader* f = fader(1);
  // One frame for Start and four of fading open the scene; the sixth is to spare.
  step(6);  // opened
  ASSERT_TRUE(f->sceneStarted);
  f->EndScene("Next");
  EXPECT_TRUE(f->FadeImage->node().activeSelf()) << "the overlay shows at once";
  EXPECT_EQ(f->loadLevelName, "Next");
  EXPECT_FLOAT_EQ(alpha(f), 0.25f) << "from the colour the opening fade left";
  step(2);
  // The closing fade runs from 0.25 up to 1 over the whole fadeSpeed: halfway it is 0.25 + 0.5 *
  // 0.75 = 0.625, and at three quarters 0.8125.
  EXPECT_FLOAT_EQ(alpha(f), 0.625f);
  step(1);
  EXPECT_FLOAT_EQ(alpha(f), 0.8125f);
  EXPECT_FALSE(nextLoaded());
  step(1);  // 1 s after EndScene t reaches 1: the load, at the end of this frame
  EXPECT_TRUE(nextLoaded());
}

TEST_F(UtilitiesTest, EndSceneDuringTheOpeningFadeTurnsBackFromWhereItIsAndStillLoads) {
  Tesk::ScreenFader* f = fader(1);
  // The first frame starts the fade at 1, and the next two take a quarter each.
  step(3);  // half open
  ASSERT_FLOAT_EQ(alpha(f), 0.5f);
  f->EndScene("Next");
  EXPECT_FLOAT_EQ(alpha(f), 0.5f) << "the closing fade starts from the colour reached";
  step(1);
  // A quarter of the way from 0.5 to 1 is 0.625. An opening fade still running would have pulled
  // the alpha down to 0.25 instead.
  EXPECT_FLOAT_EQ(alpha(f), 0.625f);
  EXPECT_TRUE(f->FadeImage->node().activeSelf()) << "the cut opening fade never hides the overlay";
  // With the step above this makes four frames, the full 1 s: a fade that starts half dark is not
  // shortened.
  step(3);
  EXPECT_TRUE(nextLoaded());
}

TEST_F(UtilitiesTest, AFaderWithoutOverlayOrDurationSaysSoAndStillGetsThere) {
  auto* bare = world->createNode("Bare")->addComponent<Tesk::ScreenFader>();
  // Set up before the first step, because the missing overlay is reported when the fader starts.
  engine::LogCapture capture;
  step(1);
  EXPECT_TRUE(capture.has(engine::LogLevel::Error, "Bare.ScreenFader: there is no FadeImage to fade; the scene opens at once"));
  EXPECT_TRUE(bare->sceneStarted);
  bare->EndScene("Next");
  EXPECT_TRUE(capture.has(engine::LogLevel::Error, "Bare.ScreenFader.EndScene: there is no FadeImage to fade; \"Next\" loads at once"));
  // "At once" means without a fade; the scene is still swapped during a step, not inside EndScene.
  step(1);
  EXPECT_TRUE(nextLoaded());

  world.emplace(engine::WorldSettings{.assetsRoot = assets.path()});
  capture.clear();
  Tesk::ScreenFader* instant = fader(0);
  // A duration of 0 cannot divide the elapsed time, so the fader reports it and finishes on the
  // frame after its start.
  step(2);
  EXPECT_TRUE(capture.has(engine::LogLevel::Error, "Fader.ScreenFader: fadeSpeed 0.000000 is no duration; the fade takes one frame"));
  EXPECT_FALSE(instant->FadeImage->node().activeSelf());
}

TEST_F(UtilitiesTest, ASplashWithTheDefaultsMovesOnAfterTwoSecondsAndOneFade) {
  Tesk::ScreenFader* f = fader(1.5f);
  auto* splash = world->createNode("Splash")->addComponent<Tesk::SplashScreen>();
  splash->screenFader = f;
  splash->levelToLoad = "Next";
  EXPECT_FLOAT_EQ(splash->splashScreenTime, 2);
  // Eight quarter-second frames bring the clock to 2 s, and the wait is still on; the ninth frame
  // calls EndScene, which fills in loadLevelName.
  step(8);  // 2 s
  EXPECT_TRUE(f->loadLevelName.empty());
  step(1);
  EXPECT_EQ(f->loadLevelName, "Next") << "the closing fade has begun";
  // 1.5 s of closing fade is six frames. Five must not be enough, and the seventh allows for
  // rounding as in the opening fade.
  step(5);
  EXPECT_FALSE(nextLoaded());
  step(2);  // 1.5 s of closing fade, within a frame's rounding
  EXPECT_TRUE(nextLoaded());

  world.emplace(engine::WorldSettings{.assetsRoot = assets.path()});
  auto* lonely = world->createNode("Lonely")->addComponent<Tesk::SplashScreen>();
  lonely->levelToLoad = "Next";
  lonely->splashScreenTime = 0.5f;
  engine::LogCapture capture;
  // The 0.5 s wait is two frames; the other two leave room for the start and for the load at a
  // frame's end.
  step(4);
  EXPECT_TRUE(capture.has(engine::LogLevel::Error, "Lonely.SplashScreen: there is no screenFader; \"Next\" loads without a fade"));
  EXPECT_TRUE(nextLoaded());
}

TEST_F(UtilitiesTest, TheFollowCameraGlidesToTheBoundedTargetAndKeepsItsHeight) {
  struct Case {
    glm::vec3 target;
    bool minOn;
    float min;
    bool maxOn;
    float max;
    glm::vec3 offset;
    // The second component, y, holds the camera's z.
    glm::vec2 settled;  // camera x, z
  };
  // The first three rows share a target: x = -3 is raised to the minimum 0, then moved by the
  // offset to 1, then left at -3 with the bound off. The offset's height of 7 has no effect, nor
  // does a maximum that is switched off.
  const Case cases[] = {
      {{-3, 0, 5}, true, 0, false, 0, {0, 0, 0}, {0, 5}},
      {{-3, 0, 5}, true, 0, false, 0, {1, 7, -2}, {1, 3}},
      {{-3, 0, 5}, false, 0, false, 0, {0, 0, 0}, {-3, 5}},
      {{9, 2, -4}, true, 0, true, 6, {0.5f, 0, 0}, {6.5f, -4}},
      {{9, 2, -4}, false, 0, true, 6, {0, 0, 1}, {6, -3}},
      {{-9, 0, 0}, true, -2, true, 6, {0, 0, 0}, {-2, 0}},
  };
  for (const Case& c : cases) {
    engine::Node* followed = world->createNode("Target");
    followed->transform().localPosition = c.target;
    engine::Node* eye = world->createNode("Camera");
    eye->transform().localPosition = {2, 10, -6};
    auto* camera = eye->addComponent<Tesk::SmoothFollowCamera2D>();
    camera->target = followed;
    camera->horizontalMinEnabled = c.minOn;
    camera->horizontalMin = c.min;
    camera->horizontalMaxEnabled = c.maxOn;
    camera->horizontalMax = c.max;
    camera->targetOffset = c.offset;
    step(1);
    const glm::vec3 first = eye->transform().position();
    EXPECT_NE(first, glm::vec3(2, 10, -6)) << "moving from the first frame";
    EXPECT_GT(glm::distance(first, glm::vec3(c.settled.x, 10, c.settled.y)), 0.1f) << "smoothed, not a jump";
    // Ten seconds, many times the default smoothTime of 0.15 s, so what is left of the glide is
    // below the tolerance.
    step(40);
    const glm::vec3 settled = eye->transform().position();
    EXPECT_NEAR(settled.x, c.settled.x, 1e-3f);
    EXPECT_FLOAT_EQ(settled.y, 10) << "the height never changes";
    EXPECT_NEAR(settled.z, c.settled.y, 1e-3f);
    world->destroy(followed);
    world->destroy(eye);
    // Destroyed nodes last to the end of a frame, so this step clears them before the next case
    // makes its own pair.
    step(1);
  }
}

TEST_F(UtilitiesTest, TheFollowCameraSeesWhereTheTargetWentThisFrame) {
  // The camera is made before the walker on purpose. If it moved in the same pass as the walker's
  // Update it would read the old place and end each frame one metre behind.
  engine::Node* eye = world->createNode("Camera");
  auto* camera = eye->addComponent<Tesk::SmoothFollowCamera2D>();
  camera->smoothTime = 1e-4f;  // so short that every frame ends on the goal
  engine::Node* followed = world->createNode("Target");  // updated after the camera
  followed->addComponent<Walker>();
  camera->target = followed;
  for (int frame = 1; frame <= 3; ++frame) {
    step(1);
    EXPECT_FLOAT_EQ(eye->transform().position().x, float(frame)) << "frame " << frame;
  }
}

TEST_F(UtilitiesTest, TheFollowCameraWithoutTargetStaysPut) {
  engine::Node* eye = world->createNode("Camera");
  eye->transform().localPosition = {1, 2, 3};
  auto* camera = eye->addComponent<Tesk::SmoothFollowCamera2D>();
  EXPECT_FLOAT_EQ(camera->smoothTime, 0.15f);
  step(5);
  EXPECT_EQ(eye->transform().position(), glm::vec3(1, 2, 3));
  engine::Node* followed = world->createNode("Target");
  followed->transform().localPosition = {5, 0, 0};
  camera->target = followed;
  // Destroyed straight after being assigned, so the camera gets one frame with a dying target and
  // then frames with none.
  world->destroy(followed);
  step(1);  // the target lives to the end of this frame
  const glm::vec3 left = eye->transform().position();
  EXPECT_NE(left, glm::vec3(1, 2, 3));
  step(5);
  EXPECT_EQ(eye->transform().position(), left) << "a target that is gone is no target";
}

TEST_F(UtilitiesTest, NextLevelCallsTheNamedHandlerOnEveryComponentOfTheTarget) {
  engine::Node* mode = world->createNode("Mode");
  auto* first = mode->addComponent<LevelHandler>();
  auto* second = mode->addComponent<LevelHandler>();
  auto* relay = world->createNode("Goal")->addComponent<Tesk::EndLevel>();
  relay->nextLevelTargetObject = mode;
  relay->nextLevelFunctionName = "GoOn";
  // Sent by name, as a trigger in a scene would reach it; the later calls go to NextLevel
  // directly.
  relay->node().sendMessage("NextLevel");
  EXPECT_EQ(first->calls, 1);
  EXPECT_EQ(second->calls, 1);

  engine::LogCapture capture;
  relay->nextLevelFunctionName = "GoOnn";
  relay->NextLevel();
  // Two components lack the operation, yet one line is expected: the miss is counted for the whole
  // target, not per component.
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "GoOnn"), 1) << "a name nobody declares is logged";
  relay->nextLevelTargetObject.reset();
  // The name is made valid again so that the absent target is the one thing wrong with this call.
  relay->nextLevelFunctionName = "GoOn";
  relay->NextLevel();
  EXPECT_TRUE(capture.has(engine::LogLevel::Warning, "Goal.EndLevel.NextLevel: there is no nextLevelTargetObject; nothing is called"));
  EXPECT_EQ(first->calls, 1);
}

// A screen button of kind B on a node of its own, its Button added after it.
template <class B>
engine::Button* modeButton(engine::World& world, const char* name) {
  // The Button is added after B, so B cannot find it while being added. The tests therefore step
  // once before pressing, which lets B start and connect to it.
  engine::Node* node = world.createNode(name);
  node->addComponent<B>();
  return node->addComponent<engine::Button>();
}

TEST_F(UtilitiesTest, TheRestartButtonRestartsGameModeTwoAtLevelOneWithNoGold) {
  auto* mode = world->createNode("MainCamera")->addComponent<Game2>();
  mode->level = 4;
  mode->gold = 35;
  engine::Button* restart = modeButton<Tesk::RestartButton>(*world, "Restart");
  step(1);
  ASSERT_TRUE(restart->Press());
  // No step follows the press, so these are the values the restart itself wrote, with the reload
  // still waiting as the "LoadGame2" invoke.
  EXPECT_EQ(mode->gold, 0);
  EXPECT_EQ(mode->level, 0) << "the reload that follows raises it to 1";
  EXPECT_TRUE(mode->isInvoking("LoadGame2"));
}

TEST_F(UtilitiesTest, ThePauseButtonTogglesTheTimeScale) {
  world->createNode("MainCamera")->addComponent<Game2>();
  engine::Button* pause = modeButton<Tesk::PauseButton>(*world, "Pause");
  step(1);
  // The scale begins at 1, so the first press stops time, the second starts it again and the third
  // stops it. No step is taken between presses, so the toggle does not depend on a running clock.
  const float scales[] = {0, 1, 0};
  for (float scale : scales) {
    pause->Press();
    EXPECT_FLOAT_EQ(world->time().timeScale, scale);
  }
}

TEST_F(UtilitiesTest, ButtonsWithoutAGameModeOrAButtonSaySo) {
  engine::Button* restart = modeButton<Tesk::RestartButton>(*world, "Restart");
  engine::Button* pause = modeButton<Tesk::PauseButton>(*world, "Pause");
  world->createNode("Bare")->addComponent<Tesk::PauseButton>();
  engine::LogCapture capture;
  // The missing Button is reported at the start; a missing Game2 only when a button is pressed, so
  // those two lines are looked for after the presses.
  step(1);
  EXPECT_TRUE(capture.has(engine::LogLevel::Error, "Bare.PauseButton needs a Button on its node to be tapped"));
  restart->Press();
  pause->Press();
  EXPECT_TRUE(capture.has(engine::LogLevel::Error, "Restart.RestartButton: there is no Game2 to RestartGame; the tap does nothing"));
  EXPECT_TRUE(capture.has(engine::LogLevel::Error, "Pause.PauseButton: there is no Game2 to Pause; the tap does nothing"));
  // A pause tap with no game mode must leave the clock alone.
  EXPECT_FLOAT_EQ(world->time().timeScale, 1);
}

}  // namespace
