/*
 * Enters three component classes under the strings that a scene file's "class" key must match
 * exactly to create them.
 */
#include "engine/render/register_render.h"

#include "engine/reflection.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

void registerRenderComponents() {
  registerComponent<Camera>("Camera");
  registerComponent<MeshRenderer>("MeshRenderer");
  registerComponent<Light>("Light");
}

}  // namespace engine
