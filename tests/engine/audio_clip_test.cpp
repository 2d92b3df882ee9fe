// Sound clip assets: lengths read from WAV and Ogg Vorbis files, the per-file cache, clip fields
// in template files, and files that cannot be used.
#include <sndfile.h>

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/register_audio.h"
#include "engine/reflection_json.h"
#include "engine/resources.h"
#include "support/audio_test_support.h"
#include "tests/engine/engine_test_support.h"

namespace engine::testing {
namespace {

class AudioClipTest : public EngineTest {
 protected:
  // Without the registration the template files below could not name the class "AudioSource".
  AudioClipTest() { registerAudioComponents(); }
  std::filesystem::path file(const std::string& assetPath) { return assets.path() / assetPath; }
};

struct WavCase {
  std::uint32_t sampleRate;
  std::uint16_t channels;
  std::uint32_t frames;
  float seconds;
};

TEST_F(AudioClipTest, WavLengthComesFromTheHeader) {
  // The length is frames divided by sample rate. A frame holds one sample for each channel, so
  // 11025 stereo frames at 22050 Hz last 0.5 s, not 0.25 s. A file without frames still gives a
  // clip, with length 0.
  const WavCase cases[] = {{44100, 1, 44100, 1.0f}, {22050, 2, 11025, 0.5f}, {8000, 1, 2000, 0.25f}, {8000, 1, 0, 0}};
  int index = 0;
  for (const WavCase& c : cases) {
    // Each case needs a path of its own, because a clip is shared per file and a reused path could
    // return the previous case's length.
    std::string path = "audio/clip" + std::to_string(index++) + ".wav";
    audio_test::writeWav(file(path), c.sampleRate, c.channels, c.frames);
    auto clip = loadAudioClip(world.resources(), path);
    ASSERT_NE(clip, nullptr) << path;
    EXPECT_EQ(clip->path, path);
    EXPECT_FLOAT_EQ(clip->length, c.seconds) << c.sampleRate << " Hz, " << c.channels << " channels";
  }
}

TEST_F(AudioClipTest, OggVorbisLengthIsRead) {
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = 1;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  // sf_open creates the file but not its folder.
  std::filesystem::create_directories(file("audio"));
  SNDFILE* sound = sf_open(file("audio/music.ogg").c_str(), SFM_WRITE, &info);
  ASSERT_NE(sound, nullptr) << sf_strerror(nullptr);
  // 33075 frames at 22050 Hz make 1.5 s. With one channel the number of floats equals the number
  // of frames passed to the write.
  std::vector<float> silence(33075, 0.0f);  // 1.5 s
  sf_writef_float(sound, silence.data(), static_cast<sf_count_t>(silence.size()));
  // Closing writes out what the encoder still holds, so it has to come before the clip is loaded.
  sf_close(sound);

  auto clip = loadAudioClip(world.resources(), "audio/music.ogg");
  ASSERT_NE(clip, nullptr);
  EXPECT_NEAR(clip->length, 1.5f, 1e-3f);
}

TEST_F(AudioClipTest, OneFileGivesOneSharedClip) {
  audio_test::writeWav(file("audio/click.wav"), 8000, 1, 800);
  auto first = loadAudioClip(world.resources(), "audio/click.wav");
  auto second = loadAudioClip(world.resources(), "audio/click.wav");
  ASSERT_NE(first, nullptr);
  // This compares the pointers, so two separate clips with equal contents would fail.
  EXPECT_EQ(first, second);
}

TEST_F(AudioClipTest, MissingOrUnreadableFileIsOneErrorLineAndNoClip) {
  // The text begins like a WAV file, so a check of the first four letters would not be enough to
  // turn it down.
  writeAsset("audio/noise.wav", "RIFF but not really a sound file");
  struct Case {
    const char* path;
    const char* reason;
  };
  for (Case c : {Case{"audio/missing.wav", "no such file"}, Case{"audio/noise.wav", "not a readable sound"}}) {
    // A new capture for each case lets the count of one apply to that file alone.
    LogCapture capture;
    EXPECT_EQ(loadAudioClip(world.resources(), c.path), nullptr) << c.path;
    EXPECT_EQ(capture.count(LogLevel::Error), 1) << c.path;
    EXPECT_TRUE(capture.has(LogLevel::Error, std::string(c.path) + ": " + c.reason)) << c.path;
  }
}

TEST_F(AudioClipTest, ClipFieldIsTheAssetPathOrNull) {
  audio_test::writeWav(file("audio/click.wav"), 8000, 1, 400);
  writeAsset("templates/Speakers.json", R"({"components": [
    {"class": "AudioSource", "clip": "audio/click.wav", "playOnAwake": false},
    {"class": "AudioSource", "clip": null}]})");
  Node* speakers = world.resources().loadTemplate("templates/Speakers.json");
  ASSERT_NE(speakers, nullptr);
  // The casts are unchecked and depend on the components keeping their order in the JSON, the
  // source with a clip first.
  auto* withClip = static_cast<AudioSource*>(speakers->component(0));
  auto* without = static_cast<AudioSource*>(speakers->component(1));
  ASSERT_NE(withClip->clip, nullptr);
  EXPECT_EQ(withClip->clip->path, "audio/click.wav");
  // 400 frames at 8000 Hz are 0.05 s.
  EXPECT_FLOAT_EQ(withClip->clip->length, 0.05f);
  EXPECT_EQ(without->clip, nullptr);
  // Writing the field gives back the path it was read from, and a missing clip gives null, so both
  // forms survive a round trip.
  EXPECT_EQ(fieldToJson(withClip->clip), "audio/click.wav");
  EXPECT_TRUE(fieldToJson(without->clip).is_null());
}

TEST_F(AudioClipTest, BadClipFieldFailsTheFileWithOneErrorLine) {
  writeAsset("audio/noise.wav", "not a sound");
  struct Case {
    const char* clip;
    const char* error;
  };
  // The values are pasted into the JSON as they stand, which is why the first two carry their own
  // quotes and the 3 arrives as a number.
  const Case cases[] = {{R"("audio/missing.wav")", "no asset file \"audio/missing.wav\""},
                        {R"("audio/noise.wav")", "clip \"audio/noise.wav\": not a readable sound"},
                        {"3", "expected a clip path, found a whole number"}};
  int index = 0;
  for (const Case& c : cases) {
    std::string path = "templates/Bad" + std::to_string(index++) + ".json";
    writeAsset(path, std::string(R"({"components": [{"class": "AudioSource", "clip": )") + c.clip + "}]}");
    LogCapture capture;
    EXPECT_EQ(world.resources().loadTemplate(path), nullptr) << c.clip;
    // One line has to hold both the cause and the template's path, since the count allows no
    // second error.
    EXPECT_EQ(capture.count(LogLevel::Error), 1) << c.clip;
    EXPECT_TRUE(capture.has(LogLevel::Error, c.error)) << c.clip;
    EXPECT_TRUE(capture.has(LogLevel::Error, path)) << "the line names the file";
  }
}

}  // namespace
}  // namespace engine::testing
