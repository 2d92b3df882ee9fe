#pragma once
// The audio system: steps every playing AudioSource once per frame and tells the output what
// plays, at which gain and pitch. Create it after the world and destroy it before; one exists
// at a time. Without it sources still answer isPlaying, but their positions never advance.
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/object.h"
#include "engine/world.h"

namespace engine {

class AudioSource;

class AudioSystem final : public WorldSystem {
 public:
  // Joins `world` and picks up the sources already playing in it. `output` is not owned and
  // must outlive the system.
  AudioSystem(World& world, AudioOutput& output);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  static AudioSystem* current();

  // Scales everything that plays; 0..1 (values outside are clamped).
  float masterVolume() const { return masterVolume_; }
  void setMasterVolume(float volume);

  // Tells the output what plays now, then advances the sources by the frame's real time.
  void afterUpdate() override;

  // Sources call this when they start something; tracking a tracked source changes nothing.
  void track(AudioSource& source);

 private:
  struct Tracked {
    Ref<AudioSource> source;
    std::vector<VoiceId> started;  // voices the output was told to start and not yet to stop
  };

  void sync(Tracked& entry);

  static AudioSystem* current_;

  World& world_;
  AudioOutput& output_;
  float masterVolume_ = 1;
  std::vector<Tracked> tracked_;
};

}  // namespace engine
