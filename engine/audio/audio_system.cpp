/*
 * Mirrors what the sources play onto the audio output. Sources enter the list through track; each
 * afterUpdate compares their voices with those already started, drops entries with none left and
 * advances the rest. The constructor publishes the pointer through which sources find the system,
 * and the destructor clears it.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cassert>

#include "engine/audio/audio_source.h"

namespace engine {

AudioSystem* AudioSystem::current_ = nullptr;

AudioSystem::AudioSystem(World& world, AudioOutput& output) : world_(world), output_(output) {
  assert(!current_ && "only one audio system at a time");
  current_ = this;
  world_.addSystem(this);
  // Sources that began playing earlier found no current system to track them, so they are
  // collected here.
  for (AudioSource* source : world_.findObjectsOfType<AudioSource>())
    if (source->isPlaying()) track(*source);
}

AudioSystem::~AudioSystem() {
  for (const Tracked& entry : tracked_)
    for (VoiceId voice : entry.started) output_.stop(voice);
  world_.removeSystem(this);
  current_ = nullptr;
}

AudioSystem* AudioSystem::current() { return current_; }

void AudioSystem::setMasterVolume(float volume) { masterVolume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSystem::track(AudioSource& source) {
  // A second entry would start the same voices twice and advance the source twice per frame.
  for (const Tracked& entry : tracked_)
    if (entry.source.get() == &source) return;
  tracked_.push_back({Ref<AudioSource>(&source), {}});
}

void AudioSystem::afterUpdate() {
  // The output hears of a sound before it advances, so even one shorter than a frame is started.
  for (Tracked& entry : tracked_) sync(entry);
  // Drops sources that ended, were paused or are gone. This must follow sync, which has just
  // stopped their voices; Play, PlayOneShot or UnPause brings a source back.
  std::erase_if(tracked_, [](const Tracked& entry) { return entry.started.empty(); });
  const float seconds = world_.time().unscaledDeltaTime;
  for (const Tracked& entry : tracked_)
    if (AudioSource* source = entry.source.get()) source->advance(seconds);
}

void AudioSystem::sync(Tracked& entry) {
  std::vector<Voice> voices;
  // For a source that is gone the list stays empty, so all its started voices are stopped below.
  if (AudioSource* source = entry.source.get()) source->collectVoices(voices);
  auto playsNow = [&voices](VoiceId id) {
    return std::any_of(voices.begin(), voices.end(), [id](const Voice& v) { return v.id == id; });
  };
  for (VoiceId id : entry.started)
    if (!playsNow(id)) output_.stop(id);

  std::vector<VoiceId> started;
  for (Voice& voice : voices) {
    voice.gain *= masterVolume_;
    // A known id only gets new gain and pitch; the output keeps its own position, since the offset
    // is passed just at the start.
    if (std::find(entry.started.begin(), entry.started.end(), voice.id) != entry.started.end()) {
      output_.update(voice.id, voice.gain, voice.pitch);
    } else {
      output_.start(voice);
    }
    started.push_back(voice.id);
  }
  entry.started = std::move(started);
}

}  // namespace engine
