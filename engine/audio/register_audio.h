#pragma once
// Makes the engine's audio components known by name (for scene files, copies and messages).
// Calling it again is harmless.
namespace engine {

void registerAudioComponents();

}  // namespace engine
