// The audio manager: volumes restored at start, changes applied to the mixer and written to
// the stored settings at once, and the music mute fade on real time.
#include "kelto/audio/audio_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "engine/stored_settings.h"
#include "engine/world.h"
#include "support/temp_folder.h"

namespace {

using KeltoKit::Audio::AudioManager;

class AudioManagerTest : public ::testing::Test {
 protected:
  // The store already exists here, as members are built before the constructor body runs.
  AudioManagerTest() { engine::StoredSettings::setShared(&*store); }
  ~AudioManagerTest() override { engine::StoredSettings::setShared(nullptr); }

  std::filesystem::path prefsFile() const { return data.path() / "prefs.json"; }

  // A manager over a mixer of two parameters, not started yet.
  AudioManager& manager() {
    auto* m = world.createNode("AudioManager")->addComponent<AudioManager>();
    m->audioMixer = mixer;
    m->musicMixerParameter = "MusicVolume";
    m->sfxMixerParameter = "SFXVolume";
    m->musicPrefsKey = "music-volume";
    m->sfxPrefsKey = "sfx-volume";
    m->musicDefaultValue = -5;
    m->sfxDefaultValue = -10;
    return *m;
  }
  float parameter(const char* name) const {
    // 999 is no volume used here, so after a failed lookup the caller's comparison fails too.
    float value = 999;
    EXPECT_TRUE(mixer->getFloat(name, value)) << name;
    return value;
  }
  void step(float seconds, int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(seconds);
  }
  // The music parameter right after MuteMusic and after each of `frames` frames of 0.1 s.
  std::vector<float> fade(AudioManager& m, bool mute, int frames) {
    // The value is taken once before any frame, so `frames` frames give `frames` + 1 values.
    m.MuteMusic(mute);
    std::vector<float> values{parameter("MusicVolume")};
    for (int i = 0; i < frames; ++i) {
      step(0.1f);
      values.push_back(parameter("MusicVolume"));
    }
    return values;
  }

  testing_support::TempFolder data;
  // Declared after the folder its path comes from. Being optional, it can be built anew from the
  // file in the middle of a test, as a restart would do.
  std::optional<engine::StoredSettings> store{prefsFile()};
  std::shared_ptr<engine::AudioMixer> mixer = std::make_shared<engine::AudioMixer>(
      engine::AudioMixer{{{"MusicVolume", "Music", 0}, {"SFXVolume", "SFX", 0}}});
  engine::World world;
};

TEST_F(AudioManagerTest, StartAppliesTheDefaultsWhenNothingIsStored) {
  AudioManager& m = manager();
  step(0.1f);
  EXPECT_EQ(m.musicValue, -5);
  EXPECT_EQ(m.sfxValue, -10);
  EXPECT_EQ(parameter("MusicVolume"), -5);
  EXPECT_EQ(parameter("SFXVolume"), -10);
}

TEST_F(AudioManagerTest, AChangeIsWrittenAtOnceAndRestoredAtTheNextStart) {
  AudioManager& m = manager();
  step(0.1f);
  m.UpdateMusicVol(-30);
  m.UpdateSFXVol(-80);
  EXPECT_EQ(m.musicValue, -30);
  EXPECT_EQ(parameter("MusicVolume"), -30);
  EXPECT_EQ(parameter("SFXVolume"), -80);

  // A second store opened on the same file, with no step or save in between, so the values must
  // already have been written by the update calls.
  engine::StoredSettings reread(prefsFile());  // what a restart finds on disk
  EXPECT_EQ(reread.getFloat("music-volume", 1), -30);
  EXPECT_EQ(reread.getFloat("sfx-volume", 1), -80);

  world.destroy(&m.node());
  // Carries out the destruction, so the old manager is gone before the next one is added.
  step(0.1f);
  // Resets the mixer, so the -30 and -80 expected below can only come from the new manager's
  // start.
  mixer->setFloat("MusicVolume", 0);
  mixer->setFloat("SFXVolume", 0);
  // Destroys the old store and builds one that knows only what the file holds; it is then shared
  // again for the new manager.
  store.emplace(prefsFile());
  engine::StoredSettings::setShared(&*store);
  AudioManager& next = manager();
  step(0.1f);
  EXPECT_EQ(next.musicValue, -30);
  EXPECT_EQ(next.sfxValue, -80);
  EXPECT_EQ(parameter("MusicVolume"), -30);
  EXPECT_EQ(parameter("SFXVolume"), -80);
}

TEST_F(AudioManagerTest, MuteFadesInTenStepsOfATenthOfARealSecond) {
  AudioManager& m = manager();
  // Set before the first step, because the start reads it. From 0 to -80 in ten steps makes each
  // step exactly -8.
  m.musicDefaultValue = 0;
  step(0.1f);
  world.time().timeScale = 0;  // the fade runs on real time
  // Twelve values: the level right after the call, ten steps down to -80, and one more frame to
  // show that it stays there.
  const std::vector<float> down = {0, -8, -16, -24, -32, -40, -48, -56, -64, -72, -80, -80};
  EXPECT_EQ(fade(m, true, 11), down);
  // The way down in reverse, skipping one of its two -80 entries. That leaves eleven values from
  // -80 to 0, and the 0 added below stands for the frame after the end.
  std::vector<float> up(down.rbegin() + 1, down.rend());
  up.push_back(0);
  EXPECT_EQ(fade(m, false, 11), up);
  EXPECT_EQ(m.musicValue, 0) << "a fade does not touch the volume";
  EXPECT_FALSE(store->hasKey("music-volume")) << "nor the stored settings";
}

TEST_F(AudioManagerTest, FadeStepsWaitATenthOfASecond) {
  AudioManager& m = manager();
  m.musicDefaultValue = 0;
  step(0.1f);
  m.MuteMusic(true);
  step(0.04f, 2);
  EXPECT_EQ(parameter("MusicVolume"), 0) << "0.08 s: the first step still holds";
  // The third frame brings the wait to 0.12 s, past the tenth of a second, so exactly one step is
  // taken.
  step(0.04f);
  EXPECT_EQ(parameter("MusicVolume"), -8);
}

TEST_F(AudioManagerTest, FadeLandsOnItsTargetDespiteRounding) {
  AudioManager& m = manager();
  // The way to -80 is 56.544, and a tenth of it, 5.6544, has no exact float form. Adding it ten
  // times may miss the target slightly, yet the checks below ask for the exact end values.
  m.musicDefaultValue = -23.456f;
  step(0.1f);
  m.MuteMusic(true);
  // Two frames more than the ten steps, so the fade has ended.
  step(0.1f, 12);
  EXPECT_EQ(parameter("MusicVolume"), -80);
  m.MuteMusic(false);
  step(0.1f, 12);
  EXPECT_EQ(parameter("MusicVolume"), -23.456f);
}

TEST_F(AudioManagerTest, UnmuteDuringAMuteFadeReplacesIt) {
  AudioManager& m = manager();
  m.musicDefaultValue = 0;
  step(0.1f);
  m.MuteMusic(true);
  // Three steps down, to -24. The unmute must then jump to -80 and rise from there instead of
  // going on from -24.
  step(0.1f, 3);
  m.MuteMusic(false);
  EXPECT_EQ(parameter("MusicVolume"), -80) << "the new fade starts from silence";
  // More than the ten steps of the new fade, so an old fade still running beside it would also
  // show in the final level.
  step(0.1f, 15);
  EXPECT_EQ(parameter("MusicVolume"), 0);
}

}  // namespace
