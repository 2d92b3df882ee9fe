#pragma once
// Registers the rendering component classes under their designer names (Camera, MeshRenderer,
// Light). Calling it again is harmless.
namespace engine {

void registerRenderComponents();

}  // namespace engine
