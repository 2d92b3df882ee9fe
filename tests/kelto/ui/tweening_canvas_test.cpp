// The animated panel: the content fade and input timing of Open and Close, the inner animations,
// real time under a time scale of 0, the bound events, the button sound and the start state.
#include "kelto/ui/tweening_canvas.h"

#include <string>
#include <vector>

#include "engine/log.h"
#include "kelto/audio/audio_player.h"
#include "ui_world.h"

namespace {

using KeltoKit::UI::TweeningCanvas;
using AnimationType = TweeningCanvas::AnimationType;
using ui_test::shown;
using ui_test::takesInput;

// Opens and closes single panels and checks the two animations that run side by side: the content
// fade, which decides input and the callback, and the optional animation of the inner group with
// its own type, delay, duration and ease. Opening fades the content at once; closing waits for
// closeDelay plus closeDuration and then fades it out in 0.25 s. Time moves in frames of 1/64 s,
// so step counts can stop one frame before or exactly on an event. Panels need one step after
// creation to take their start state.
class TweeningCanvasTest : public ui_test::UiWorld {
 protected:
  void SetUp() override {
    startWorld();
  }
  // Counts calls of a panel callback.
  std::function<void()> counter(int& calls) {
    // Holds the counter by reference, so the counter must live as long as the panel may still call
    // back.
    return [&calls] { ++calls; };
  }
};

TEST_F(TweeningCanvasTest, OpenFadesTheContentInAndAnswersAfterAQuarterSecond) {
  TweeningCanvas& panel = makePanel("Page");
  step();
  ASSERT_FALSE(shown(panel)) << "a panel that is not the default starts hidden";

  int opened = 0;
  panel.Open(counter(opened));
  EXPECT_TRUE(shown(panel));
  EXPECT_FLOAT_EQ(panel.contentGroup->alpha, 0);
  advance(0.125f);
  // Out-quad at half time is 1 - (1 - 0.5) squared, which is 0.75; a linear fade would give 0.5.
  EXPECT_NEAR(panel.contentGroup->alpha, 0.75f, 1e-4) << "0.25 s with the default out-quad ease, halfway";
  EXPECT_FALSE(takesInput(panel)) << "no input while opening";
  // Eight frames made 0.125 s, and seven more make 15/64 = 0.234 s, one frame before the end.
  step(7);  // 0.234 s
  EXPECT_EQ(opened, 0);
  step();  // 0.25 s
  EXPECT_EQ(opened, 1);
  EXPECT_FLOAT_EQ(panel.contentGroup->alpha, 1);
  EXPECT_TRUE(takesInput(panel));
  // A further second shows that the callback runs once per Open and not on later frames.
  advance(1);
  EXPECT_EQ(opened, 1);
}

TEST_F(TweeningCanvasTest, CloseWithDefaultsKeepsFullContentForHalfASecondAndAnswersAfterThreeQuarters) {
  TweeningCanvas& panel = makePanel("Page");
  // Must be set before the step, because the start state is decided there.
  panel.defaultCanvas = true;
  step();
  ASSERT_TRUE(shown(panel));

  int closed = 0;
  panel.Close(counter(closed));
  // 31 frames of 1/64 s are 0.484 s, the last frame before the fade-out at 0.5 s. The wait applies
  // although no close animation was chosen.
  step(31);  // 0.484 s
  EXPECT_FLOAT_EQ(panel.contentGroup->alpha, 1);
  EXPECT_TRUE(takesInput(panel)) << "the panel takes input until the fade-out starts";
  step();  // 0.5 s: the fade-out starts
  EXPECT_FALSE(takesInput(panel));
  step(15);  // 0.734 s
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(shown(panel));
  step();  // 0.75 s
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(shown(panel));
}

TEST_F(TweeningCanvasTest, CloseAnswersAfterCloseDelayPlusDurationPlusTheFade) {
  TweeningCanvas& panel = makePanel("Page");
  // Delay 0.5, duration 0.25 and the fixed fade of 0.25 add up to 1.0 s; the checks below stop at
  // each border between them.
  panel.closeAnimationType = AnimationType::FADE;
  panel.closeDuration = 0.25f;
  panel.closeDelay = 0.5f;
  step();
  panel.Open(nullptr);
  advance(0.25f);

  int closed = 0;
  panel.Close(counter(closed));
  EXPECT_FLOAT_EQ(panel.animatingGroup->alpha, 1) << "set to the start value at once";
  advance(0.5f);
  EXPECT_FLOAT_EQ(panel.animatingGroup->alpha, 1) << "the close delay holds the animation";
  step(15);  // 0.734 s
  EXPECT_TRUE(takesInput(panel));
  step();  // 0.75 s: the animation has ended and the content fade-out starts
  EXPECT_FLOAT_EQ(panel.animatingGroup->alpha, 0);
  EXPECT_FALSE(takesInput(panel));
  // 0.75 s plus 15 frames is 0.984 s, one frame before the callback is due.
  step(15);
  EXPECT_EQ(closed, 0);
  step();  // 0.5 + 0.25 + 0.25 s
  EXPECT_EQ(closed, 1);
}

TEST_F(TweeningCanvasTest, ScaleOpenWaitsForItsDelayWhileInputFollowsTheContentFade) {
  TweeningCanvas& panel = makePanel("Dialog");
  panel.openAnimationType = AnimationType::SCALE;
  panel.openStartValue = 0;
  panel.openEndValue = 1;
  panel.openDuration = 0.5f;
  panel.openDelay = 0.2f;
  step();
  engine::Transform& inner = panel.animatingGroup->transform();

  panel.Open(nullptr);
  EXPECT_EQ(inner.localScale, glm::vec3(0)) << "at scale 0 at once";
  // Twelve frames, just short of the 0.2 s delay.
  advance(0.1875f);
  EXPECT_EQ(inner.localScale, glm::vec3(0)) << "still waiting for the delay";
  advance(0.0625f);  // 0.25 s
  // The content fade has ended at 0.25 s, so the panel takes input although the inner part has
  // hardly begun to grow.
  EXPECT_TRUE(takesInput(panel));
  advance(0.1875f);  // 0.4375 s: 0.2375 s into the linear grow
  // 0.4375 - 0.2 = 0.2375 s of the 0.5 s duration, which is 0.475 of the way from 0 to 1.
  EXPECT_NEAR(inner.localScale.x, 0.475f, 1e-3);
  EXPECT_FLOAT_EQ(inner.localScale.y, inner.localScale.x);
  EXPECT_FLOAT_EQ(inner.localScale.z, inner.localScale.x);
  // 0.6875 s is still short of the end at 0.2 + 0.5 = 0.7 s; the next frame passes it and the
  // scale must land on exactly 1.
  advance(0.25f);  // 0.6875 s
  EXPECT_LT(inner.localScale.x, 1);
  advance(0.015625f);  // 0.703 s
  EXPECT_EQ(inner.localScale, glm::vec3(1));
}

TEST_F(TweeningCanvasTest, AnchoredPositionAnimationsMoveOneCoordinate) {
  struct Case {
    AnimationType type;
    glm::vec2 atOnce;
    glm::vec2 atEnd;
  };
  // The inner rectangle rests at (37, 11), so the Y case must keep 37 and the X case must keep 11.
  for (const Case& c : {Case{AnimationType::AnchorPosY, {37, -1000}, {37, 0}},
                        Case{AnimationType::AnchorPosX, {-1000, 11}, {0, 11}}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    TweeningCanvas& panel = makePanel("Page");
    panel.openAnimationType = c.type;
    panel.openStartValue = -1000;
    panel.openEndValue = 0;
    step();
    auto* rect = panel.animatingGroup->node().getComponent<engine::RectTransform>();
    panel.Open(nullptr);
    EXPECT_EQ(rect->anchoredPosition, c.atOnce);
    advance(0.25f);
    // Picks the animated coordinate, 1 for y and 0 for x; half of the default 0.5 s duration takes
    // it from -1000 to -500.
    EXPECT_NEAR(rect->anchoredPosition[c.type == AnimationType::AnchorPosY ? 1 : 0], -500, 1e-2)
        << "linear, not snapped to whole units";
    advance(0.25f);
    EXPECT_EQ(rect->anchoredPosition, c.atEnd);
    // Each round uses a panel of its own, so nothing is carried over from the previous animation
    // type.
    world->destroy(&panel.node());
  }
}

TEST_F(TweeningCanvasTest, TypesWithoutAnimationLeaveTheInnerPartAlone) {
  for (AnimationType type : {AnimationType::NONE, AnimationType::PosX, AnimationType::PosY}) {
    SCOPED_TRACE(static_cast<int>(type));
    TweeningCanvas& panel = makePanel("Page");
    panel.openAnimationType = type;
    // A start value that would show at once if any type applied it to the scale, the alpha or the
    // position.
    panel.openStartValue = 5;
    step();
    int opened = 0;
    panel.Open(counter(opened));
    advance(0.25f);
    EXPECT_EQ(opened, 1) << "the content fade still runs";
    EXPECT_EQ(panel.animatingGroup->transform().localScale, glm::vec3(1));
    EXPECT_FLOAT_EQ(panel.animatingGroup->alpha, 1);
    EXPECT_EQ(panel.animatingGroup->node().getComponent<engine::RectTransform>()->anchoredPosition, glm::vec2(37, 11));
    world->destroy(&panel.node());
  }
}

TEST_F(TweeningCanvasTest, AnchoredAnimationWithoutARectangleStartsNothing) {
  TweeningCanvas& panel = makePanel("Page");
  engine::Node* bare = world->createNode("Bare", &panel.node());
  // This group's node has no RectTransform, so there is no anchored position to move.
  panel.animatingGroup = bare->addComponent<engine::CanvasGroup>();
  panel.openAnimationType = AnimationType::AnchorPosY;
  step();
  int opened = 0;
  panel.Open(counter(opened));
  advance(0.25f);
  EXPECT_EQ(opened, 1);
  // The panel must not add a rectangle on its own; the content fade and its callback run as usual.
  EXPECT_EQ(bare->getComponent<engine::RectTransform>(), nullptr);
}

TEST_F(TweeningCanvasTest, PanelsAnimateOnRealTimeWhileTheGameIsPaused) {
  TweeningCanvas& panel = makePanel("Pause");
  panel.openAnimationType = AnimationType::FADE;
  panel.closeAnimationType = AnimationType::SCALE;
  step();
  world->time().timeScale = 0;

  int opened = 0, closed = 0;
  panel.Open(counter(opened));
  // Real seconds: enough for the 0.25 s content fade and for the inner fade with its default
  // duration of 0.5 s.
  advance(0.5f);
  EXPECT_EQ(opened, 1);
  EXPECT_FLOAT_EQ(panel.animatingGroup->alpha, 1);
  panel.Close(counter(closed));
  advance(0.75f);
  EXPECT_EQ(closed, 1);
  // The default close values shrink the inner part to scale 0, even with the game's time standing
  // still.
  EXPECT_EQ(panel.animatingGroup->transform().localScale, glm::vec3(0));
  EXPECT_FALSE(shown(panel));
}

TEST_F(TweeningCanvasTest, BoundEventsRunAtTheStartAndBeforeTheCallbackAtTheEnd) {
  TweeningCanvas& panel = makePanel("Page");
  std::vector<std::string> calls;
  panel.openBeganEvent.addListener(this, [&] { calls.push_back("openBegan"); });
  panel.openEndedEvent.addListener(this, [&] { calls.push_back("openEnded"); });
  panel.closeBeganEvent.addListener(this, [&] { calls.push_back("closeBegan"); });
  panel.closeEndedEvent.addListener(this, [&] { calls.push_back("closeEnded"); });
  step();

  panel.Open([&] { calls.push_back("opened"); });
  // The began event runs inside Open itself, before any frame has passed.
  EXPECT_EQ(calls, std::vector<std::string>{"openBegan"});
  advance(0.25f);
  panel.Close([&] { calls.push_back("closed"); });
  EXPECT_EQ(calls.back(), "closeBegan");
  advance(0.75f);
  // At each end the bound event comes before the callback, so work bound in the designer's data is
  // done when the caller's code goes on.
  EXPECT_EQ(calls, (std::vector<std::string>{"openBegan", "openEnded", "opened", "closeBegan", "closeEnded", "closed"}));
}

TEST_F(TweeningCanvasTest, ButtonSoundPlaysOnlyWhenAskedAndTheAudioPlayerExists) {
  TweeningCanvas& panel = makePanel("Page");
  panel.openSFX = true;
  step();
  panel.Open(nullptr);  // no audio player: nothing to play, nothing fails
  advance(0.25f);

  // The player is created only now, so the Open above ran without one.
  engine::AudioSource& sfx = makeAudioPlayer();
  panel.Close(nullptr);
  EXPECT_FALSE(sfx.isPlaying()) << "closeSFX is off";
  // Lets the close finish before the panel is opened again.
  advance(0.75f);
  panel.Open(nullptr);
  EXPECT_TRUE(sfx.isPlaying());
  EXPECT_EQ(sfx.clip, KeltoKit::Audio::AudioPlayer::instance()->buttonClip);
  EXPECT_FLOAT_EQ(sfx.pitch, 1);
}

TEST_F(TweeningCanvasTest, StartStateFollowsDefaultCanvasUnlessTheScreenOpenedItFirst) {
  TweeningCanvas& byDefault = makePanel("Default");
  byDefault.defaultCanvas = true;
  // The content node is switched off beforehand, so being shown proves that the start step turns
  // on a default panel.
  byDefault.contentGroup->node().setActive(false);
  TweeningCanvas& hidden = makePanel("Hidden");
  TweeningCanvas& openedEarly = makePanel("OpenedEarly");
  // Called before the first step: the start step must not hide a panel that is already opening,
  // although it is not the default one.
  openedEarly.Open(nullptr);  // as a dialog's own start step may do before the panel starts
  step();
  EXPECT_TRUE(shown(byDefault));
  EXPECT_FALSE(shown(hidden));
  EXPECT_TRUE(shown(openedEarly));
}

TEST_F(TweeningCanvasTest, PanelWithoutContentGroupWarnsAndStillAnswers) {
  // Created before the panel so that a warning logged during its creation or start is caught.
  engine::LogCapture capture;
  auto* panel = world->createNode("Empty")->addComponent<TweeningCanvas>();
  step();
  EXPECT_TRUE(capture.has(engine::LogLevel::Warning, "no contentGroup"));
  int closed = 0;
  panel->Close(counter(closed));
  // The usual close time holds without any content to fade, so callers waiting for the end are not
  // left hanging.
  advance(0.75f);
  EXPECT_EQ(closed, 1);
}

TEST_F(TweeningCanvasTest, DesignerDataNamesEveryField) {
  // The open animation type is given by name and the close type as a number, so both forms are
  // read; the values differ from the defaults so that an ignored field would show.
  writeAsset("templates/Panel.json", R"({"name": "Panel", "components": [{"class": "TweeningCanvas",
      "defaultCanvas": true, "key": "Win",
      "contentGroup": {"ref": "Panel/Content", "component": "CanvasGroup"},
      "animatingGroup": {"ref": "Panel/Content", "component": "CanvasGroup"},
      "openAnimationType": "AnchorPosY", "openStartValue": -900, "openEndValue": 10, "openDuration": 0.4,
      "openDelay": 0.1, "openEase": "OutBack", "openSFX": true, "openBeganEvent": {"calls": []},
      "openEndedEvent": {"calls": []}, "closeAnimationType": 2, "closeStartValue": 1, "closeEndValue": 0.5,
      "closeDuration": 0.3, "closeDelay": 0.2, "closeEase": "InQuad", "closeSFX": true,
      "closeBeganEvent": {"calls": []}, "closeEndedEvent": {"calls": []}}],
      "children": [{"name": "Content", "components": [{"class": "CanvasGroup"}]}]})");
  engine::Node* original = world->resources().loadTemplate("templates/Panel.json");
  ASSERT_NE(original, nullptr);
  // The panel under test is a copy of the loaded template, not the template itself.
  auto* panel = world->instantiate(*original)->getComponent<TweeningCanvas>();
  EXPECT_TRUE(panel->defaultCanvas);
  EXPECT_EQ(panel->key, "Win");
  // The reference "Panel/Content" must lead to the copy's own child; if it still led to the
  // template, the copy would fade a node that is not on screen.
  EXPECT_EQ(&panel->contentGroup->node(), panel->node().child(0)) << "references point into the copy";
  EXPECT_EQ(panel->openAnimationType, AnimationType::AnchorPosY);
  EXPECT_EQ(panel->openEase, engine::Ease::OutBack);
  EXPECT_FLOAT_EQ(panel->openDelay, 0.1f);
  // Given as 2 in the data, which is the number of SCALE.
  EXPECT_EQ(panel->closeAnimationType, AnimationType::SCALE);
  EXPECT_FLOAT_EQ(panel->closeEndValue, 0.5f);
  EXPECT_TRUE(panel->closeSFX);
}

}  // namespace
