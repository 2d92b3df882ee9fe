// The play model of audio sources (positions on real time × pitch, clip ends, loops, one-shots,
// pause) and what the audio system tells the output.
#include <optional>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/register_audio.h"
#include "support/audio_test_support.h"
#include "tests/engine/engine_test_support.h"

namespace engine::testing {
namespace {

using audio_test::clipOf;

// Every test gets its own world, a recording output and a running system. The output only notes
// what it is told, so the tests check both what a source says about itself and which voices the
// system started, changed or stopped.
class AudioSourceTest : public EngineTest {
 protected:
  AudioSourceTest() {
    registerAudioComponents();
    audio.emplace(world, output);
  }

  // The world owns the node, so the returned pointer is good only until that node is destroyed.
  AudioSource* speaker(std::shared_ptr<const AudioClip> clip, float pitch = 1, bool loop = false) {
    auto* source = world.createNode("speaker")->addComponent<AudioSource>();
    source->clip = std::move(clip);
    source->pitch = pitch;
    source->loop = loop;
    return source;
  }

  // Declared before the system that reports to it, so it is destroyed after that system.
  audio_test::RecordingOutput output;
  // Optional so that a test can take the system away and build a new one while sources are
  // playing.
  std::optional<AudioSystem> audio;
};

TEST_F(AudioSourceTest, PositionAdvancesByRealTimeTimesPitch) {
  world.time().timeScale = 0;  // sounds go on while the game is paused
  struct Case {
    float pitch;
    float afterOneSecond;
  };
  // Four frames of 0.25 s make one second, so pitch 2 ends at 2 s. A negative pitch cannot move
  // below the start: the position stays at 0 and the source still counts as playing.
  for (Case c : {Case{1, 1}, Case{0.5f, 0.5f}, Case{2, 2}, Case{-1, 0}}) {
    AudioSource* source = speaker(clipOf(10), c.pitch);
    source->Play();
    step(4);
    EXPECT_FLOAT_EQ(source->time(), c.afterOneSecond) << "pitch " << c.pitch;
    EXPECT_TRUE(source->isPlaying()) << "pitch " << c.pitch;
    source->Stop();
  }
}

TEST_F(AudioSourceTest, NonLoopingClipEndsAtItsEnd) {
  struct Case {
    float pitch;
    int framesToEnd;  // of 0.25 s, for a clip of 1 s
  };
  // The frame count is the clip length divided by 0.25 s times the pitch: 1 / (0.25 × 2) is 2
  // frames, 1 / (0.25 × 0.5) is 8.
  for (Case c : {Case{1, 4}, Case{2, 2}, Case{0.5f, 8}}) {
    AudioSource* source = speaker(clipOf(1), c.pitch);
    source->Play();
    // Stopping one frame short pins the end to an exact frame; a clip that ended early would fail
    // here.
    step(c.framesToEnd - 1);
    EXPECT_TRUE(source->isPlaying()) << "pitch " << c.pitch;
    step();
    EXPECT_FALSE(source->isPlaying()) << "pitch " << c.pitch;
    // After the end the position goes back to 0 instead of resting at the clip's length.
    EXPECT_EQ(source->time(), 0) << "pitch " << c.pitch;
  }
}

TEST_F(AudioSourceTest, LoopingClipWrapsAround) {
  AudioSource* source = speaker(clipOf(1), 1, true);
  source->Play();
  step(5);
  EXPECT_TRUE(source->isPlaying());
  // Five frames are 1.25 s, which leaves 0.25 s after one full pass of the 1 s clip.
  EXPECT_FLOAT_EQ(source->time(), 0.25f);
}

TEST_F(AudioSourceTest, OneShotsPlayUntilTheirOwnEnds) {
  // The source has no clip of its own, so whatever isPlaying reports here comes from the one-shots
  // alone.
  AudioSource* source = speaker(nullptr);
  source->PlayOneShot(clipOf(0.5f));
  source->PlayOneShot(clipOf(1));
  EXPECT_TRUE(source->isPlaying());
  step(2);
  EXPECT_TRUE(source->isPlaying()) << "the longer one-shot still plays";
  EXPECT_EQ(source->time(), 0) << "one-shots do not move the clip's position";
  step(2);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsAndStopEndsTheClipAndItsOneShots) {
  AudioSource* source = speaker(clipOf(10));
  source->Play();
  step(2);
  source->Play();
  // Play moves the position from 0.5 s back to 0 at once, before another frame is stepped.
  EXPECT_EQ(source->time(), 0);
  source->PlayOneShot(clipOf(5));
  step();
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0);
  step();
  EXPECT_TRUE(output.playing.empty()) << "the output stopped every voice";
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnPauseGoesOn) {
  AudioSource* source = speaker(clipOf(10));
  source->Play();
  step(2);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  step(2);
  // Two frames before the pause give 0.5 s and the two paused frames add nothing.
  EXPECT_FLOAT_EQ(source->time(), 0.5f);
  EXPECT_TRUE(output.playing.empty());
  source->UnPause();
  step();
  EXPECT_FLOAT_EQ(source->time(), 0.75f);
  // Resuming reaches the output as a second start. Its offset is the position before the frame
  // advances, so it is 0.5 although time() already reads 0.75.
  ASSERT_EQ(output.started.size(), 2u);
  EXPECT_EQ(output.started[1].id, output.started[0].id) << "the same voice resumes";
  EXPECT_FLOAT_EQ(output.started[1].offset, 0.5f);
}

TEST_F(AudioSourceTest, OutputHearsVolumeMixerGroupAndMasterVolume) {
  auto mixer = std::make_shared<AudioMixer>();
  mixer->parameters = {{"MusicVolume", "Music", -20}};
  AudioSource* source = speaker(clipOf(10), 1.5f, true);
  source->volume = 0.5f;
  source->mixer = mixer;
  source->outputGroup = "Music";
  audio->setMasterVolume(0.5f);
  source->Play();
  step();
  ASSERT_EQ(output.started.size(), 1u);
  const Voice& voice = output.started[0];
  EXPECT_EQ(voice.clip, source->clip);
  EXPECT_EQ(voice.offset, 0);
  EXPECT_TRUE(voice.loop);
  // The gain is source volume × mixer gain × master volume. The parameter is in decibels, so -20
  // becomes 0.1 and the product is 0.025.
  EXPECT_NEAR(voice.gain, 0.5f * 0.1f * 0.5f, 1e-6f);
  EXPECT_FLOAT_EQ(voice.pitch, 1.5f);

  mixer->setFloat("MusicVolume", 0);
  source->pitch = 1;
  step();
  // At 0 dB the mixer factor is 1, leaving 0.5 × 0.5. The running voice is changed under its old
  // id, not started anew.
  EXPECT_NEAR(output.playing[voice.id].gain, 0.25f, 1e-6f);
  EXPECT_FLOAT_EQ(output.playing[voice.id].pitch, 1);

  source->Stop();
  step();
  EXPECT_EQ(output.stopped, (std::vector<VoiceId>{voice.id}));
}

TEST_F(AudioSourceTest, OneShotGainIsScaledAndItNeverLoops) {
  AudioSource* source = speaker(nullptr, 1, true);
  source->volume = 0.8f;
  source->PlayOneShot(clipOf(1), 0.5f);
  step();
  ASSERT_EQ(output.started.size(), 1u);
  // The source volume and the one-shot's own scale multiply: 0.8 × 0.5. The loop flag set on the
  // source must not reach the one-shot.
  EXPECT_NEAR(output.started[0].gain, 0.4f, 1e-6f);
  EXPECT_FALSE(output.started[0].loop);
}

TEST_F(AudioSourceTest, SoundShorterThanAFrameStillReachesTheOutput) {
  AudioSource* source = speaker(clipOf(0.1f));
  source->Play();
  step();
  // The 0.1 s clip is over within the first 0.25 s frame, yet its start must still be reported.
  // The stop follows in the next frame, so the voice is not left playing.
  EXPECT_FALSE(source->isPlaying());
  ASSERT_EQ(output.started.size(), 1u);
  step();
  EXPECT_EQ(output.stopped, (std::vector<VoiceId>{output.started[0].id}));
}

TEST_F(AudioSourceTest, DestroyedSourceFallsSilent) {
  AudioSource* source = speaker(clipOf(10));
  source->PlayOneShot(clipOf(10));
  source->Play();
  step();
  // One voice belongs to the clip and one to the one-shot; both must be stopped.
  ASSERT_EQ(output.playing.size(), 2u);
  world.destroy(&source->node());
  step(2);
  EXPECT_TRUE(output.playing.empty());
  EXPECT_EQ(output.stopped.size(), 2u);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabledAndDisablingStops) {
  auto node = std::make_unique<Node>("music");
  // The node is inactive when the world adopts it, so adoption alone must not start the sound.
  // Activation does, without any call to Play.
  node->setActive(false);
  auto* source = node->addComponent<AudioSource>();
  source->clip = clipOf(10);
  world.adopt(std::move(node));
  EXPECT_FALSE(source->isPlaying());
  source->node().setActive(true);
  EXPECT_TRUE(source->isPlaying());
  step();
  source->node().setActive(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0);
}

TEST_F(AudioSourceTest, SystemCreatedLaterTakesOverPlayingSources) {
  audio.reset();
  AudioSource* source = speaker(clipOf(10));
  // Play changes the source's own state even without a system; only the advance of the position
  // depends on one.
  source->Play();
  step();
  EXPECT_EQ(source->time(), 0) << "no system, no stepping";
  audio.emplace(world, output);
  step();
  EXPECT_FLOAT_EQ(source->time(), 0.25f);
}

TEST_F(AudioSourceTest, PlayWithoutAClipWarnsAndPlaysNothing) {
  AudioSource* source = speaker(nullptr);
  LogCapture capture;
  source->Play();
  source->PlayOneShot(nullptr);
  EXPECT_FALSE(source->isPlaying());
  // Play and PlayOneShot each log their own warning.
  EXPECT_EQ(capture.count(LogLevel::Warning, "without a clip"), 2);
}

}  // namespace
}  // namespace engine::testing
