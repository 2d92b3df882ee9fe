// The settings page's volume controls: sliders set from the audio manager, toggles between the
// minimum and the default volume, and icons that follow the sliders.
#include "kelto/audio/audio_controller.h"

#include <gtest/gtest.h>

#include "engine/stored_settings.h"
#include "engine/world.h"
#include "kelto/audio/audio_manager.h"

namespace {

using KeltoKit::Audio::AudioController;
using KeltoKit::Audio::AudioManager;

class AudioControllerTest : public ::testing::Test {
 protected:
  AudioControllerTest() {
    // The shared settings have to be in place before the manager starts, since it reads its stored
    // volumes then.
    engine::StoredSettings::setShared(&store);
    auto* m = world.createNode("AudioManager")->addComponent<AudioManager>();
    m->audioMixer = mixer;
    m->musicMixerParameter = "MusicVolume";
    m->sfxMixerParameter = "SFXVolume";
    m->musicPrefsKey = "music-volume";
    m->sfxPrefsKey = "sfx-volume";
    m->musicDefaultValue = -4;
    m->sfxDefaultValue = -6;
    manager = m;
    // Runs the manager's start, so the defaults -4 and -6 are in force before a test sets its own
    // volumes; a later start would overwrite those.
    world.step(0.1f);
  }
  // Runs before the members are destroyed, so the shared pointer never outlives the store it
  // points to.
  ~AudioControllerTest() override { engine::StoredSettings::setShared(nullptr); }

  engine::Slider* slider() {
    auto made = std::make_unique<engine::Slider>();
    made->minValue = -80;
    made->maxValue = 0;
    // The node takes over ownership, so callers get a plain pointer that is valid as long as the
    // slider's node lives. The cast only restores the type given up by attach.
    return static_cast<engine::Slider*>(world.createNode("Slider")->attach(std::move(made)));
  }
  // A controller whose node is inactive until `open`, like a settings page.
  AudioController& controller() {
    engine::Node* page = world.createNode("Settings");
    // Deactivated before the component is added, so the controller is not enabled while its
    // sliders, images and sprites are still unset.
    page->setActive(false);
    auto* c = page->addComponent<AudioController>();
    c->musicSlider = slider();
    c->sfxSlider = slider();
    c->musicImage = world.createNode("MusicIcon")->addComponent<engine::Image>();
    c->sfxImage = world.createNode("SFXIcon")->addComponent<engine::Image>();
    // Four separate sprite objects: the tests compare shared pointers, so an icon matches only the
    // very object assigned here.
    c->musicOn = std::make_shared<const engine::Sprite>(engine::Sprite{"ui/music_on.png"});
    c->musicOff = std::make_shared<const engine::Sprite>(engine::Sprite{"ui/music_off.png"});
    c->sfxOn = std::make_shared<const engine::Sprite>(engine::Sprite{"ui/sfx_on.png"});
    c->sfxOff = std::make_shared<const engine::Sprite>(engine::Sprite{"ui/sfx_off.png"});
    return *c;
  }
  void open(AudioController& c) { c.node().setActive(true); }

  engine::StoredSettings store{""};
  // The parameter names must equal those given to the manager in the constructor. Both begin at 0,
  // which is neither default, so a default read back shows that the manager wrote it.
  std::shared_ptr<engine::AudioMixer> mixer = std::make_shared<engine::AudioMixer>(
      engine::AudioMixer{{{"MusicVolume", "Music", 0}, {"SFXVolume", "SFX", 0}}});
  engine::World world;
  AudioManager* manager = nullptr;
};

TEST_F(AudioControllerTest, OpeningSetsTheSlidersAndIconsFromTheManager) {
  // One volume at the minimum and one above it, so a single opening covers both an "off" and an
  // "on" icon. No step follows the opening: activating the page alone must fill in the controls.
  manager->UpdateMusicVol(-80);
  manager->UpdateSFXVol(-20);
  AudioController& c = controller();
  open(c);
  EXPECT_EQ(c.musicSlider->value(), -80);
  EXPECT_EQ(c.sfxSlider->value(), -20);
  EXPECT_EQ(c.musicImage->sprite, c.musicOff);
  EXPECT_EQ(c.sfxImage->sprite, c.sfxOn);
}

TEST_F(AudioControllerTest, MusicToggleGoesBetweenTheDefaultAndTheMinimum) {
  // Starts at the minimum, so the first toggle goes up to the default -4 and the second, from -4,
  // back down to -80.
  manager->UpdateMusicVol(-80);
  AudioController& c = controller();
  open(c);
  c.ToggleMusic();
  EXPECT_EQ(c.musicSlider->value(), -4);
  EXPECT_EQ(manager->musicValue, -4);
  EXPECT_EQ(store.getFloat("music-volume"), -4);
  EXPECT_EQ(c.musicImage->sprite, c.musicOn);
  c.ToggleMusic();
  EXPECT_EQ(c.musicSlider->value(), -80);
  EXPECT_EQ(manager->musicValue, -80);
  EXPECT_EQ(c.musicImage->sprite, c.musicOff);
}

TEST_F(AudioControllerTest, EffectToggleGoesBetweenTheDefaultAndTheMinimum) {
  // -30 is neither the minimum nor the default. It still counts as on, so the first toggle
  // silences it, and the second returns to the default -6, not to the earlier -30.
  manager->UpdateSFXVol(-30);
  AudioController& c = controller();
  open(c);
  c.ToggleSFX();
  EXPECT_EQ(c.sfxSlider->value(), -80);
  EXPECT_EQ(manager->sfxValue, -80);
  EXPECT_EQ(c.sfxImage->sprite, c.sfxOff);
  c.ToggleSFX();
  EXPECT_EQ(c.sfxSlider->value(), -6);
  EXPECT_EQ(c.sfxImage->sprite, c.sfxOn);
  float value = 0;
  ASSERT_TRUE(mixer->getFloat("SFXVolume", value));
  EXPECT_EQ(value, -6);
}

TEST_F(AudioControllerTest, MovingASliderUpdatesTheManagerOnlyWhileOpen) {
  AudioController& c = controller();
  open(c);
  c.musicSlider->setValue(-12);
  EXPECT_EQ(manager->musicValue, -12);
  EXPECT_EQ(store.getFloat("music-volume"), -12);
  c.node().setActive(false);
  // The slider sits on a node of its own outside the page and stays active, so the unchanged -12
  // shows that the controller itself has stopped listening.
  c.musicSlider->setValue(-30);
  EXPECT_EQ(manager->musicValue, -12) << "a closed page no longer listens";
}

}  // namespace
