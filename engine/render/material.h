#pragma once
// How a mesh looks: a colour, an optional picture multiplied by it, and whether the light
// shades it. A colour alpha below 1 (or a picture with see-through pixels) blends it over what
// is behind.
#include <memory>

#include "engine/color.h"
#include "engine/reflection.h"
#include "engine/sprite.h"

namespace engine {

struct Material {
  Color color;
  std::shared_ptr<const Sprite> texture;  // null: the plain colour
  bool unlit = false;                     // true: drawn in its own colour, ignoring the lights

  static void Reflect(Reflection<Material>& r) {
    r.field("color", &Material::color).field("texture", &Material::texture).field("unlit", &Material::unlit);
  }
};

}  // namespace engine
