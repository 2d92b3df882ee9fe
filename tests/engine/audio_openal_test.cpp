// The OpenAL output on OpenAL Soft's silent "null" device: voices on AL sources with their gain
// and pitch, one-shots, loops, shared buffers for short clips, streams for long ones, clips that
// cannot play, and the fallback to silence when no device opens.
#include <AL/al.h>
#include <sndfile.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/openal_output.h"
#include "engine/audio/openal_stream.h"
#include "engine/audio/register_audio.h"
#include "support/audio_test_support.h"
#include "tests/engine/engine_test_support.h"

namespace engine::testing {
namespace {

// Passes every call on to the OpenAL output and keeps the ids of the voices it started.
class StartedVoices final : public AudioOutput {
 public:
  // The inner output is held by reference and has to outlive this object.
  explicit StartedVoices(AudioOutput& inner) : inner_(inner) {}
  void start(const Voice& voice) override {
    // The id is noted even when the inner output cannot play the voice. The ids stand in the order
    // of starting, which is how the tests index them.
    ids.push_back(voice.id);
    inner_.start(voice);
  }
  void update(VoiceId voice, float gain, float pitch) override { inner_.update(voice, gain, pitch); }
  void stop(VoiceId voice) override { inner_.stop(voice); }

  std::vector<VoiceId> ids;

 private:
  AudioOutput& inner_;
};

ALint sourceInt(unsigned source, ALenum what) {
  // Starting from 0 keeps a failed query from returning an uninitialised number.
  ALint value = 0;
  alGetSourcei(source, what, &value);
  return value;
}

float sourceFloat(unsigned source, ALenum what) {
  float value = 0;
  alGetSourcef(source, what, &value);
  return value;
}

class AudioOpenAlTest : public EngineTest {
 protected:
  // OpenAL reads its backend choice once, on its first call in the process.
  static void SetUpTestSuite() { ::setenv("ALSOFT_DRIVERS", "null", 1); }

  AudioOpenAlTest() { registerAudioComponents(); }

  void SetUp() override {
    EngineTest::SetUp();
    std::string error;
    // The output reads from the same folder that wav() writes to, because clips carry paths
    // relative to the assets root.
    output = OpenAlOutput::open({.assetsRoot = assets.path()}, error);
    ASSERT_NE(output, nullptr) << error;
    spy.emplace(*output);
    // The audio system talks to the spy and the spy to the output, so they are built from the
    // output upwards.
    audio.emplace(world, *spy);
  }

  void TearDown() override {
    // The reverse of the order in SetUp, so that nothing refers to an object already gone.
    // Resetting twice is harmless, which lets two tests call TearDown themselves and have it run
    // again at their end.
    audio.reset();
    spy.reset();
    output.reset();
  }

  // A silent 8 kHz WAV clip of `seconds` under the assets folder.
  std::shared_ptr<const AudioClip> wav(const std::string& path, float seconds, std::uint16_t channels = 1) {
    // The frame count follows from the 8 kHz rate: 0.5 s becomes 4000 frames. The file must exist
    // before loadAudioClip reads its length.
    audio_test::writeWav(assets.path() / path, 8000, channels, static_cast<std::uint32_t>(seconds * 8000));
    return loadAudioClip(world.resources(), path);
  }

  AudioSource* speaker(std::shared_ptr<const AudioClip> clip, bool loop = false) {
    auto* source = world.createNode("speaker")->addComponent<AudioSource>();
    // Turned off so that a sound starts when the test calls Play or PlayOneShot and not by itself.
    source->playOnAwake = false;
    source->clip = std::move(clip);
    source->loop = loop;
    return source;
  }

  // For tests that drive the output directly, without an AudioSource or the audio system, and
  // choose the voice ids themselves.
  Voice voiceOf(std::shared_ptr<const AudioClip> clip, VoiceId id) {
    Voice voice;
    voice.id = id;
    voice.clip = std::move(clip);
    return voice;
  }

  // Members are destroyed from the last to the first, so this order also takes down the audio
  // system before the spy and the output it uses.
  std::unique_ptr<OpenAlOutput> output;
  std::optional<StartedVoices> spy;
  std::optional<AudioSystem> audio;
};

TEST_F(AudioOpenAlTest, ClipPlaysOnASourceUntilTheModelEndsIt) {
  AudioSource* source = speaker(wav("audio/hum.wav", 5));
  source->Play();
  // Play alone does not reach the output. The voice is started during the next frame, so the ids
  // are checked after a step.
  step();
  ASSERT_EQ(spy->ids.size(), 1u);
  const unsigned al = output->sourceOf(spy->ids[0]);
  ASSERT_NE(al, 0u);
  EXPECT_EQ(sourceInt(al, AL_SOURCE_STATE), AL_PLAYING);
  EXPECT_EQ(sourceInt(al, AL_LOOPING), AL_FALSE);
  // A static source has its whole clip in one buffer, unlike the streaming source of the long-clip
  // test.
  EXPECT_EQ(sourceInt(al, AL_SOURCE_TYPE), AL_STATIC);

  step(5, 1.0f);  // 5.25 s of the 5 s clip: the model has ended it
  EXPECT_FALSE(source->isPlaying());
  step();  // the output hears of it at the next frame
  EXPECT_EQ(output->sourceOf(spy->ids[0]), 0u);
  // The AL source is deleted and not just stopped, so its name is no longer valid.
  EXPECT_EQ(alIsSource(al), AL_FALSE);
}

TEST_F(AudioOpenAlTest, StopAndPauseTakeTheSourceAwayAndUnPauseResumesWhereItWas) {
  AudioSource* source = speaker(wav("audio/hum.wav", 5));
  source->Play();
  // Two frames of 1 s put the clip at 2 s, the offset the resumed voice has to start from.
  step(2, 1.0f);
  source->Pause();
  step();
  EXPECT_EQ(output->sourceOf(spy->ids[0]), 0u);

  source->UnPause();
  step();
  // Resuming starts a second voice under a new id, since pausing gave up the first one together
  // with its source.
  ASSERT_EQ(spy->ids.size(), 2u);
  const unsigned resumed = output->sourceOf(spy->ids[1]);
  ASSERT_NE(resumed, 0u);
  // The null device plays on in real time, so the offset can only have grown from 2 s.
  EXPECT_GE(sourceFloat(resumed, AL_SEC_OFFSET), 2.0f - 1e-3f);
  // The upper limit leaves a second of real time for the test to get here, yet still catches a
  // voice that starts much too far into the clip.
  EXPECT_LT(sourceFloat(resumed, AL_SEC_OFFSET), 3.0f);

  source->Stop();
  step();
  EXPECT_EQ(output->sourceOf(spy->ids[1]), 0u);
}

TEST_F(AudioOpenAlTest, GainAndPitchReachTheSourceEveryFrame) {
  AudioSource* source = speaker(wav("audio/hum.wav", 5));
  source->volume = 0.5f;
  source->pitch = 1.5f;
  source->Play();
  step();
  const unsigned al = output->sourceOf(spy->ids[0]);
  EXPECT_FLOAT_EQ(sourceFloat(al, AL_GAIN), 0.5f);
  EXPECT_FLOAT_EQ(sourceFloat(al, AL_PITCH), 1.5f);

  source->pitch = 0.75f;
  // The master volume multiplies the source's own: 0.5 x 0.5 gives the 0.25 expected below. The
  // same AL source is read again, so the change reaches a voice that is already playing.
  audio->setMasterVolume(0.5f);
  step();
  EXPECT_FLOAT_EQ(sourceFloat(al, AL_GAIN), 0.25f);
  EXPECT_FLOAT_EQ(sourceFloat(al, AL_PITCH), 0.75f);
}

TEST_F(AudioOpenAlTest, MixerDecibelsArriveAsGain) {
  auto mixer = std::make_shared<AudioMixer>();
  mixer->parameters = {{"SFXVolume", "SFX", 0}};
  AudioSource* source = speaker(wav("audio/hum.wav", 5));
  source->mixer = mixer;
  source->outputGroup = "SFX";
  source->Play();
  step();
  const unsigned al = output->sourceOf(spy->ids[0]);
  EXPECT_FLOAT_EQ(sourceFloat(al, AL_GAIN), 1.0f);

  // The mixer is changed after the voice has started, so the gain has to be worked out anew each
  // frame: -20 dB arrives as 0.1.
  mixer->setFloat("SFXVolume", -20);
  step();
  EXPECT_NEAR(sourceFloat(al, AL_GAIN), 0.1f, 1e-6f);
  mixer->setFloat("SFXVolume", kSilenceDecibels);
  step();
  // At silence the voice keeps its source and merely has gain 0, so it could become audible again
  // without a restart.
  EXPECT_EQ(sourceFloat(al, AL_GAIN), 0.0f);
}

TEST_F(AudioOpenAlTest, BadGainOrPitchBecomesSilenceOrStillness) {
  output->start(voiceOf(wav("audio/hum.wav", 5), 1));
  const unsigned al = output->sourceOf(1);
  for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    // Usable values are set before each bad pair, so the zeros cannot be left over from the
    // previous round.
    output->update(1, 0.5f, 1.25f);
    output->update(1, bad, bad);
    EXPECT_EQ(sourceFloat(al, AL_GAIN), 0.0f) << bad;
    EXPECT_EQ(sourceFloat(al, AL_PITCH), 0.0f) << bad;
  }
  // OpenAL records an error for a negative gain or pitch, so a clean state means the bad values
  // were replaced before the call.
  EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(AudioOpenAlTest, LoopingClipLoopsOnItsSourcePastItsLength) {
  AudioSource* source = speaker(wav("audio/engine.wav", 0.5f), true);
  source->Play();
  step(3);  // 0.75 s of a 0.5 s clip
  // Still a single voice after the clip's end: the loop is left to OpenAL and no new voice is
  // started for each round.
  ASSERT_EQ(spy->ids.size(), 1u);
  const unsigned al = output->sourceOf(spy->ids[0]);
  ASSERT_NE(al, 0u);
  EXPECT_EQ(sourceInt(al, AL_LOOPING), AL_TRUE);
  EXPECT_EQ(sourceInt(al, AL_SOURCE_STATE), AL_PLAYING);
}

TEST_F(AudioOpenAlTest, OneShotsGetSourcesOfTheirOwnSharingOneBufferPerFile) {
  auto click = wav("audio/click.wav", 1);
  // The two channels let the last check recognise this clip's buffer, as the click is mono.
  auto coin = wav("audio/coin.wav", 1, 2);
  // One-shots bring their own clip, so the source itself needs none.
  AudioSource* source = speaker(nullptr);
  source->PlayOneShot(click);
  source->PlayOneShot(click, 0.5f);
  source->PlayOneShot(coin);
  step();
  ASSERT_EQ(spy->ids.size(), 3u);
  const unsigned first = output->sourceOf(spy->ids[0]), second = output->sourceOf(spy->ids[1]),
                 third = output->sourceOf(spy->ids[2]);
  EXPECT_NE(first, second);
  // Two plays of one file have separate sources, and so separate gains, but share the decoded
  // samples.
  EXPECT_EQ(sourceInt(first, AL_BUFFER), sourceInt(second, AL_BUFFER));
  EXPECT_NE(sourceInt(first, AL_BUFFER), sourceInt(third, AL_BUFFER));
  EXPECT_FLOAT_EQ(sourceFloat(second, AL_GAIN), 0.5f);

  ALint channels = 0;
  alGetBufferi(static_cast<ALuint>(sourceInt(third, AL_BUFFER)), AL_CHANNELS, &channels);
  EXPECT_EQ(channels, 2);
}

TEST_F(AudioOpenAlTest, OggVorbisClipIsDecoded) {
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = 1;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  std::filesystem::create_directories(assets.path() / "audio");
  SNDFILE* sound = sf_open((assets.path() / "audio/win.ogg").c_str(), SFM_WRITE, &info);
  ASSERT_NE(sound, nullptr) << sf_strerror(nullptr);
  std::vector<float> tone(22050);
  // A square wave with a period of 50 samples, about 441 Hz, lasting 1 s in all.
  for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = (i % 50 < 25) ? 0.5f : -0.5f;
  sf_writef_float(sound, tone.data(), static_cast<sf_count_t>(tone.size()));
  sf_close(sound);

  output->start(voiceOf(loadAudioClip(world.resources(), "audio/win.ogg"), 1));
  const unsigned al = output->sourceOf(1);
  ASSERT_NE(al, 0u);
  ALint frequency = 0;
  // The rate is read back from the AL buffer, which shows that the decoded sound kept the file's
  // own 22050 Hz.
  alGetBufferi(static_cast<ALuint>(sourceInt(al, AL_BUFFER)), AL_FREQUENCY, &frequency);
  EXPECT_EQ(frequency, 22050);
  EXPECT_EQ(sourceInt(al, AL_SOURCE_STATE), AL_PLAYING);
}

TEST_F(AudioOpenAlTest, LongClipStreamsThroughAFewQueuedBuffers) {
  // The length is tied to the limit itself, so the clip stays on the streaming side if the
  // constant changes.
  auto music = wav("audio/music.wav", OpenAlOutput::kStreamAboveSeconds + 2);
  AudioSource* source = speaker(music, true);
  source->Play();
  step();
  const unsigned al = output->sourceOf(spy->ids[0]);
  ASSERT_NE(al, 0u);
  EXPECT_EQ(sourceInt(al, AL_SOURCE_TYPE), AL_STREAMING);
  // All buffers of the stream are already queued after the first frame, before any has played out.
  EXPECT_EQ(sourceInt(al, AL_BUFFERS_QUEUED), OpenAlStream::kBuffers);
  EXPECT_EQ(sourceInt(al, AL_LOOPING), AL_FALSE);  // the stream loops by rewinding the file
  EXPECT_EQ(sourceInt(al, AL_SOURCE_STATE), AL_PLAYING);
  step(3);
  EXPECT_EQ(sourceInt(al, AL_SOURCE_STATE), AL_PLAYING);

  source->Stop();
  step();
  EXPECT_EQ(output->sourceOf(spy->ids[0]), 0u);
  // The source has to be gone even though buffers were queued on it, and the check after it shows
  // that the removal caused no AL error.
  EXPECT_EQ(alIsSource(al), AL_FALSE);
  EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(AudioOpenAlTest, ClipThatCannotPlayWarnsOnceAndStaysSilent) {
  auto clip = wav("audio/gone.wav", 1);
  std::filesystem::remove(assets.path() / "audio/gone.wav");  // the clip's length was read before
  // Built by hand with a length of 1, so the six channels are first met when the output starts the
  // voice.
  auto surround = std::make_shared<const AudioClip>(AudioClip{"audio/surround.wav", 1});
  audio_test::writeWav(assets.path() / "audio/surround.wav", 8000, 6, 8000);

  LogCapture capture;
  output->start(voiceOf(clip, 1));
  // The same clip under a second id: the warning is counted per file, so three failed starts give
  // two lines.
  output->start(voiceOf(clip, 2));
  output->start(voiceOf(surround, 3));
  // Updating and stopping a voice that never received a source must do nothing, as the audio
  // system may go on to make these calls.
  output->update(1, 1, 1);
  output->stop(1);
  EXPECT_EQ(output->sourceOf(1), 0u);
  EXPECT_EQ(output->sourceOf(2), 0u);
  EXPECT_EQ(output->sourceOf(3), 0u);
  EXPECT_EQ(capture.count(LogLevel::Warning), 2);
  EXPECT_EQ(capture.count(LogLevel::Warning, "audio/gone.wav: cannot be played (not a readable sound"), 1);
  EXPECT_EQ(capture.count(LogLevel::Warning, "audio/surround.wav: cannot be played (6 channels"), 1);
}

TEST_F(AudioOpenAlTest, OpenAlLogIsTurnedOffUnlessAskedFor) {
  // SetUp has already opened an output, so it is closed first and the variable cleared to make the
  // next open start from an unset level.
  TearDown();
  std::string error;
  ::unsetenv("ALSOFT_LOGLEVEL");
  output = OpenAlOutput::open({.assetsRoot = assets.path()}, error);
  ASSERT_NE(output, nullptr) << error;
  EXPECT_STREQ(std::getenv("ALSOFT_LOGLEVEL"), "0");
  output.reset();

  ::setenv("ALSOFT_LOGLEVEL", "2", 1);
  output = OpenAlOutput::open({.assetsRoot = assets.path()}, error);
  ASSERT_NE(output, nullptr) << error;
  // A level that is already set is kept, so a user can still ask OpenAL for its log.
  EXPECT_STREQ(std::getenv("ALSOFT_LOGLEVEL"), "2");
  ::unsetenv("ALSOFT_LOGLEVEL");
}

TEST_F(AudioOpenAlTest, DeviceThatDoesNotOpenFallsBackToSilenceWithOneWarning) {
  TearDown();
  std::string error;
  // open() itself reports the failure through its return value and the error text. The fallback
  // and the warning belong to openAudioOutput below.
  EXPECT_EQ(OpenAlOutput::open({.assetsRoot = assets.path(), .deviceName = "no such device"}, error), nullptr);
  EXPECT_EQ(error, "sound device \"no such device\" does not open");

  LogCapture capture;
  std::unique_ptr<AudioOutput> fallback =
      openAudioOutput({.assetsRoot = assets.path(), .deviceName = "no such device"});
  ASSERT_NE(fallback, nullptr);
  // The result is a working object and not null, so callers can play sounds without asking whether
  // a device exists.
  EXPECT_NE(dynamic_cast<NullAudioOutput*>(fallback.get()), nullptr);
  EXPECT_EQ(capture.count(LogLevel::Warning), 1);
  EXPECT_TRUE(capture.has(LogLevel::Warning, "\"no such device\" does not open; the game runs without sound"));

  // A device opens again after a failed attempt.
  std::unique_ptr<AudioOutput> real = openAudioOutput({.assetsRoot = assets.path()});
  EXPECT_NE(dynamic_cast<OpenAlOutput*>(real.get()), nullptr);
}

}  // namespace
}  // namespace engine::testing
