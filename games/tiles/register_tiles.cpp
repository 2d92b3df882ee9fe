/*
 * Registers, under fixed names, the component classes that the tile games use. One function calls
 * the engine's registration groups first, then registers the game classes one by one, and ends
 * with the tile utilities. The three game classes also declare their position handlers here, each
 * after its own registration. A new component needs its header included above and a line in the
 * function.
 */
#include "games/tiles/register_tiles.h"

#include "engine/animation/register_animation.h"
#include "engine/effects/register_effects.h"
#include "engine/physics/register_physics.h"
#include "engine/reflection.h"
#include "engine/register_engine.h"
#include "engine/render/register_render.h"
#include "games/tiles/board_manager.h"
#include "games/tiles/bullet.h"
#include "games/tiles/button_tile.h"
#include "games/tiles/chopping_block.h"
#include "games/tiles/door.h"
#include "games/tiles/enemy_spawn_point.h"
#include "games/tiles/fire_tile.h"
#include "games/tiles/floating_text.h"
#include "games/tiles/game1.h"
#include "games/tiles/game1_autoplay.h"
#include "games/tiles/game2.h"
#include "games/tiles/game2_autoplay.h"
#include "games/tiles/game3.h"
#include "games/tiles/game3_autoplay.h"
#include "games/tiles/level_tiles.h"
#include "games/tiles/moving_platform.h"
#include "games/tiles/pattern.h"
#include "games/tiles/pattern_loader.h"
#include "games/tiles/pot.h"
#include "games/tiles/shooter.h"
#include "games/tiles/sliding_ground.h"
#include "games/tiles/slime.h"
#include "games/tiles/spikes.h"
#include "games/tiles/tesk_ai_controller.h"
#include "games/tiles/tesk_character_controller.h"
#include "games/tiles/tesk_manager.h"
#include "games/tiles/tesk_object_pool.h"
#include "games/tiles/tesk_player_controller.h"
#include "games/tiles/timed_destroy.h"
#include "games/tiles/weapon_stand.h"
#include "games/tiles/utilities/register_utilities.h"

void registerTilesComponents() {
  using engine::registerComponent;
  // The shared groups come first: core engine, physics, animation, render and effects. Tile code
  // builds on them, as Coin does with colliders and Pot with ParticleEffect.
  engine::registerEngineComponents();
  engine::registerPhysicsComponents();
  engine::registerAnimationComponents();
  engine::registerRenderComponents();
  engine::registerEffectComponents();
  // The string is the name that files use for the class, written without the namespace. It need
  // not follow a renamed C++ class, but changing the string means changing every scene and
  // template that mentions it. LevelTiles precedes the classes whose Reflect inherits its fields,
  // such as Pot and Shooter.
  registerComponent<Tesk::LevelTiles>("LevelTiles");
  registerComponent<Tesk::GroundCollider>("GroundCollider");
  registerComponent<Tesk::ButtonTile>("ButtonTile");
  registerComponent<Tesk::Door>("Door");
  registerComponent<Tesk::Spikes>("Spikes");
  registerComponent<Tesk::FireTile>("FireTile");
  registerComponent<Tesk::MovingPlatform>("MovingPlatform");
  registerComponent<Tesk::SlidingGround>("SlidingGround");
  registerComponent<Tesk::SlidingGroundStraight>("SlidingGroundStraight");
  registerComponent<Tesk::SlidingGroundCorner>("SlidingGroundCorner");
  registerComponent<Tesk::Pot>("Pot");
  registerComponent<Tesk::Coin>("Coin");
  registerComponent<Tesk::WeaponStand>("WeaponStand");
  registerComponent<Tesk::ChoppingBlock>("ChoppingBlock");
  registerComponent<Tesk::Shooter>("Shooter");
  registerComponent<Tesk::Bullet>("Bullet");
  registerComponent<Tesk::Slime>("Slime");
  registerComponent<Tesk::EnemySpawnPoint>("EnemySpawnPoint");
  registerComponent<Tesk::Pattern>("Pattern");
  registerComponent<Tesk::PatternLoader>("PatternLoader");
  registerComponent<Tesk::BoardManager>("BoardManager");
  // Game1, Game2 and Game3 live outside the Tesk namespace, unlike their autoplay classes. Each
  // needs two calls here, registration and then declarePositionHandlers; a further game of this
  // kind would need both.
  registerComponent<Game1>("Game1");
  Game1::declarePositionHandlers();
  registerComponent<Tesk::Game1Autoplay>("Game1Autoplay");
  registerComponent<Game2>("Game2");
  registerComponent<Tesk::Game2Autoplay>("Game2Autoplay");
  Game2::declarePositionHandlers();
  registerComponent<Game3>("Game3");
  Game3::declarePositionHandlers();
  registerComponent<Tesk::Game3Autoplay>("Game3Autoplay");
  registerComponent<Tesk::TeskObjectPool>("TeskObjectPool");
  registerComponent<Tesk::TeskManager>("TeskManager");
  registerComponent<Tesk::TimedDestroy>("TimedDestroy");
  registerComponent<Tesk::FloatingText>("FloatingText");
  registerComponent<Tesk::TeskCharacterController>("TeskCharacterController");
  registerComponent<Tesk::TeskPlayerController>("TeskPlayerController");
  registerComponent<Tesk::TeskAIController>("TeskAIController");
  // Utility components have their own list, so a new one belongs there and not in this function.
  registerTilesUtilities();
}
