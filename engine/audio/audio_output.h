#pragma once
// What a sound backend implements. The engine's play model decides what plays; the output only
// renders it. The AudioSystem starts a voice once, updates its gain and pitch every frame while
// it plays and stops it when it ends, is stopped, paused or its source dies.
#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"

namespace engine {

using VoiceId = std::uint64_t;  // never 0; never reused within a run

struct Voice {
  VoiceId id = 0;
  std::shared_ptr<const AudioClip> clip;
  float offset = 0;  // seconds into the clip where the voice starts
  bool loop = false;
  float gain = 1;    // linear, source volume and mixer applied
  float pitch = 1;   // playback speed factor
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void start(const Voice& voice) = 0;
  virtual void update(VoiceId voice, float gain, float pitch) = 0;
  virtual void stop(VoiceId voice) = 0;
};

// Headless runs and machines without a sound device: every voice is silent.
class NullAudioOutput final : public AudioOutput {
 public:
  void start(const Voice&) override {}
  void update(VoiceId, float, float) override {}
  void stop(VoiceId) override {}
};

}  // namespace engine
