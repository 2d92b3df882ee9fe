#pragma once
// Shared pieces of the rendering tests: a world fixture that also puts back the global facts
// rendering reads (screen size, render targets, render settings), and node helpers.
#include <gtest/gtest.h>

#include <string>

#include "engine/device.h"
#include "engine/render/camera.h"
#include "engine/render/register_render.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_targets.h"
#include "tests/engine/engine_test_support.h"

namespace engine::testing {

class RenderTest : public EngineTest {
 protected:
  RenderTest() : savedDevice_(device()), savedSettings_(RenderSettings::current()) {
    registerRenderComponents();
    RenderTargets::shared().clear();
  }
  ~RenderTest() override {
    device() = savedDevice_;
    RenderSettings::current() = savedSettings_;
    RenderTargets::shared().clear();
  }

  void setScreen(int width, int height) {
    device().screenWidth = width;
    device().screenHeight = height;
  }

  // A camera node at `position` turned by euler `degrees`.
  Camera* addCamera(const glm::vec3& position = glm::vec3(0), const glm::vec3& degrees = glm::vec3(0),
                    const std::string& name = "Camera") {
    Node* node = world.createNode(name);
    node->transform().localPosition = position;
    node->transform().setLocalEulerAngles(degrees);
    return node->addComponent<Camera>();
  }

 private:
  DeviceInfo savedDevice_;
  RenderSettings savedSettings_;
};

}  // namespace engine::testing
