/*
 * Ties the title component types to plain string names, without their Tesk namespace, through
 * engine::registerComponent.
 */
#include "games/tiles/title/register_title.h"

#include "engine/reflection.h"
#include "games/tiles/title/back_to_title.h"
#include "games/tiles/title/scene_button.h"

void registerTilesTitle() {
  engine::registerComponent<Tesk::SceneButton>("SceneButton");
  engine::registerComponent<Tesk::BackToTitle>("BackToTitle");
}
