// Animator state machines: the default state, triggers from a state and from any state, dropped
// triggers, transitions at a state's end, playback speed, parts posed by path, layer-0 queries,
// designer mistakes, and a character's states loaded from a scene file with clip assets.
#include <cmath>
#include <limits>

#include "engine/animation/animator.h"
#include "engine/animation/register_animation.h"
#include "tests/engine/engine_test_support.h"

namespace engine::testing {
namespace {

// A clip lifting its node from y = 0 to y = `height` in `seconds`.
std::shared_ptr<AnimationClip> lift(float seconds, float height, WrapMode mode = WrapMode::Once) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "Lift";
  clip->wrapMode = mode;
  // Two keys are enough because the tests count on a steady rise between them: lift(0.5f, 4) read
  // at 0.25 s gives y = 2.
  clip->position = {{0, {0, 0, 0}}, {seconds, {0, height, 0}}};
  return clip;
}

// The 1 is the playback speed, which the speed test overrides. The path is looked up from the
// animator's own node, so "Body" means its child of that name, and an empty path poses the
// animator's node itself.
AnimatorState state(std::string name, std::shared_ptr<AnimationClip> clip, std::string path = "Body") {
  return {std::move(name), 1, {{std::move(path), std::move(clip)}}};
}

// Idle (loops, 1 s), Walk (loops, 0.5 s), Hop (once, 0.5 s, back to Idle when done), like a
// small character: Walk is reached from Idle only, Idle from Walk only, Jump from any state.
class AnimatorTest : public EngineTest {
 protected:
  AnimatorTest() {
    registerAnimationComponents();
    // Body has to be a child of Hero, since the motions built by state() find it by that path
    // below the animator.
    character = world.createNode("Hero");
    body = world.createNode("Body", character);
  }

  // The change runs last, on top of the standard setup, so a test can adjust an existing entry
  // (states[1] is Walk) or append mistakes to a set that otherwise works.
  Animator* animator(const std::function<void(Animator&)>& change = {}) {
    return attach<Animator>(character, [&](Animator& a) {
      a.states = {state("Idle", lift(1, 1, WrapMode::Loop)), state("Walk", lift(0.5f, 2, WrapMode::Loop)),
                  state("Hop", lift(0.5f, 4))};
      // Each entry reads from, trigger, to. An empty from matches any state, and an empty trigger
      // means the transition is taken when the from state has played through, as Hop does on its
      // way back to Idle.
      a.transitions = {{"Idle", "Walk", "Walk"}, {"Walk", "Idle", "Idle"}, {"", "Jump", "Hop"}, {"Hop", "", "Idle"}};
      if (change) change(a);
    });
  }
  float height() const { return body->transform().localPosition.y; }

  Node* character = nullptr;
  Node* body = nullptr;
};

TEST_F(AnimatorTest, EnablingEntersTheDefaultStateAndPosesItAtOnce) {
  // No clip reaches 9, so reading 0 below without a single step proves that Idle's first key was
  // written as the animator was enabled.
  body->transform().localPosition = {0, 9, 0};
  Animator* a = animator();
  AnimatorStateInfo info = a->currentStateInfo(0);
  EXPECT_TRUE(info.isName("Idle"));
  EXPECT_FALSE(info.isName("Walk"));
  EXPECT_EQ(info.shortNameHash, Animator::stringToHash("Idle"));
  EXPECT_NE(Animator::stringToHash("Idle"), Animator::stringToHash("Walk"));
  EXPECT_FLOAT_EQ(height(), 0);

  // The default is the second state in the list, so a choice by position instead of by name would
  // show up as Rest.
  Animator* second = attach<Animator>(world.createNode("Other"), [](Animator& other) {
    other.states = {state("Rest", lift(1, 1), ""), state("Run", lift(1, 1), "")};
    other.defaultState = "Run";
  });
  EXPECT_TRUE(second->currentStateInfo(0).isName("Run"));
  // Moving to Rest first is what gives the check its meaning: if the animator were still in Run,
  // keeping the old state and starting over would look the same.
  second->Play("Rest");
  second->node().setActive(false);
  second->node().setActive(true);
  EXPECT_TRUE(second->currentStateInfo(0).isName("Run")) << "enabling again starts over at the default state";
}

TEST_F(AnimatorTest, TriggersFollowTheTransitionsOfTheCurrentState) {
  struct Case {
    std::vector<std::string> triggers;
    std::string state;
  };
  const Case cases[] = {
      {{"Walk"}, "Walk"},
      {{"Walk", "Idle"}, "Idle"},
      {{"Idle"}, "Idle"},                  // Idle has no transition on Idle: dropped
      {{"Idle", "Walk"}, "Walk"},          // ... and not kept for when Walk could take it
      {{"Walk", "Walk"}, "Walk"},
      {{"Jump"}, "Hop"},                   // from any state
      {{"Walk", "Jump"}, "Hop"},
      {{"Jump", "Walk"}, "Hop"},           // Hop leaves only when played through
  };
  // Every case gets an animator of its own, destroyed and followed by a frame, so that no state or
  // trigger carries over into the next one.
  for (const Case& c : cases) {
    Animator* a = animator();
    for (const std::string& trigger : c.triggers) a->SetTrigger(trigger);
    EXPECT_TRUE(a->currentStateInfo(0).isName(c.state)) << c.triggers.size() << " triggers ending " << c.triggers.back();
    // One frame is 0.25 s, half of Hop's 0.5 s, so the cases that end in Hop are still there
    // afterwards. A longer step would take the transition back to Idle and fail them.
    step(1);
    EXPECT_TRUE(a->currentStateInfo(0).isName(c.state)) << "a dropped trigger acted a frame later";
    world.destroy(a);
    step(1);
  }
}

TEST_F(AnimatorTest, AStateLeavesWhenItHasPlayedThroughAndAnyStateTransitionsRestart) {
  Animator* a = animator();
  a->SetTrigger("Jump");
  step(1);  // 0.25 s of 0.5 s
  EXPECT_NEAR(height(), 2, 1e-4f);
  EXPECT_NEAR(a->currentStateInfo(0).normalizedTime, 0.5f, 1e-5f);
  // The any-state transition also applies when Hop is already the current state. It enters Hop
  // again at time 0, so the height drops from 2 to 0 at once, before any step.
  a->SetTrigger("Jump");  // a new hop starts from the ground
  EXPECT_FLOAT_EQ(height(), 0);
  // Counted from the restart, this frame brings Hop to 0.25 s and the next to 0.5 s, its end. Had
  // the second trigger been ignored, Hop would be over one frame earlier.
  step(1);
  EXPECT_TRUE(a->currentStateInfo(0).isName("Hop"));
  step(1);  // played through: Idle, posed from its start
  EXPECT_TRUE(a->currentStateInfo(0).isName("Idle"));
  EXPECT_FLOAT_EQ(height(), 0);
  // Idle rises 1 m in 1 s, so one frame after its start Body stands at 0.25.
  step(1);
  EXPECT_NEAR(height(), 0.25f, 1e-4f);
  // Eight frames are 2 s, exactly two rounds of the 1 s loop, so the height returns to the 0.25 it
  // had before.
  step(8);  // a looping state without a transition at its end plays on
  EXPECT_TRUE(a->currentStateInfo(0).isName("Idle"));
  EXPECT_NEAR(height(), 0.25f, 1e-4f);
}

TEST_F(AnimatorTest, PlaybackSpeedScalesEveryStateAndZeroHolds) {
  struct Case {
    float animatorSpeed;
    float stateSpeed;
    float height;  // after one 0.25 s frame of Walk (2 m in 0.5 s)
  };
  const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
  // The expected height is the product of both speeds, because Walk climbs 4 m/s: at 1.5 x 1 the
  // frame covers 0.375 s and reaches 1.5 m. The products stay below 2, where the 0.5 s loop would
  // wrap to 0 and look like a standstill. Negative, NaN and infinite speeds hold the state at its
  // start.
  const Case cases[] = {{1, 1, 1}, {1.5f, 1, 1.5f}, {0.5f, 1, 0.5f}, {2, 0.5f, 1}, {0, 1, 0},
                        {-1, 1, 0}, {1, -3, 0}, {nan, 1, 0}, {1, nan, 0}, {inf, 1, 0}};
  for (const Case& c : cases) {
    Animator* a = animator([&](Animator& change) {
      change.speed = c.animatorSpeed;
      change.states[1].speed = c.stateSpeed;
    });
    a->SetTrigger("Walk");
    step(1);
    EXPECT_NEAR(height(), c.height, 1e-4f) << c.animatorSpeed << " x " << c.stateSpeed;
    // The height column doubles as the expected rate, since 1 m is climbed per frame at rate 1.
    // Unusable speeds are therefore reported as 0, not as the value that was set.
    EXPECT_FLOAT_EQ(a->currentStateInfo(0).speed, c.height) << "the rate that played (1 m a frame at rate 1)";
    world.destroy(a);
    step(1);
  }
}

TEST_F(AnimatorTest, RealTimeAnimatorsPlayWhileTheGameIsPaused) {
  Animator* a = animator([](Animator& change) { change.unscaledTime = true; });
  // The second animator keeps the default clock, so the test also shows that the time scale of 0
  // really stops ordinary playback.
  Animator* scaled = attach<Animator>(world.createNode("Scaled"), [](Animator& s) { s.states = {state("Lift", lift(1, 1), "")}; });
  world.time().timeScale = 0;
  a->SetTrigger("Walk");
  step(1);
  EXPECT_NEAR(height(), 1, 1e-4f);
  EXPECT_FLOAT_EQ(scaled->transform().localPosition.y, 0);
}

TEST_F(AnimatorTest, EachMotionPosesItsOwnPartAndClipLengthsAreReported) {
  Node* leg = world.createNode("Leg", body);
  auto swing = std::make_shared<AnimationClip>();
  swing->name = "Swing";
  swing->wrapMode = WrapMode::Loop;
  swing->rotation = {{0, {0, 0, 0}}, {2, {40, 0, 0}}};
  Animator* a = animator([&](Animator& change) {
    // The 2 s swing is appended after Body's 0.5 s clip. That order separates the two queries
    // below: currentClipLength takes the first motion, while the state's length takes the longest.
    change.states[1].motions.push_back({"Body/Leg", swing});
  });
  EXPECT_FLOAT_EQ(a->currentClipLength(0), 1);
  a->SetTrigger("Walk");
  EXPECT_FLOAT_EQ(a->currentClipLength(0), 0.5f) << "the first clip of the state";
  EXPECT_FLOAT_EQ(a->currentStateInfo(0).length, 2) << "the state lasts as long as its longest clip";
  // After 0.5 s the swing is a quarter through its 2 s, so 40 degrees gives 10, while Body's clip
  // has wrapped to 0. Each motion repeats by its own clip's length and not by the state's.
  step(2);
  EXPECT_NEAR(leg->transform().localEulerAngles().x, 10, 1e-3f);
  EXPECT_NEAR(height(), 0, 1e-4f) << "the body's 0.5 s loop came round";
}

TEST_F(AnimatorTest, DesignerMistakesAreLoggedAndLeaveTheRestWorking) {
  auto shuffled = lift(1, 1);
  // After the swap the keys lie at 1 s and then 0 s, which is the disorder the animator has to
  // report.
  std::swap(shuffled->position[0], shuffled->position[1]);
  LogCapture capture;
  // Three faulty states and three faulty transitions are added to the working setup, one error
  // line for each, all logged without a frame having run.
  Animator* a = animator([&](Animator& change) {
    change.states.push_back(state("Wave", lift(1, 1), "Arm"));
    change.states.push_back(state("Shuffle", shuffled));
    change.states.push_back({"Empty", 1, {{"Body", nullptr}}});
    change.transitions.push_back({"Idle", "Fly", "Flying"});
    change.transitions.push_back({"Sleeping", "", "Idle"});
    change.transitions.push_back({"", "", "Walk"});
  });
  EXPECT_EQ(capture.count(LogLevel::Error), 6);
  EXPECT_TRUE(capture.has(LogLevel::Error, "the transition to \"Walk\" has neither a state to leave nor a trigger"));
  EXPECT_TRUE(capture.has(LogLevel::Error, "Hero.Animator: state \"Wave\" poses \"Arm\", which is not below the animator"));
  EXPECT_TRUE(capture.has(LogLevel::Error, "the position keys of clip \"Lift\" are not in time order"));
  EXPECT_TRUE(capture.has(LogLevel::Error, "state \"Empty\" has a motion without a clip"));
  EXPECT_TRUE(capture.has(LogLevel::Error, "names the state \"Flying\", which does not exist"));
  EXPECT_TRUE(capture.has(LogLevel::Error, "names the state \"Sleeping\", which does not exist"));
  // Clearing here keeps the setup errors from satisfying the checks on the calls that follow.
  capture.clear();

  // "Fly" does appear in a transition, but that one leads to the missing state "Flying" and was
  // left out, so the trigger counts as unknown just like "Dance".
  a->SetTrigger("Fly");
  a->SetTrigger("Dance");
  EXPECT_FALSE(a->Play("Swim"));
  // Layers other than 0 yield an empty name or a length of 0 along with the error, so a caller
  // gets a usable value back.
  EXPECT_EQ(a->currentStateInfo(1).name, "");
  EXPECT_FLOAT_EQ(a->currentClipLength(2), 0);
  EXPECT_TRUE(capture.has(LogLevel::Error, "Hero.Animator.SetTrigger: no transition uses the trigger \"Fly\""));
  EXPECT_TRUE(capture.has(LogLevel::Error, "no transition uses the trigger \"Dance\""));
  EXPECT_TRUE(capture.has(LogLevel::Error, "Hero.Animator.Play: no state named \"Swim\""));
  EXPECT_TRUE(capture.has(LogLevel::Error, "Hero.Animator.currentStateInfo: there is no layer 1"));
  EXPECT_TRUE(capture.has(LogLevel::Error, "Hero.Animator.currentClipLength: there is no layer 2"));
  EXPECT_TRUE(a->currentStateInfo(0).isName("Idle"));

  // Play still succeeds, because the state exists even though its clip was rejected. The 7 set by
  // hand survives the frame, which shows that nothing poses Body.
  EXPECT_TRUE(a->Play("Shuffle"));  // a state whose clips were all skipped stands still
  body->transform().localPosition = {0, 7, 0};
  step(1);
  EXPECT_FLOAT_EQ(height(), 7);
  EXPECT_FLOAT_EQ(a->currentClipLength(0), 0);

  Animator* empty = attach<Animator>(world.createNode("Blank"), [](Animator&) {});
  // Two frames but one line: an animator without states reports it once and not on every frame.
  step(2);
  EXPECT_EQ(capture.count(LogLevel::Error, "Blank.Animator: there are no states to play"), 1);
  EXPECT_EQ(empty->currentStateInfo(0).name, "");
}

TEST_F(AnimatorTest, AnAnimatorFilledInByCodeAfterItWasAddedPlaysAsWell) {
  auto* a = character->addComponent<Animator>();  // enabled at once, still empty
  a->states = {state("Idle", lift(1, 1, WrapMode::Loop)), state("Hop", lift(0.5f, 4))};
  a->transitions = {{"", "Jump", "Hop"}};
  LogCapture capture;
  // No frame lies between filling the lists and this call, so SetTrigger itself has to take in the
  // new states and transitions.
  a->SetTrigger("Jump");
  EXPECT_TRUE(a->currentStateInfo(0).isName("Hop")) << "the trigger sees the transitions added";
  a->transitions.push_back({"Hop", "", "Idle"});
  // Two frames play Hop's 0.5 s to the end, where the transition added while it was running leads
  // back to Idle.
  step(2);
  EXPECT_TRUE(a->currentStateInfo(0).isName("Idle")) << "and the one added later still";

  auto* late = world.createNode("Late")->addComponent<Animator>();
  late->states = {state("Idle", lift(1, 1, WrapMode::Loop), "")};
  // The first frame enters Idle at time 0 without advancing it, hence y = 0. The second one plays
  // 0.25 s.
  step(1);
  EXPECT_TRUE(late->currentStateInfo(0).isName("Idle")) << "the default state is entered at the next frame";
  EXPECT_FLOAT_EQ(late->transform().localPosition.y, 0);
  step(1);
  EXPECT_NEAR(late->transform().localPosition.y, 0.25f, 1e-4f);
  // Enabling an empty animator logs nothing as long as its states arrive before the next frame.
  // The streamed front() is evaluated on failure alone, when there is at least one line to show.
  EXPECT_TRUE(capture.lines().empty()) << capture.lines().front().text;
}

TEST_F(AnimatorTest, StatesLoadFromSceneFilesAndTriggersWorkByMessage) {
  writeAsset("animations/hop.json", R"({"name": "Hop",
    "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 1, 0]}]})");
  // The clip of Idle is written inline and that of Hop refers to an asset file. A transition
  // without "from" leaves any state, and one without "trigger" waits for the state's end, matching
  // the empty strings used in code.
  writeAsset("scenes/Yard.json", R"({"nodes": [{"name": "Rabbit", "children": [{"name": "Body"}],
    "components": [{"class": "Animator", "defaultState": "Idle", "speed": 2,
      "states": [{"name": "Idle", "motions": [{"path": "Body", "clip": {"name": "Still", "wrapMode": "Loop",
                   "scale": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [1, 1.2, 1]}]}}]},
                 {"name": "Hop", "speed": 0.5, "motions": [{"path": "Body", "clip": {"asset": "animations/hop.json"}}]}],
      "transitions": [{"trigger": "Jump", "to": "Hop"}, {"from": "Hop", "to": "Idle"}]}]}]})");
  ASSERT_TRUE(world.loadSceneNow("Yard"));
  Node* rabbit = world.find("Rabbit");
  auto* a = rabbit->getComponent<Animator>();
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->currentStateInfo(0).isName("Idle"));
  rabbit->sendMessage("SetTrigger", Value{std::string("Jump")});
  EXPECT_TRUE(a->currentStateInfo(0).isName("Hop"));
  // At rate 1 the frame covers half of the 0.5 s hop, so y is half of 1. The next frame reaches
  // the end and returns to Idle.
  step(1);  // speed 2 x 0.5: 0.25 s of the hop
  EXPECT_NEAR(rabbit->findChild("Body")->transform().localPosition.y, 0.5f, 1e-4f);
  step(1);
  EXPECT_TRUE(a->currentStateInfo(0).isName("Idle"));
}

}  // namespace
}  // namespace engine::testing
