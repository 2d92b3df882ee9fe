/*
 * Registers the AudioSource component under its own name with the reflection system.
 */
#include "engine/audio/register_audio.h"

#include "engine/audio/audio_source.h"
#include "engine/reflection.h"

namespace engine {

void registerAudioComponents() { registerComponent<AudioSource>("AudioSource"); }

}  // namespace engine
