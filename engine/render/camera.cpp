/*
 * Picks cameras from the current world and converts points between world, viewport and screen
 * space. The conversions go through a camera-local frame with +Z forward, scaled by
 * halfExtentAtUnitDistance. projectionMatrix takes its angle and aspect from that same extent, so
 * rays and projected points agree with the drawn picture. Nothing is cached; results follow the
 * current fields, transform and picture size.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/device.h"
#include "engine/render/render_targets.h"
#include "engine/world.h"

namespace engine {

Camera* Camera::main() {
  std::vector<Camera*> cameras = allCameras();
  auto tagged = std::find_if(cameras.begin(), cameras.end(), [](Camera* c) { return c->node().tag == "MainCamera"; });
  if (tagged != cameras.end()) return *tagged;
  return cameras.empty() ? nullptr : cameras.front();
}

std::vector<Camera*> Camera::allCameras() {
  World* world = World::current();
  if (!world) return {};
  std::vector<Camera*> cameras = world->findObjectsOfType<Camera>();
  std::erase_if(cameras, [](Camera* c) { return !c->isActiveAndEnabled(); });
  return cameras;
}

glm::ivec2 Camera::pixelSize() const {
  if (!targetTexture.empty())
    if (auto size = RenderTargets::shared().size(targetTexture)) return *size;
  // At least one pixel each way, so aspect() never divides by a zero height.
  return {std::max(device().screenWidth, 1), std::max(device().screenHeight, 1)};
}

float Camera::aspect() const {
  glm::vec2 size = pixelSize();
  return size.x / size.y;
}

glm::vec2 Camera::halfExtentAtUnitDistance() const {
  // A field of view outside (0, 180) degrees has no picture; keep it just inside.
  float degrees = std::clamp(fieldOfView, 0.01f, 179.0f);
  // With 60 degrees this is tan(30) = 0.577; a 2:1 picture then gets a half width of 1.155.
  float halfHeight = std::tan(glm::radians(degrees) / 2);
  return {halfHeight * aspect(), halfHeight};
}

glm::vec2 Camera::clipRange() const {
  float nearPlane = std::max(nearClipPlane, 1e-4f);
  // Keeps the depth range from being empty: near 0.3 with far 0.1 gives far 0.3003.
  return {nearPlane, std::max(farClipPlane, nearPlane * 1.001f)};
}

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& world) const {
  glm::vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
  // Behind the camera local.z is negative, which mirrors x and y, so callers must check the
  // returned z before using them.
  glm::vec2 ndc = glm::vec2(local) / (local.z * halfExtentAtUnitDistance());
  return {ndc * 0.5f + 0.5f, local.z};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
  glm::vec3 viewport = worldToViewportPoint(world);
  return {glm::vec2(viewport) * glm::vec2(pixelSize()), viewport.z};
}

glm::vec3 Camera::viewportToWorldPoint(const glm::vec3& viewport) const {
  glm::vec2 ndc = glm::vec2(viewport) * 2.0f - 1.0f;
  glm::vec3 local(ndc * halfExtentAtUnitDistance() * viewport.z, viewport.z);
  return transform().position() + transform().rotation() * local;
}

Ray Camera::screenPointToRay(const glm::vec2& screen) const {
  return viewportPointToRay(screen / glm::vec2(pixelSize()));
}

Ray Camera::viewportPointToRay(const glm::vec2& viewport) const {
  glm::vec2 ndc = viewport * 2.0f - 1.0f;
  glm::vec3 direction = glm::normalize(transform().rotation() * glm::vec3(ndc * halfExtentAtUnitDistance(), 1));
  // The origin lies on the near plane, so distances along the ray are not measured from the
  // camera's position.
  return {viewportToWorldPoint({viewport, clipRange().x}), direction};
}

glm::mat4 Camera::viewMatrix() const {
  // Node scale is left out, as in worldToViewportPoint.
  glm::mat4 cameraToWorld = glm::translate(glm::mat4(1), transform().position()) * glm::mat4_cast(transform().rotation());
  // The engine's camera looks along +Z; OpenGL's eye space looks down -Z.
  return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
  glm::vec2 halfExtent = halfExtentAtUnitDistance();
  glm::vec2 clip = clipRange();
  // atan undoes the tan, giving back the clamped vertical angle in radians.
  return glm::perspective(2 * std::atan(halfExtent.y), halfExtent.x / halfExtent.y, clip.x, clip.y);
}

}  // namespace engine
