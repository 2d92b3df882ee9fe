#pragma once
// Makes the engine's animation components known by name (for scene files, copies and messages).
// Calling it again is harmless.
namespace engine {

void registerAnimationComponents();

}  // namespace engine
