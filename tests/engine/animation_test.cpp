// Keyframe clips: wrap modes, tracks, speed, triggers, automatic play, real time, errors, scene
// files with clip assets, and kinematic bodies that follow an animation.
#include "engine/animation/animation.h"
#include "engine/animation/register_animation.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/register_physics.h"
#include "engine/physics/rigidbody.h"
#include "tests/engine/engine_test_support.h"

namespace engine::testing {
namespace {

// A clip with two position keys, from the origin to `distance` along x. With the defaults it moves
// 2.5 m in each 0.25 s step, the figure behind most positions expected below.
std::shared_ptr<AnimationClip> slide(std::string name, WrapMode mode, float seconds = 1, float distance = 10) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::move(name);
  clip->wrapMode = mode;
  clip->position = {{0, {0, 0, 0}}, {seconds, {distance, 0, 0}}};
  return clip;
}

class AnimationTest : public EngineTest {
 protected:
  AnimationTest() { registerAnimationComponents(); }

  // The fields are set inside attach's callback, so they are in place by the time the component is
  // enabled, which automatic play depends on. The node's name, "Mover", is part of the error
  // messages the tests expect.
  Animation* animated(std::vector<std::shared_ptr<AnimationClip>> clips, bool playAutomatically = false) {
    return attach<Animation>(world.createNode("Mover"), [&](Animation& a) {
      a.clips = std::move(clips);
      a.playAutomatically = playAutomatically;
    });
  }
  static float x(const Animation* animation) { return animation->transform().localPosition.x; }
};

TEST_F(AnimationTest, WrapModesMapTimeOntoTheClip) {
  struct Case {
    WrapMode mode;
    int frames;  // of 0.25 s, on a clip sliding 10 m in 1 s
    float x;
    bool playing;
  };
  // Five frames are 1.25 s. Loop wraps that to 0.25 s, giving 2.5, while PingPong runs back to
  // 0.75 s, giving 7.5. At nine frames, 2.25 s, both are 0.25 s into a forward run. Once stops
  // playing on the frame that reaches the end and stays at 10.
  const Case cases[] = {
      {WrapMode::Once, 2, 5, true},       {WrapMode::Once, 4, 10, false},     {WrapMode::Once, 6, 10, false},
      {WrapMode::Loop, 3, 7.5f, true},    {WrapMode::Loop, 5, 2.5f, true},    {WrapMode::Loop, 9, 2.5f, true},
      {WrapMode::PingPong, 3, 7.5f, true}, {WrapMode::PingPong, 5, 7.5f, true}, {WrapMode::PingPong, 7, 2.5f, true},
      {WrapMode::PingPong, 9, 2.5f, true},
  };
  for (const Case& c : cases) {
    Animation* animation = animated({slide("Slide", c.mode)});
    ASSERT_TRUE(animation->Play("Slide"));
    step(c.frames);
    EXPECT_NEAR(x(animation), c.x, 1e-4f) << static_cast<int>(c.mode) << " after " << c.frames;
    EXPECT_EQ(animation->isPlaying("Slide"), c.playing) << static_cast<int>(c.mode) << " after " << c.frames;
  }
}

TEST_F(AnimationTest, PlayPosesTheNodeAtTheClipsStartAtOnce) {
  Animation* animation = animated({slide("Slide", WrapMode::Once)});
  animation->transform().localPosition = {4, 4, 4};
  animation->Play("Slide");
  // No step has run: Play itself applies the first key, so the old position does not show for a
  // frame.
  EXPECT_EQ(animation->transform().localPosition, glm::vec3(0, 0, 0));
}

TEST_F(AnimationTest, RotationAndScaleTracksDriveTheirProperties) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "Spin";
  clip->wrapMode = WrapMode::Loop;
  // The keys are interpolated as angles. As quaternions, 0 and 360 degrees are the same rotation,
  // and the node would not turn at all.
  clip->rotation = {{0, {0, 0, 0}}, {1, {0, 360, 0}}};  // a full turn, not none
  clip->scale = {{0.5f, {1, 1, 1}}, {1, {3, 1, 1}}};     // holds until its first key
  Animation* animation = animated({clip});
  animation->transform().localPosition = {7, 0, 0};
  animation->Play("Spin");
  step(1);
  EXPECT_NEAR(animation->transform().localEulerAngles().y, 90, 1e-3f);
  EXPECT_FLOAT_EQ(animation->transform().localScale.x, 1);
  // Now at 0.75 s: three quarters of the turn is 270 degrees, and the scale is halfway between its
  // keys at 0.5 s and 1 s, so 2.
  step(2);
  EXPECT_NEAR(animation->transform().localEulerAngles().y, 270, 1e-3f);
  EXPECT_FLOAT_EQ(animation->transform().localScale.x, 2);
  // A track without keys leaves its property alone, so the position set before Play remains.
  EXPECT_EQ(animation->transform().localPosition, glm::vec3(7, 0, 0));  // no position track
}

TEST_F(AnimationTest, SpeedScalesPlayback) {
  struct Case {
    float speed;
    float xAfterOneFrame;
  };
  // Speed 0 holds the clip at its start, and so does a negative speed: after one frame at -1, x is
  // still 0.
  for (Case c : {Case{1, 2.5f}, Case{2, 5}, Case{0.5f, 1.25f}, Case{0, 0}, Case{-1, 0}}) {
    Animation* animation = animated({slide("Slide", WrapMode::Once)});
    animation->speed = c.speed;
    animation->Play("Slide");
    step(1);
    EXPECT_NEAR(x(animation), c.xAfterOneFrame, 1e-4f) << "speed " << c.speed;
  }
}

TEST_F(AnimationTest, TriggersPlayTheirClips) {
  Animation* animation = animated({slide("Idle", WrapMode::Loop, 1, 1), slide("Shake", WrapMode::Once, 0.5f, 2)});
  animation->triggers = {{"Crash", "Shake"}};
  animation->Play("Idle");
  step(1);
  animation->SetTrigger("Crash");
  EXPECT_TRUE(animation->isPlaying("Shake"));
  EXPECT_FALSE(animation->isPlaying("Idle"));
  step(1);
  // Shake covers 2 m in 0.5 s, so one step brings it to 1. Its time starts from 0 at the trigger
  // and does not carry on from Idle's.
  EXPECT_NEAR(x(animation), 1, 1e-4f);
  LogCapture capture;
  // An unknown trigger only logs an error; the clip already playing goes on.
  animation->SetTrigger("Explode");
  EXPECT_TRUE(capture.has(LogLevel::Error, "Mover.Animation.SetTrigger: no trigger named \"Explode\""));
  EXPECT_TRUE(animation->isPlaying("Shake"));
}

TEST_F(AnimationTest, PlayAutomaticallyStartsTheDefaultClipOnEnable) {
  struct Case {
    std::string defaultClip;
    std::string expected;
  };
  // With no default clip named, the first in the list plays.
  for (const Case& c : {Case{"", "A"}, Case{"B", "B"}}) {
    Animation* animation = attach<Animation>(world.createNode("Auto"), [&](Animation& a) {
      a.clips = {slide("A", WrapMode::Loop), slide("B", WrapMode::Loop)};
      a.defaultClip = c.defaultClip;
    });
    EXPECT_TRUE(animation->isPlaying(c.expected)) << c.defaultClip;
    // Stopped before the node is switched off, so the clip found playing afterwards must have been
    // started by the enabling and not left over.
    animation->Stop();
    animation->node().setActive(false);
    animation->node().setActive(true);
    EXPECT_TRUE(animation->isPlaying(c.expected)) << c.defaultClip;
  }
  Animation* manual = animated({slide("A", WrapMode::Loop)}, false);
  EXPECT_FALSE(manual->isPlaying());
}

TEST_F(AnimationTest, StopHoldsThePose) {
  Animation* animation = animated({slide("Slide", WrapMode::Loop)});
  animation->Play("Slide");
  step(1);
  animation->Stop();
  step(2);
  EXPECT_FALSE(animation->isPlaying());
  EXPECT_NEAR(x(animation), 2.5f, 1e-4f);
  // Stop sets the elapsed time back to 0 but does not pose the node again, so the position stays
  // at 2.5.
  EXPECT_EQ(animation->elapsed(), 0);
}

TEST_F(AnimationTest, ScaledTimeOrRealTime) {
  world.time().timeScale = 0;
  Animation* scaled = animated({slide("Slide", WrapMode::Once)});
  Animation* real = animated({slide("Slide", WrapMode::Once)});
  real->unscaledTime = true;
  scaled->Play("Slide");
  real->Play("Slide");
  // Two steps are 0.5 s of real time but no scaled time, so only the clip on real time moves, half
  // of its 10 m.
  step(2);
  EXPECT_EQ(x(scaled), 0);
  EXPECT_NEAR(x(real), 5, 1e-4f);
}

TEST_F(AnimationTest, BadPlayRequestsAreReportedAndChangeNothing) {
  auto shuffled = slide("Shuffled", WrapMode::Once);
  // The keys go from time 1 back to 0. Play refuses such a clip as a whole, even though its
  // position keys are in order.
  shuffled->scale = {{1, {1, 1, 1}}, {0, {2, 2, 2}}};
  Animation* animation = animated({slide("Slide", WrapMode::Loop), shuffled});
  animation->Play("Slide");
  step(1);
  LogCapture capture;
  EXPECT_FALSE(animation->Play("Missing"));
  EXPECT_FALSE(animation->Play("Shuffled"));
  EXPECT_TRUE(capture.has(LogLevel::Error, "Mover.Animation.Play: no clip named \"Missing\""));
  EXPECT_TRUE(capture.has(LogLevel::Error, "the scale keys of clip \"Shuffled\" are not in time order"));
  // A refused Play leaves the current clip running and the pose where the one step put it.
  EXPECT_TRUE(animation->isPlaying("Slide"));
  EXPECT_NEAR(x(animation), 2.5f, 1e-4f);
  // This node is named "Mover" as well, so the message expected next has the same prefix.
  Animation* empty = animated({});
  EXPECT_FALSE(empty->Play());
  EXPECT_TRUE(capture.has(LogLevel::Error, "Mover.Animation.Play: there are no clips to play"));
}

TEST_F(AnimationTest, ClipsLoadFromSceneFilesAndAssetsAndTriggersWorkByMessage) {
  // One clip comes from a file of its own and the other is written inside the scene, so both forms
  // are loaded into the same list.
  writeAsset("animations/cross.json", R"({"name": "Cross", "wrapMode": "PingPong",
    "position": [{"time": 0, "value": [0, 0, -20]}, {"time": 2, "value": [0, 0, 20]}]})");
  writeAsset("scenes/Track.json", R"({"nodes": [{"name": "Train", "components": [{"class": "Animation",
    "clips": [{"asset": "animations/cross.json"},
              {"name": "Jump", "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 4, 0]}]}],
    "defaultClip": "Cross", "playAutomatically": true, "speed": 2, "unscaledTime": false,
    "triggers": [{"name": "Hop", "clip": "Jump"}]}]}]})");
  ASSERT_TRUE(world.loadSceneNow("Track"));
  Node* train = world.find("Train");
  auto* animation = train->getComponent<Animation>();
  ASSERT_TRUE(animation);
  EXPECT_TRUE(animation->isPlaying("Cross"));
  step(1);  // 0.5 s of the clip at speed 2
  // 0.5 s is a quarter of the 2 s clip, and a quarter of the way from -20 to 20 is -10.
  EXPECT_NEAR(train->transform().localPosition.z, -10, 1e-4f);
  // Messages reach the component's methods by name, with the argument wrapped in a Value.
  train->sendMessage("SetTrigger", Value{std::string("Hop")});
  EXPECT_TRUE(animation->isPlaying("Jump"));
  train->sendMessage("Play", Value{std::string("Cross")});
  EXPECT_TRUE(animation->isPlaying("Cross"));
}

TEST_F(AnimationTest, AKinematicBodyFollowsItsAnimationAndPushesWhatIsInTheWay) {
  registerPhysicsComponents();
  // Equal to the frame time passed to step() below, so physics and animation advance at the same
  // rate.
  world.time().fixedDeltaTime = 0.02f;
  PhysicsSystem physics(world);
  Node* crusher = world.createNode("Crusher");
  crusher->addComponent<BoxCollider>();
  crusher->addComponent<Rigidbody>()->isKinematic = true;
  auto* animation = crusher->addComponent<Animation>();
  animation->clips = {slide("Sweep", WrapMode::Once, 1, 4)};
  Node* crate = world.createNode("Crate");
  crate->transform().localPosition = {2, 0, 0};
  crate->addComponent<BoxCollider>();
  // Without gravity the crate stays at the crusher's height, in the path of the sweep from x = 0
  // to 4.
  crate->addComponent<Rigidbody>()->useGravity = false;
  animation->Play("Sweep");
  // 60 frames of 0.02 s are 1.2 s, longer than the 1 s clip, so the crusher has come to rest at 4.
  step(60, 0.02f);
  EXPECT_FLOAT_EQ(crusher->transform().position().x, 4);
  // The crate started at 2, so being beyond 4.9 means it was pushed ahead of the crusher and not
  // passed through.
  EXPECT_GT(crate->transform().position().x, 4.9f);
}

}  // namespace
}  // namespace engine::testing
