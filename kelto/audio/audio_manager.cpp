/*
 * Moves two volumes between fields, mixer parameters and the stored settings. Start reads each
 * stored volume and pushes it to the mixer, and the two Update methods go the other way, through
 * field and mixer to the store. MuteMusic runs a coroutine that changes neither musicValue nor the
 * store, so the level to return to survives a mute.
 */
#include "kelto/audio/audio_manager.h"

#include <cmath>

#include "engine/log.h"
#include "engine/stored_settings.h"

namespace KeltoKit::Audio {

void AudioManager::Reflect(engine::Reflection<AudioManager>& r) {
  r.field("audioMixer", &AudioManager::audioMixer)
      .field("musicMixerParameter", &AudioManager::musicMixerParameter)
      .field("sfxMixerParameter", &AudioManager::sfxMixerParameter)
      .field("musicPrefsKey", &AudioManager::musicPrefsKey)
      .field("musicValue", &AudioManager::musicValue)
      .field("musicDefaultValue", &AudioManager::musicDefaultValue)
      .field("sfxPrefsKey", &AudioManager::sfxPrefsKey)
      .field("sfxValue", &AudioManager::sfxValue)
      .field("sfxDefaultValue", &AudioManager::sfxDefaultValue)
      .operation("UpdateMusicVol", &AudioManager::UpdateMusicVol)
      .operation("UpdateSFXVol", &AudioManager::UpdateSFXVol)
      .operation("MuteMusic", &AudioManager::MuteMusic);
}

void AudioManager::Start() {
  if (!audioMixer) engine::log::warning(describe() + ": no audio mixer is set; volume changes are stored but not heard");
  engine::StoredSettings& store = engine::StoredSettings::shared();
  musicValue = store.getFloat(musicPrefsKey, musicDefaultValue);
  setMixerParameter(musicMixerParameter, musicValue);
  sfxValue = store.getFloat(sfxPrefsKey, sfxDefaultValue);
  setMixerParameter(sfxMixerParameter, sfxValue);
}

// The field must follow the slider as well as the mixer, because MuteMusic takes musicValue as the
// level to fade from or back to.
void AudioManager::UpdateMusicVol(float value) {
  musicValue = value;
  setMixerParameter(musicMixerParameter, value);
  engine::StoredSettings& store = engine::StoredSettings::shared();
  store.setFloat(musicPrefsKey, value);
  store.save();
}

void AudioManager::UpdateSFXVol(float value) {
  sfxValue = value;
  setMixerParameter(sfxMixerParameter, value);
  engine::StoredSettings& store = engine::StoredSettings::shared();
  store.setFloat(sfxPrefsKey, value);
  store.save();
}

void AudioManager::MuteMusic(bool mute) {
  const float begin = mute ? musicValue : engine::kSilenceDecibels;
  const float end = mute ? engine::kSilenceDecibels : musicValue;
  // Two fades at once would fight over the parameter; the newer one wins.
  if (fade_) stopCoroutine(fade_);
  // The step is a signed tenth of the distance. From 0 to -80 it is -8, so the coroutine sets 0,
  // -8 and so on to -80: eleven values with ten waits between them, about one second.
  fade_ = startCoroutine(FadeMusicVol(begin, end, (end - begin) / 10, 0.1f));
}

engine::Task AudioManager::FadeMusicVol(float begin, float end, float step, float interval) {
  // Summing steps drifts by rounding; a value that close to `end` is `end`, so the last of the
  // values is never skipped and a fade always lands on its target.
  const float slack = std::abs(step) * 1e-3f;
  float v = begin;
  while (true) {
    setMixerParameter(musicMixerParameter, v);
    v += step;
    if (std::abs(v - end) <= slack) v = end;
    // The test follows the addition, so `end` itself is still set before the next step passes it.
    // A zero step means begin equals end (musicValue is already silence); without that case v
    // would never pass `end` and the loop would not finish.
    if ((step > 0 && v > end) || (step < 0 && v < end) || step == 0) co_return;
    co_await engine::WaitForSecondsRealtime{interval};
  }
}

void AudioManager::setMixerParameter(const std::string& name, float decibels) {
  // The null test sits here so that callers can update fields and store without a mixer.
  if (audioMixer) audioMixer->setFloat(name, decibels);
}

}  // namespace KeltoKit::Audio
