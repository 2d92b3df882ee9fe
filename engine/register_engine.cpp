/*
 * Makes the UI component classes known first, then the audio ones.
 */
#include "engine/register_engine.h"

#include "engine/audio/register_audio.h"
#include "engine/ui/register_ui.h"

namespace engine {

void registerEngineComponents() {
  registerUiComponents();
  registerAudioComponents();
}

}  // namespace engine
