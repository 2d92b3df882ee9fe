#pragma once
// Makes the engine's physics components known by name (for scene files, copies and messages).
// Calling it again is harmless.
namespace engine {

void registerPhysicsComponents();

}  // namespace engine
