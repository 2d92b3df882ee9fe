#pragma once
// A perspective camera looking along its node's forward axis (+Z of the node), up being the
// node's up. Viewport coordinates run 0..1 from the bottom-left corner of the camera's picture;
// screen coordinates are pixels from that corner, y up (as input positions are). The picture is
// the camera's render target, or the screen (device().screenWidth x screenHeight) when
// targetTexture is empty. A camera naming an undefined target draws nothing (the renderer says so
// once) and projects as if onto the screen. The projections need no renderer, so game logic gets
// the same answers headless and windowed.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/reflection.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor };

template <>
struct EnumNames<CameraClearFlags> {
  static constexpr std::array names{std::string_view("Skybox"), std::string_view("SolidColor")};
};

struct Ray {
  glm::vec3 origin{0};
  glm::vec3 direction{0, 0, 1};  // unit length
  glm::vec3 point(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  float fieldOfView = 60;      // vertical, degrees
  float nearClipPlane = 0.3f;  // world units in front of the camera
  float farClipPlane = 1000;
  // Skybox: the sky of RenderSettings::current() (the background colour when it has none).
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  float depth = 0;            // cameras draw in increasing depth, each over the ones before
  std::string targetTexture;  // render-target name; empty: the screen

  // The first enabled camera tagged "MainCamera", else the first enabled camera, in tree
  // order; nullptr when there is none (or no world).
  static Camera* main();
  // The enabled cameras of the current world, in tree order.
  static std::vector<Camera*> allCameras();

  // Size of the camera's picture in pixels.
  glm::ivec2 pixelSize() const;
  float aspect() const;

  // x, y: viewport position; z: distance in front of the camera along its forward axis, in
  // world units (negative behind it). A point in the camera's own plane has no projection.
  glm::vec3 worldToViewportPoint(const glm::vec3& world) const;
  // x, y: pixels; z as above.
  glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
  // The point at viewport x, y and z world units in front of the camera.
  glm::vec3 viewportToWorldPoint(const glm::vec3& viewport) const;
  // The ray from the near plane through a point of the picture, away from the camera.
  Ray screenPointToRay(const glm::vec2& screen) const;
  Ray viewportPointToRay(const glm::vec2& viewport) const;

  // For the renderer: world to eye space (OpenGL's, looking down -Z) and eye to clip space.
  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix() const;
  // Half the picture's width and height at one unit in front of the camera.
  glm::vec2 halfExtentAtUnitDistance() const;

  static void Reflect(Reflection<Camera>& r) {
    r.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("depth", &Camera::depth)
        .field("targetTexture", &Camera::targetTexture);
  }

 private:
  // The clip planes as used: near above zero, far beyond near.
  glm::vec2 clipRange() const;
};

}  // namespace engine
