#pragma once
// Hooks a renderer into a world's frame: it draws after LateUpdate. Adds itself to the world on
// construction and removes itself on destruction; the renderer is not owned.
#include "engine/world.h"

namespace engine {

class Renderer;

class RenderSystem final : public WorldSystem {
 public:
  RenderSystem(World& world, Renderer& renderer);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  void render() override;

 private:
  World& world_;
  Renderer& renderer_;
};

}  // namespace engine
