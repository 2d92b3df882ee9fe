/*
 * Keeps the positions of a source's main clip and its one-shots without needing a sound device.
 * Starting a sound gives it a fresh voice id and hands the source to the current AudioSystem,
 * which calls collectVoices to learn what sounds and advance to move it on. playingClip_ is set
 * exactly while clipVoice_ is not 0.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/log.h"

namespace engine {

namespace {
VoiceId nextVoiceId() {
  // Incremented before it is returned, so the first id is 1 and 0 stays free to mean no voice.
  static VoiceId last = 0;
  return ++last;
}
}  // namespace

void AudioSource::Reflect(Reflection<AudioSource>& r) {
  r.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("mixer", &AudioSource::mixer)
      .field("outputGroup", &AudioSource::outputGroup)
      .operation("Play", &AudioSource::Play)
      .operation("Stop", &AudioSource::Stop)
      .operation("Pause", &AudioSource::Pause)
      .operation("UnPause", &AudioSource::UnPause);
}

void AudioSource::Play() {
  if (!clip) {
    log::warning(describe() + ": Play() without a clip; nothing plays");
    return;
  }
  playingClip_ = clip;
  // A new id even on a replay makes the system stop the old voice and start another from the
  // beginning.
  clipVoice_ = nextVoiceId();
  time_ = 0;
  // The pause covers the whole source, so one-shots held by it resume here as well.
  paused_ = false;
  track();
}

void AudioSource::Stop() {
  clipVoice_ = 0;
  playingClip_.reset();
  time_ = 0;
  paused_ = false;
  oneShots_.clear();
}

void AudioSource::Pause() { paused_ = true; }

void AudioSource::UnPause() {
  paused_ = false;
  // A paused source reports no voices, so the system stops them and drops the source; it has to be
  // tracked again. Its voices then restart under their old ids, at the positions where they were
  // held.
  track();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> sound, float volumeScale) {
  if (!sound) {
    log::warning(describe() + ": PlayOneShot() without a clip; nothing plays");
    return;
  }
  oneShots_.push_back({nextVoiceId(), std::move(sound), volumeScale, 0});
  track();
}

bool AudioSource::isPlaying() const { return !paused_ && (clipVoice_ != 0 || !oneShots_.empty()); }

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::advance(float realSeconds) {
  if (paused_) return;
  const float step = realSeconds * std::max(pitch, 0.0f);
  if (clipVoice_ != 0) {
    time_ += step;
    const float length = playingClip_->length;
    if (time_ >= length) {
      if (!loop) {
        clipVoice_ = 0;
        playingClip_.reset();
        time_ = 0;
      } else if (length > 0) {
        // Keeps the overshoot so the loop stays in time: in a 2 second clip, 1.9 plus a step of
        // 0.3 gives 2.2 and wraps to 0.2. The length test above keeps fmod from dividing by zero.
        time_ = std::fmod(time_, length);
      }
    }
  }
  std::erase_if(oneShots_, [step](OneShot& shot) {
    shot.time += step;
    return shot.time >= shot.clip->length;
  });
}

void AudioSource::collectVoices(std::vector<Voice>& out) const {
  if (!isPlaying()) return;
  // Volume is clamped to 0..1 before the mixer gain, which may itself exceed 1.
  const float gain = std::clamp(volume, 0.0f, 1.0f) * (mixer ? mixer->outputGain(outputGroup) : 1.0f);
  const float speed = std::max(pitch, 0.0f);
  if (clipVoice_ != 0) out.push_back({clipVoice_, playingClip_, time_, loop, gain, speed});
  for (const OneShot& shot : oneShots_)
    out.push_back({shot.id, shot.clip, shot.time, false, gain * std::max(shot.volumeScale, 0.0f), speed});
}

void AudioSource::track() {
  if (AudioSystem* system = AudioSystem::current()) system->track(*this);
}

}  // namespace engine
