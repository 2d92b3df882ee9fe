#pragma once
// The audio player: background music on one source and short effects on a fixed pool of
// sources (no source is made per sound). Every framework button plays its click through it.
// It lives from the first scene to the end of the app.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/object.h"
#include "engine/reflection.h"
#include "kelto/utils/singleton.h"

namespace KeltoKit::Audio {

class AudioPlayer : public Utils::Singleton<AudioPlayer> {
 public:
  engine::Ref<engine::AudioSource> musicAudioSource;
  std::vector<engine::Ref<engine::AudioSource>> sfxAudioSourcePool;
  std::shared_ptr<const engine::AudioClip> bgmClip;
  std::shared_ptr<const engine::AudioClip> buttonClip;

  void PlayMusic() { PlayMusic(bgmClip); }
  // Plays `clip` on the music source from its start, at pitch 1.
  void PlayMusic(std::shared_ptr<const engine::AudioClip> clip);
  // The button click at `pitch`.
  void PlaySFX(float pitch) { PlaySFX(buttonClip, pitch, false); }
  // The button click at a pitch drawn uniformly from startPitch to endPitch.
  void PlaySFX(float startPitch, float endPitch);
  // Not forced: on the first pool source that is not playing, at `pitch`; dropped when all play.
  // Forced: once on top of the first pool source, with `pitch` as the one-shot's volume scale.
  void PlaySFX(std::shared_ptr<const engine::AudioClip> clip, float pitch, bool force);

  void Awake() override;
  void Start() override { PlayMusic(); }

  static void Reflect(engine::Reflection<AudioPlayer>& r);
};

}  // namespace KeltoKit::Audio
