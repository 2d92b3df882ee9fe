/*
 * Keeps the sliders, the AudioManager's volumes and the icons in step. A slider change reaches
 * OnMusicChanged or OnSFXChanged, which passes the value to the manager and then redraws the icon
 * from the slider. OnEnable goes the other way, loading the manager's stored values into the
 * sliders. Without a manager the sliders and icons still respond, but no volume is set.
 */
#include "kelto/audio/audio_controller.h"

#include "kelto/audio/audio_manager.h"

namespace KeltoKit::Audio {

namespace {

// The earlier position is not kept: with a minimum of -80 and an onValue of 0, a slider at -20
// goes to -80, and the next toggle takes it to 0.
void toggle(engine::Slider& slider, float onValue) {
  slider.setValue(slider.value() > slider.minValue ? slider.minValue : onValue);
}

void showIcon(engine::Image* image, const engine::Slider* slider, const std::shared_ptr<const engine::Sprite>& on,
              const std::shared_ptr<const engine::Sprite>& off) {
  if (!image || !slider) return;
  image->sprite = slider->value() <= slider->minValue ? off : on;
}

}  // namespace

void AudioController::Reflect(engine::Reflection<AudioController>& r) {
  r.field("musicSlider", &AudioController::musicSlider)
      .field("sfxSlider", &AudioController::sfxSlider)
      .field("musicImage", &AudioController::musicImage)
      .field("sfxImage", &AudioController::sfxImage)
      .field("musicOn", &AudioController::musicOn)
      .field("musicOff", &AudioController::musicOff)
      .field("sfxOn", &AudioController::sfxOn)
      .field("sfxOff", &AudioController::sfxOff)
      .operation("ToggleMusic", &AudioController::ToggleMusic)
      .operation("ToggleSFX", &AudioController::ToggleSFX)
      .operation("OnMusicChanged", &AudioController::OnMusicChanged)
      .operation("OnSFXChanged", &AudioController::OnSFXChanged)
      .operation("UpdateMusicIcon", &AudioController::UpdateMusicIcon)
      .operation("UpdateSFXIcon", &AudioController::UpdateSFXIcon);
}

void AudioController::OnEnable() {
  // Slider events carry no value to designer calls, so the handlers listen in code.
  if (engine::Slider* slider = musicSlider.get())
    slider->addValueListener(this, [this](float value) { OnMusicChanged(value); });
  if (engine::Slider* slider = sfxSlider.get())
    slider->addValueListener(this, [this](float value) { OnSFXChanged(value); });
  // The listeners are already in place, so a slider that changes here runs its handler, which
  // hands the manager back the value it supplied.
  if (AudioManager* manager = AudioManager::instance()) {
    if (engine::Slider* slider = musicSlider.get()) slider->setValue(manager->musicValue);
    if (engine::Slider* slider = sfxSlider.get()) slider->setValue(manager->sfxValue);
  }
  // A slider already at the stored value sends no change; the icons must show it all the same.
  UpdateMusicIcon();
  UpdateSFXIcon();
}

void AudioController::OnDisable() {
  // The lambdas capture this, and OnEnable adds them again, so they are dropped whenever the
  // component is disabled.
  if (engine::Slider* slider = musicSlider.get()) slider->removeValueListener(this);
  if (engine::Slider* slider = sfxSlider.get()) slider->removeValueListener(this);
}

void AudioController::ToggleMusic() {
  engine::Slider* slider = musicSlider.get();
  if (!slider) return;
  AudioManager* manager = AudioManager::instance();
  // With no manager the slider's own value stands in for the default: above the minimum it still
  // drops to it, at the minimum it stays there.
  toggle(*slider, manager ? manager->musicDefaultValue : slider->value());
  // Called directly because setValue sends no change when the value stays the same. When the
  // listener has already run, this repeats the same update.
  OnMusicChanged(slider->value());
}

void AudioController::ToggleSFX() {
  engine::Slider* slider = sfxSlider.get();
  if (!slider) return;
  AudioManager* manager = AudioManager::instance();
  // Works as in ToggleMusic, with the effect volume's default.
  toggle(*slider, manager ? manager->sfxDefaultValue : slider->value());
  OnSFXChanged(slider->value());
}

void AudioController::OnMusicChanged(float value) {
  if (AudioManager* manager = AudioManager::instance()) manager->UpdateMusicVol(value);
  UpdateMusicIcon();
}

void AudioController::OnSFXChanged(float value) {
  if (AudioManager* manager = AudioManager::instance()) manager->UpdateSFXVol(value);
  UpdateSFXIcon();
}

void AudioController::UpdateMusicIcon() { showIcon(musicImage.get(), musicSlider.get(), musicOn, musicOff); }

void AudioController::UpdateSFXIcon() { showIcon(sfxImage.get(), sfxSlider.get(), sfxOn, sfxOff); }

}  // namespace KeltoKit::Audio
