// The audio mixer: decibels to gain, exposed parameters, group routing through Master, and the
// designer form of a mixer asset.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/audio_mixer.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "support/shipped_assets.h"

namespace engine {
namespace {

TEST(AudioMixer, DecibelsToGain) {
  struct Case {
    float decibels;
    float gain;
  };
  // The gain is 10 to the power of dB / 20, so -20 gives 0.1 and 20 gives 10. At -80 and below it
  // is cut to exactly 0, where the formula alone would still give 0.0001.
  const Case cases[] = {{0, 1}, {-20, 0.1f}, {-6.0206f, 0.5f}, {20, 10}, {-79, 0.000112202f}, {-80, 0}, {-120, 0}};
  // The tolerance scales with the gain so that the tiny value at -79 dB is really tested. The 1e-9
  // leaves room for rounding where the expected gain is 0.
  for (Case c : cases) EXPECT_NEAR(decibelsToGain(c.decibels), c.gain, c.gain * 1e-4f + 1e-9f) << c.decibels << " dB";
}

AudioMixer mainMixer() {
  AudioMixer mixer;
  // Each entry is the exposed name, the group it controls and its level in dB. At 0 dB every group
  // starts with a gain of 1.
  mixer.parameters = {{"MasterVolume", "Master", 0}, {"MusicVolume", "Music", 0}, {"SFXVolume", "SFX", 0}};
  return mixer;
}

TEST(AudioMixer, SetThenGetAnExposedParameter) {
  AudioMixer mixer = mainMixer();
  EXPECT_TRUE(mixer.setFloat("MusicVolume", -12.5f));
  float value = 0;
  EXPECT_TRUE(mixer.getFloat("MusicVolume", value));
  EXPECT_FLOAT_EQ(value, -12.5f);
  EXPECT_TRUE(mixer.getFloat("SFXVolume", value));
  EXPECT_FLOAT_EQ(value, 0);
}

TEST(AudioMixer, UnknownNameOrNonNumberChangesNothing) {
  AudioMixer mixer = mainMixer();
  // A level other than the initial 0 is set first, so the last check can tell a kept value from a
  // reset one.
  mixer.setFloat("MusicVolume", -3);
  {
    LogCapture capture;
    EXPECT_FALSE(mixer.setFloat("Volume", -10));
    EXPECT_TRUE(capture.has(LogLevel::Error, "no exposed parameter \"Volume\""));
  }
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    LogCapture capture;
    EXPECT_FALSE(mixer.setFloat("MusicVolume", bad));
    EXPECT_TRUE(capture.has(LogLevel::Error, "\"MusicVolume\""));
  }
  float value = 7;
  EXPECT_FALSE(mixer.getFloat("Volume", value));
  EXPECT_FLOAT_EQ(value, 7) << "an unknown name leaves the out value alone";
  EXPECT_TRUE(mixer.getFloat("MusicVolume", value));
  EXPECT_FLOAT_EQ(value, -3);
}

TEST(AudioMixer, GroupGainIsItsOwnTimesTheMasters) {
  AudioMixer mixer = mainMixer();
  mixer.setFloat("MasterVolume", -6.0206f);
  mixer.setFloat("MusicVolume", -20);
  // -20 dB is 0.1 and the master's -6.0206 dB is 0.5, so Music comes out at 0.05.
  EXPECT_NEAR(mixer.outputGain("Music"), 0.05f, 1e-5f);
  EXPECT_NEAR(mixer.outputGain("SFX"), 0.5f, 1e-5f);
  // Master is not multiplied by itself, which would give 0.25.
  EXPECT_NEAR(mixer.outputGain("Master"), 0.5f, 1e-5f);
  EXPECT_NEAR(mixer.outputGain("Voices"), 0.5f, 1e-5f) << "a group without parameters passes its input";
  // Silence is an exact 0 even after the multiplication by the master, so the comparison needs no
  // tolerance.
  mixer.setFloat("SFXVolume", kSilenceDecibels);
  EXPECT_EQ(mixer.outputGain("SFX"), 0);
}

TEST(AudioMixer, TheAppsMixerExposesMusicAndEffectVolumes) {
  Resources resources(testing_support::shippedAssets());
  auto mixer = resources.loadRecord<AudioMixer>("audio/MainMixer.json");
  ASSERT_NE(mixer, nullptr);
  float value = 1;
  EXPECT_TRUE(mixer->getFloat("MusicVolume", value));
  EXPECT_TRUE(mixer->getFloat("SFXVolume", value));
  mixer->setFloat("MusicVolume", -20);
  EXPECT_NEAR(mixer->outputGain("Music"), 0.1f, 1e-5f);
  // SFX staying at 1 shows that the two parameters control separate groups and that the shipped
  // master level is 0 dB.
  EXPECT_NEAR(mixer->outputGain("SFX"), 1, 1e-5f);
}

}  // namespace
}  // namespace engine
