#pragma once
// Scene-wide look: the ambient light and the sky behind cameras that clear to the sky.
//   RenderSettings::current().skybox = world.resources().loadRecord<SkyMaterial>("materials/Dusk.json");
// switches the sky from the next frame on. Both are records, so they can live in assets.
#include <memory>

#include "engine/color.h"
#include "engine/reflection.h"

namespace engine {

// A vertical gradient: the colour straight up, at the horizon and straight down; directions in
// between blend linearly with their height.
struct SkyMaterial {
  Color topColor{0.25f, 0.45f, 0.85f, 1};
  Color horizonColor{0.80f, 0.88f, 0.95f, 1};
  Color bottomColor{0.35f, 0.33f, 0.30f, 1};

  static void Reflect(Reflection<SkyMaterial>& r) {
    r.field("topColor", &SkyMaterial::topColor)
        .field("horizonColor", &SkyMaterial::horizonColor)
        .field("bottomColor", &SkyMaterial::bottomColor);
  }
};

struct RenderSettings {
  Color ambientColor{0.35f, 0.35f, 0.40f, 1};
  // Null: cameras that clear to the sky clear to their background colour instead.
  std::shared_ptr<SkyMaterial> skybox = std::make_shared<SkyMaterial>();

  // The settings the renderer reads each frame; game code edits or replaces them.
  static RenderSettings& current();

  static void Reflect(Reflection<RenderSettings>& r) {
    r.field("ambientColor", &RenderSettings::ambientColor).field("skybox", &RenderSettings::skybox);
  }
};

}  // namespace engine
