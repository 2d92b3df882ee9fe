#pragma once
// A sound emitter: plays its clip (once or looping) and any number of one-shots on top.
//
// This play model is the truth for "is playing": positions advance by real (unscaled) frame
// time times pitch, stepped by the AudioSystem, so sounds go on while game time is paused and
// a non-looping clip ends after length / pitch seconds whether or not a device renders it.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_output.h"
#include "engine/component.h"
#include "engine/reflection.h"

namespace engine {

class AudioSource : public Component {
 public:
  std::shared_ptr<const AudioClip> clip;
  float volume = 1;          // 0..1
  float pitch = 1;           // playback speed factor; below 0 holds the sound still
  bool loop = false;
  bool playOnAwake = true;   // plays the clip each time the source is enabled
  std::shared_ptr<AudioMixer> mixer;  // none: the source's gain goes to the output unmixed
  std::string outputGroup = "Master";  // the mixer group it feeds ("Music", "SFX")

  // Plays `clip` from its start (again, if it was playing). One-shots go on.
  void Play();
  // Ends the clip and every one-shot.
  void Stop();
  // Holds the clip and the one-shots where they are until UnPause, Play or Stop.
  void Pause();
  void UnPause();
  // Plays `sound` once on top of whatever plays, at volume × volumeScale; loop does not apply.
  void PlayOneShot(std::shared_ptr<const AudioClip> sound, float volumeScale = 1);

  // The clip or a one-shot plays, and the source is not paused.
  bool isPlaying() const;
  // Position in the clip, in seconds; 0 when the clip is not playing.
  float time() const { return time_; }

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(Reflection<AudioSource>& r);

 private:
  friend class AudioSystem;

  struct OneShot {
    VoiceId id = 0;
    std::shared_ptr<const AudioClip> clip;
    float volumeScale = 1;
    float time = 0;  // seconds into the clip
  };

  // Moves every position on by `realSeconds` × pitch; ends what reached its clip's end.
  void advance(float realSeconds);
  // What plays now, with the source's volume and its mixer group applied.
  void collectVoices(std::vector<Voice>& out) const;
  void track();

  VoiceId clipVoice_ = 0;  // 0 while the clip is not playing
  std::shared_ptr<const AudioClip> playingClip_;  // the clip as it was when Play was called
  float time_ = 0;
  bool paused_ = false;
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
