#pragma once
// Makes the engine's effect components known by name (for scene files, copies and messages).
// Calling it again is harmless.
namespace engine {

void registerEffectComponents();

}  // namespace engine
