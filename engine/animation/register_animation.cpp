/*
 * Pairs three component classes with the string names that other code and data use to ask for
 * them.
 */
#include "engine/animation/register_animation.h"

#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/animation/rotation_transition.h"
#include "engine/reflection.h"

namespace engine {

void registerAnimationComponents() {
  registerComponent<Animation>("Animation");
  registerComponent<Animator>("Animator");
  registerComponent<RotationTransition>("RotationTransition");
}

}  // namespace engine
