// The audio player: music on its source, effects on the first free pool source, dropped when
// the pool is busy, forced one-shots on the first source, and its single-instance life.
#include "kelto/audio/audio_player.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"
#include "support/audio_test_support.h"

namespace {

using audio_test::clipOf;
using KeltoKit::Audio::AudioPlayer;

class AudioPlayerTest : public ::testing::Test {
 protected:
  // A quarter second is exact in binary, so playing times add up over the frames without rounding.
  static constexpr float kFrame = 0.25f;

  // A player with a music source and a pool of `poolSize` effect sources, not started yet.
  AudioPlayer& player(int poolSize) {
    engine::Node* node = world.createNode("AudioPlayer");
    auto* p = node->addComponent<AudioPlayer>();
    p->musicAudioSource = world.createNode("Music", node)->addComponent<engine::AudioSource>();
    // Sources are added in index order, and that order decides which free one an effect takes.
    for (int i = 0; i < poolSize; ++i)
      p->sfxAudioSourcePool.push_back(world.createNode("SFX" + std::to_string(i), node)->addComponent<engine::AudioSource>());
    // At 60 s the music outlasts the longest test, which steps 5.25 s.
    p->bgmClip = clipOf(60, "audio/bgm.ogg");
    p->buttonClip = clipOf(0.5f, "audio/click.wav");
    return *p;
  }
  engine::AudioSource& pool(AudioPlayer& p, std::size_t index) { return *p.sfxAudioSourcePool[index]; }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(kFrame);
  }

  engine::World world;
  audio_test::RecordingOutput output;
  // Declared last, because it is built on the world and the output and has to be destroyed before
  // them.
  engine::AudioSystem audio{world, output};
};

TEST_F(AudioPlayerTest, StartPlaysTheBackgroundMusicFromItsStartAtPitchOne) {
  AudioPlayer& p = player(1);
  // A pitch other than 1, set before the start, so the 1 expected below must have been written by
  // the player.
  p.musicAudioSource->pitch = 2;
  step();
  engine::AudioSource& music = *p.musicAudioSource;
  EXPECT_TRUE(music.isPlaying());
  EXPECT_EQ(music.clip, p.bgmClip);
  EXPECT_EQ(music.pitch, 1);
  // Moves the music on for half a second; without it the check for time 0 after the change would
  // prove nothing.
  step(2);
  auto other = clipOf(30, "audio/boss.ogg");
  p.PlayMusic(other);
  EXPECT_EQ(music.clip, other);
  EXPECT_EQ(music.time(), 0) << "a new piece starts from its start";
}

TEST_F(AudioPlayerTest, EffectGoesToTheFirstSourceThatIsNotPlaying) {
  AudioPlayer& p = player(3);
  auto first = clipOf(5, "audio/a.wav");
  auto second = clipOf(5, "audio/b.wav");
  // Both effects are sent before any frame, so the first source must count as playing at once for
  // the second effect to go to the next one.
  p.PlaySFX(first, 1, false);
  p.PlaySFX(second, 1.5f, false);
  EXPECT_EQ(pool(p, 0).clip, first);
  EXPECT_EQ(pool(p, 1).clip, second);
  EXPECT_FLOAT_EQ(pool(p, 1).pitch, 1.5f);
  EXPECT_FALSE(pool(p, 2).isPlaying());
  // The first clip needs 5 s and the second, at pitch 1.5, about 3.3 s.
  step(21);  // 5.25 s: the first two have ended
  // The overload without a clip plays the button clip, here at pitch 0.8.
  p.PlaySFX(0.8f);
  EXPECT_EQ(pool(p, 0).clip, p.buttonClip) << "a source that finished is free again";
  EXPECT_FLOAT_EQ(pool(p, 0).pitch, 0.8f);
}

TEST_F(AudioPlayerTest, EffectIsDroppedWhenThePoolIsBusyAndNothingIsCut) {
  AudioPlayer& p = player(2);
  auto busy = clipOf(5, "audio/a.wav");
  p.PlaySFX(busy, 1, false);
  p.PlaySFX(busy, 1, false);
  // Moves both effects to 0.25 s, so a restart by the call below would show as a time of 0.
  step();
  p.PlaySFX(clipOf(1, "audio/c.wav"), 0.7f, false);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(pool(p, i).clip, busy) << i;
    EXPECT_EQ(pool(p, i).pitch, 1) << i;
    EXPECT_FLOAT_EQ(pool(p, i).time(), kFrame) << "source " << i << " was not restarted";
  }
  // One more frame, so that an effect started in spite of the full pool would also reach the
  // output.
  step();
  EXPECT_EQ(output.started.size(), 3u) << "music and the two effects; the third is not heard";
}

TEST_F(AudioPlayerTest, ForcedEffectPlaysOnTopOfTheFirstSourceWithPitchAsVolumeScale) {
  AudioPlayer& p = player(2);
  auto busy = clipOf(5, "audio/a.wav");
  p.PlaySFX(busy, 1.25f, false);
  step();
  auto forced = clipOf(1, "audio/c.wav");
  p.PlaySFX(forced, 0.5f, true);
  step();
  EXPECT_EQ(pool(p, 0).clip, busy) << "the playing clip goes on";
  EXPECT_FLOAT_EQ(pool(p, 0).pitch, 1.25f) << "the source's pitch is not changed";
  // Two frames of 0.25 s at pitch 1.25 are 0.625 s of clip time, so the forced effect neither
  // restarted nor slowed the clip.
  EXPECT_FLOAT_EQ(pool(p, 0).time(), 2 * kFrame * 1.25f);
  EXPECT_FALSE(pool(p, 1).isPlaying());
  // Looked up by its clip, because the music and the busy effect are in the same list.
  auto shot = std::find_if(output.started.begin(), output.started.end(),
                           [&](const engine::Voice& voice) { return voice.clip == forced; });
  ASSERT_NE(shot, output.started.end());
  // The 0.5 passed as the pitch comes out as the gain of the one-shot.
  EXPECT_FLOAT_EQ(shot->gain, 0.5f);
}

TEST_F(AudioPlayerTest, PitchRangeDrawsFromTheSharedGenerator) {
  AudioPlayer& p = player(1);
  // A second generator with the same seed gives the same first number. This holds only while
  // nothing else draws from the shared one between the seeding and the call, which is why no frame
  // is stepped here.
  engine::Random::shared().seed(7);
  p.PlaySFX(0.6f, 0.8f);
  engine::Random expected(7);
  EXPECT_FLOAT_EQ(pool(p, 0).pitch, expected.range(0.6f, 0.8f));
  EXPECT_EQ(pool(p, 0).clip, p.buttonClip);
}

TEST_F(AudioPlayerTest, WithoutAMusicSourceNothingPlaysAndOneWarningSaysWhy) {
  AudioPlayer& p = player(0);
  p.musicAudioSource.reset();
  // Set up before the step, as the start is already part of what may log.
  engine::LogCapture capture;
  step();
  p.PlaySFX(1);
  // The pool is empty as well, so a forced effect has no first source to play on and must still
  // return quietly.
  p.PlaySFX(p.buttonClip, 1, true);
  EXPECT_EQ(capture.count(engine::LogLevel::Warning, "no music audio source"), 1);
  EXPECT_TRUE(output.started.empty());
}

TEST_F(AudioPlayerTest, OneInstanceSurvivesSceneLoadsAndADuplicateRetires) {
  AudioPlayer& first = player(1);
  EXPECT_EQ(AudioPlayer::instance(), &first);
  EXPECT_TRUE(world.keptAcrossScenes(&first.node()));
  // Held as a Ref, so the check after the step can tell that the node is gone. The duplicate is
  // fully set up like the first and retires all the same.
  engine::Ref<engine::Node> duplicate = &player(1).node();
  step();
  EXPECT_FALSE(duplicate);
  EXPECT_EQ(AudioPlayer::instance(), &first);
}

}  // namespace
