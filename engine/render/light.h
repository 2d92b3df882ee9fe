#pragma once
// A directional light shining along its node's forward axis. The renderer uses the first
// enabled one in the tree; without any, meshes get only the ambient light.
#include "engine/color.h"
#include "engine/component.h"
#include "engine/reflection.h"

namespace engine {

class Light : public Component {
 public:
  Color color;
  float intensity = 1;  // multiplies the colour

  static void Reflect(Reflection<Light>& r) { r.field("color", &Light::color).field("intensity", &Light::intensity); }
};

}  // namespace engine
