#pragma once
// Settings shared by every body (gravity, which layers collide) and queries against the
// colliders of the running PhysicsSystem. Metres and seconds; layers are node layers 0..31 and a
// layer mask has one bit per layer.
//
// Queries see the bodies as the last physics step left them, plus colliders enabled since.
// Triggers are left out unless asked for; a ray that starts inside a collider does not hit it.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object.h"

namespace engine {

class Collider;

using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xffffffffu;
inline constexpr int kLayerCount = 32;
// Longer rays are cut to this length (metres), which keeps hit distances precise in floats.
inline constexpr float kMaxRayDistance = 10000;

enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
  glm::vec3 point{0};   // world, metres
  glm::vec3 normal{0};  // the surface normal at the point, unit length
  float distance = 0;   // metres from the ray's origin
  Ref<Collider> collider;
};

class Physics {
 public:
  static glm::vec3 gravity;  // m/s², read at every step; (0, -9.81, 0) at first

  // Whether colliders on layers a and b collide and see each other as triggers; all pairs do at
  // first. Takes effect at the next step.
  static void setLayerCollision(int a, int b, bool collide);
  static bool layersCollide(int a, int b);

  // The nearest collider on a layer in `layerMask` along the ray, within `maxDistance`.
  // `direction` need not be unit length; a zero or non-finite one is an error (no hit).
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kMaxRayDistance,
                      LayerMask layerMask = kAllLayers, RaycastHit* hit = nullptr,
                      QueryTriggers triggers = QueryTriggers::Ignore);
  // Every collider along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance = kMaxRayDistance, LayerMask layerMask = kAllLayers,
                                            QueryTriggers triggers = QueryTriggers::Ignore);
  // The nearest collider between two points.
  static bool Linecast(const glm::vec3& start, const glm::vec3& end, LayerMask layerMask = kAllLayers,
                       RaycastHit* hit = nullptr, QueryTriggers triggers = QueryTriggers::Ignore);

 private:
  friend class PhysicsScene;

  static std::array<LayerMask, kLayerCount> layerMasks_;  // bit b of entry a: layers a and b collide
  static std::uint32_t layerRevision_;                    // grows with every change of the matrix
};

}  // namespace engine
