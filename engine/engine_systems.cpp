/*
 * Joins shared input, UI events, tweens and audio to one world and takes them off in reverse
 * order.
 */
#include "engine/engine_systems.h"

#include "engine/input.h"
#include "engine/tween/tween.h"
#include "engine/world.h"

namespace engine {

EngineSystems::EngineSystems(World& world, AudioOutput* output) : world_(world) {
  Input::shared().reset();
  world.addSystem(&Input::shared());
  world.addSystem(&uiEvents_);
  TweenManager::shared().attach(world);
  audio_ = std::make_unique<AudioSystem>(world, output ? *output : silence_);
}

EngineSystems::~EngineSystems() {
  // Reset by hand, since a member would otherwise outlive the steps below.
  audio_.reset();
  TweenManager::shared().detach();
  world_.removeSystem(&uiEvents_);
  world_.removeSystem(&Input::shared());
}

}  // namespace engine
