/*
 * Plays music on one dedicated source and effects on whichever pool source is idle. Awake
 * registers the instance and keeps its node across scenes, and Start then plays bgmClip. The
 * shorter PlaySFX overloads supply buttonClip and end in the three-argument one, which alone
 * touches the pool.
 */
#include "kelto/audio/audio_player.h"

#include "engine/log.h"
#include "engine/random.h"

namespace KeltoKit::Audio {

void AudioPlayer::Reflect(engine::Reflection<AudioPlayer>& r) {
  // PlayMusic and PlaySFX are overloaded, so the casts are needed to pick the form that is
  // registered.
  r.field("musicAudioSource", &AudioPlayer::musicAudioSource)
      .field("sfxAudioSourcePool", &AudioPlayer::sfxAudioSourcePool)
      .field("bgmClip", &AudioPlayer::bgmClip)
      .field("buttonClip", &AudioPlayer::buttonClip)
      .operation("PlayMusic", static_cast<void (AudioPlayer::*)()>(&AudioPlayer::PlayMusic))
      .operation("PlaySFX", static_cast<void (AudioPlayer::*)(float)>(&AudioPlayer::PlaySFX));
}

void AudioPlayer::Awake() {
  if (!registerOrRetire()) return;
  world()->keepAcrossScenes(&node());
}

void AudioPlayer::PlayMusic(std::shared_ptr<const engine::AudioClip> clip) {
  engine::AudioSource* source = musicAudioSource.get();
  if (!source) {
    engine::log::warning(describe() + ": no music audio source is set; the music is not played");
    return;
  }
  source->clip = std::move(clip);
  source->pitch = 1;
  source->Play();
}

void AudioPlayer::PlaySFX(float startPitch, float endPitch) {
  PlaySFX(buttonClip, engine::Random::shared().range(startPitch, endPitch), false);
}

void AudioPlayer::PlaySFX(std::shared_ptr<const engine::AudioClip> clip, float pitch, bool force) {
  // The forced path does not ask whether the first source is playing and leaves its clip and pitch
  // as they are. With an empty pool or an unset first entry nothing sounds.
  if (force) {
    if (engine::AudioSource* first = sfxAudioSourcePool.empty() ? nullptr : sfxAudioSourcePool.front().get())
      first->PlayOneShot(std::move(clip), pitch);
    return;
  }
  for (const engine::Ref<engine::AudioSource>& ref : sfxAudioSourcePool) {
    engine::AudioSource* source = ref.get();
    // An unset pool entry is passed over like a busy one.
    if (!source || source->isPlaying()) continue;
    source->clip = std::move(clip);
    source->pitch = pitch;
    source->Play();
    return;
  }
  // Every source is busy: the effect is dropped.
}

}  // namespace KeltoKit::Audio
