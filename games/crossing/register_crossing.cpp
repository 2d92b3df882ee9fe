/*
 * Ties each component type to the text key by which it is looked up, for the engine's modules
 * first and then for the game. One call covers both, so it belongs before the first scene that
 * uses these components is loaded.
 */
#include "games/crossing/register_crossing.h"

#include "engine/animation/register_animation.h"
#include "engine/physics/register_physics.h"
#include "engine/reflection.h"
#include "engine/render/register_render.h"
#include "games/crossing/ai_control.h"
#include "games/crossing/autoplay.h"
#include "games/crossing/car_control.h"
#include "games/crossing/car_crash_script.h"
#include "games/crossing/destroy_after.h"
#include "games/crossing/game_manager.h"
#include "games/crossing/game_over_menu.h"
#include "games/crossing/level.h"
#include "games/crossing/level_maker.h"
#include "games/crossing/player_loadout.h"
#include "games/crossing/menu_manager.h"
#include "games/crossing/scene_sky.h"
#include "games/crossing/smooth_follow.h"
#include "games/crossing/splash.h"
#include "games/crossing/take_screen_shot.h"
#include "games/crossing/train_control.h"

void registerCrossingComponents() {
  using engine::registerComponent;
  engine::registerPhysicsComponents();
  engine::registerAnimationComponents();
  engine::registerRenderComponents();
  // A new component of the game needs its header included above and a line here; without the line
  // its name stays unknown to scene files.
  registerComponent<GameManager>("GameManager");
  registerComponent<Level>("Level");
  registerComponent<LevelMaker>("LevelMaker");
  registerComponent<CarControl>("CarControl");
  // The keys repeat the class names letter for letter, here with a lower-case "c". Scene files
  // hold the key, so changing one means changing the scenes that use it.
  registerComponent<AIcontrol>("AIcontrol");
  registerComponent<TrainControl>("TrainControl");
  registerComponent<CarCrashScript>("CarCrashScript");
  registerComponent<PlayerLoadout>("PlayerLoadout");
  registerComponent<SmoothFollow>("SmoothFollow");
  registerComponent<SceneSky>("SceneSky");
  registerComponent<DestroyAfter>("DestroyAfter");
  registerComponent<Autoplay>("Autoplay");
  // This type has no header of its own name in the list above; it comes in through one of the
  // others.
  registerComponent<AutoplayFlow>("AutoplayFlow");
  registerComponent<MenuManager>("MenuManager");
  registerComponent<GameOverMenu>("GameOverMenu");
  registerComponent<Splash>("Splash");
  registerComponent<takeScreenShot>("takeScreenShot");
}
