/*
 * Ties a renderer to a world for exactly the system's own lifetime, so both must outlive it.
 */
#include "engine/render/render_system.h"

#include "engine/render/renderer.h"

namespace engine {

RenderSystem::RenderSystem(World& world, Renderer& renderer) : world_(world), renderer_(renderer) {
  world_.addSystem(this);
}

RenderSystem::~RenderSystem() { world_.removeSystem(this); }

void RenderSystem::render() { renderer_.render(world_); }

}  // namespace engine
