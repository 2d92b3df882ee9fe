#pragma once
// The audio manager: the music and effect volumes (in the mixer's decibels; -80 is silence),
// carried by two exposed parameters of the audio mixer and kept in the stored settings. The
// stored volumes are applied when it starts; a music mute fades the mixer parameter only.
#include <memory>
#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/reflection.h"
#include "engine/task.h"
#include "kelto/utils/singleton.h"

namespace KeltoKit::Audio {

class AudioManager : public Utils::Singleton<AudioManager> {
 public:
  std::shared_ptr<engine::AudioMixer> audioMixer;
  std::string musicMixerParameter;
  std::string sfxMixerParameter;
  std::string musicPrefsKey;
  float musicValue = 0;         // decibels
  float musicDefaultValue = 0;  // decibels; also what the toggle turns music back on to
  std::string sfxPrefsKey;
  float sfxValue = 0;           // decibels
  float sfxDefaultValue = 0;    // decibels

  // Sets the volume, applies it to the mixer and writes it to the stored settings at once.
  void UpdateMusicVol(float value);
  void UpdateSFXVol(float value);
  // Fades the music parameter to silence (true) or back to musicValue (false) in ten steps
  // 0.1 s of real time apart. A new fade replaces one still running.
  void MuteMusic(bool mute);

  // Restores the stored volumes (or the defaults) and applies them to the mixer.
  void Start() override;

  static void Reflect(engine::Reflection<AudioManager>& r);

 private:
  engine::Task FadeMusicVol(float begin, float end, float step, float interval);
  void setMixerParameter(const std::string& name, float decibels);

  engine::CoroutineId fade_ = 0;
};

}  // namespace KeltoKit::Audio
