#pragma once
// The shared holder of the tile game's two spike sounds. The first holder registers; a later
// one destroys its own node while the registered one lives.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/reflection.h"

class AudioClipRepo : public engine::Component {
 public:
  static inline engine::Ref<AudioClipRepo> instance;  // empty once the registered holder is destroyed

  std::shared_ptr<const engine::AudioClip> spikeUp;
  std::shared_ptr<const engine::AudioClip> spikeDown;

  void Awake() override;

  static void Reflect(engine::Reflection<AudioClipRepo>& r) {
    r.field("spikeUp", &AudioClipRepo::spikeUp).field("spikeDown", &AudioClipRepo::spikeDown);
  }
};
