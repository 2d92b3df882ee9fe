/*
 * Awake claims the shared instance if empty, else destroys a newcomer's node.
 */
#include "kelto/audio/audio_clip_repo.h"

#include "engine/world.h"

void AudioClipRepo::Awake() {
  if (!instance) {
    instance = this;
  } else if (instance.get() != this) {
    world()->destroy(&node());
  }
}
