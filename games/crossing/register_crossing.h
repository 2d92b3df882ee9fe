#pragma once
// Makes the car crossing game's components known by name (for scene files, copies and
// messages), with the engine's physics, animation and render components its scenes use.
// Calling it again is harmless.
void registerCrossingComponents();
