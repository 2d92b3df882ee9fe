#include "games/tiles/register_tiles.h"

#include "engine/animation/register_animation.h"
#include "engine/physics/register_physics.h"
#include "engine/reflection.h"
#include "engine/render/register_render.h"
#include "games/tiles/level_tiles.h"
#include "games/tiles/tesk_object_pool.h"

void registerTilesComponents() {
  using engine::registerComponent;
  engine::registerPhysicsComponents();
  engine::registerAnimationComponents();
  engine::registerRenderComponents();
  registerComponent<Tesk::LevelTiles>("LevelTiles");
  registerComponent<Tesk::GroundCollider>("GroundCollider");
  registerComponent<Tesk::TeskObjectPool>("TeskObjectPool");
}
