/*
 * A single registerComponent call ties the ParticleEffect type to the string "ParticleEffect".
 */
#include "engine/effects/register_effects.h"

#include "engine/effects/particle_effect.h"
#include "engine/reflection.h"

namespace engine {

void registerEffectComponents() { registerComponent<ParticleEffect>("ParticleEffect"); }

}  // namespace engine
