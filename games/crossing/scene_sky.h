#pragma once
// The sky of a scene, set when the scene's node awakes: the sky is shared by every scene, so a
// reloaded level starts under its own sky again after a crash changed it.
#include <memory>

#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/render/render_settings.h"

class SceneSky : public engine::Component {
 public:
  std::shared_ptr<engine::SkyMaterial> skybox;  // null: cameras clear to their background colour

  void Awake() override { engine::RenderSettings::current().skybox = skybox; }

  static void Reflect(engine::Reflection<SceneSky>& r) { r.field("skybox", &SceneSky::skybox); }
};
