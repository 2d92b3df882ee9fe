/*
 * Turns ray and line queries into Bullet ray tests and maps the hits back to engine colliders.
 * Raycast and RaycastAll check the ray, let the current scene place what is pending, then run
 * rayTest with a callback that keeps either the nearest accepted hit or all of them. Both
 * callbacks share one filter, which drops unwanted triggers before the shape test and unwanted
 * layers after it. Linecast is a Raycast along the difference of its two points.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include <btBulletDynamicsCommon.h>

#include "engine/log.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/physics_system.h"

// Ray casts and line tests (declared in physics.h).

namespace engine {

namespace {

struct Ray {
  glm::vec3 origin{0};
  glm::vec3 direction{0};  // unit length
  float length = 0;
};

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The scene to query, with everything enabled so far placed; nullptr (logged) without a system.
PhysicsScene* sceneFor(const char* query) {
  PhysicsSystem* system = PhysicsSystem::current();
  if (!system) {
    log::warning(std::string("Physics::") + query + ": no PhysicsSystem runs; nothing is hit");
    return nullptr;
  }
  // This may create and destroy Bullet objects, so it has to finish before rayTest starts walking
  // the world.
  system->scene().flush();
  return &system->scene();
}

std::optional<Ray> makeRay(const char* query, const glm::vec3& origin, const glm::vec3& direction, float maxDistance) {
  const float length = glm::length(direction);
  // Written as !(length > 0) so that a NaN length is refused along with zero.
  if (!finite(origin) || !finite(direction) || !(length > 0) || std::isnan(maxDistance)) {
    log::error(std::string("Physics::") + query + ": the ray needs a finite origin, a finite non-zero direction and a distance; nothing is hit");
    return std::nullopt;
  }
  // A zero or negative distance is a valid request that reaches nothing, so it fails without a log
  // line.
  if (!(maxDistance > 0)) return std::nullopt;
  // An infinite distance passes the checks above and is cut to 10000 m here.
  return Ray{origin, direction / length, std::min(maxDistance, kMaxRayDistance)};
}

// Which hits a query takes: triggers only when asked, colliders only on the masked layers.
class HitFilter {
 public:
  HitFilter(const PhysicsScene& scene, LayerMask mask, QueryTriggers triggers)
      : scene_(scene), mask_(mask), triggers_(triggers) {}

  bool wants(const btBroadphaseProxy* proxy) const {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return triggers_ == QueryTriggers::Collide || !(object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
  }

  // The collider hit, or nullptr when the filter leaves it out.
  Collider* accept(const btCollisionWorld::LocalRayResult& result) const {
    // A compound shape names its child by the "triangle index".
    int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    Collider* collider = scene_.memberAt(*result.m_collisionObject, child);
    if (!collider) return nullptr;
    const int layer = collider->node().layer;
    // Tests the node's layer as it is now, not the one in the record, so a node on layer 40 is
    // left out of queries even though it collides as layer 0. The shift binds before the &: mask
    // 0b100 with layer 2 gives 1, with layer 1 gives 0.
    return layer >= 0 && layer < kLayerCount && (mask_ >> layer & 1u) ? collider : nullptr;
  }

 private:
  const PhysicsScene& scene_;
  LayerMask mask_;
  QueryTriggers triggers_;
};

RaycastHit hitOf(const Ray& ray, const btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace,
                 Collider& collider) {
  // Bullet may report the normal in the object's own frame; only the rotation is applied, since a
  // normal has no position.
  btVector3 normal = normalInWorldSpace
                         ? result.m_hitNormalLocal
                         : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
  RaycastHit hit;
  // The fraction runs from 0 to 1 over the cut ray: 0.25 of a 40 m ray is 10 m.
  hit.distance = result.m_hitFraction * ray.length;
  hit.point = ray.origin + ray.direction * hit.distance;
  hit.normal = glm::normalize(toGlm(normal));
  hit.collider = &collider;
  return hit;
}

class NearestHit final : public btCollisionWorld::RayResultCallback {
 public:
  NearestHit(const Ray& ray, const HitFilter& filter) : ray_(ray), filter_(filter) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.wants(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    Collider* collider = filter_.accept(result);
    // Leaving the fraction alone keeps a rejected collider from hiding an accepted one behind it.
    if (!collider) return m_closestHitFraction;
    // Bullet skips whatever lies beyond this fraction, so a later accepted hit is nearer and may
    // overwrite the stored one.
    m_closestHitFraction = result.m_hitFraction;
    // hasHit() tests this pointer, so it is set for accepted hits only.
    m_collisionObject = result.m_collisionObject;
    hit = hitOf(ray_, result, normalInWorldSpace, *collider);
    return result.m_hitFraction;
  }
  RaycastHit hit;

 private:
  const Ray& ray_;
  const HitFilter& filter_;
};

class AllHits final : public btCollisionWorld::RayResultCallback {
 public:
  AllHits(const Ray& ray, const HitFilter& filter) : ray_(ray), filter_(filter) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.wants(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    if (Collider* collider = filter_.accept(result)) {
      m_collisionObject = result.m_collisionObject;
      hits.push_back(hitOf(ray_, result, normalInWorldSpace, *collider));
    }
    return m_closestHitFraction;  // unchanged: every hit along the whole ray is wanted
  }
  std::vector<RaycastHit> hits;

 private:
  const Ray& ray_;
  const HitFilter& filter_;
};

btVector3 endOf(const Ray& ray) { return toBullet(ray.origin + ray.direction * ray.length); }

}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask layerMask,
                      RaycastHit* hit, QueryTriggers triggers) {
  std::optional<Ray> ray = makeRay("Raycast", origin, direction, maxDistance);
  // A refused ray skips the scene lookup, so it neither flushes nor logs a second message.
  PhysicsScene* scene = ray ? sceneFor("Raycast") : nullptr;
  if (!scene) return false;
  HitFilter filter(*scene, layerMask, triggers);
  NearestHit nearest(*ray, filter);
  scene->world().rayTest(toBullet(ray->origin), endOf(*ray), nearest);
  if (!nearest.hasHit()) return false;
  // On a miss the caller's RaycastHit keeps its old contents.
  if (hit) *hit = nearest.hit;
  return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            LayerMask layerMask, QueryTriggers triggers) {
  std::optional<Ray> ray = makeRay("RaycastAll", origin, direction, maxDistance);
  PhysicsScene* scene = ray ? sceneFor("RaycastAll") : nullptr;
  if (!scene) return {};
  HitFilter filter(*scene, layerMask, triggers);
  AllHits all(*ray, filter);
  scene->world().rayTest(toBullet(ray->origin), endOf(*ray), all);
  // Bullet reports hits in the order it visits objects, not by distance. A body can appear several
  // times, once for each of its colliders that is hit.
  std::sort(all.hits.begin(), all.hits.end(),
            [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  // A member of a local is not moved implicitly on return, so without std::move the vector would
  // be copied.
  return std::move(all.hits);
}

bool Physics::Linecast(const glm::vec3& start, const glm::vec3& end, LayerMask layerMask, RaycastHit* hit,
                       QueryTriggers triggers) {
  const float length = glm::length(end - start);
  // Equal points would otherwise reach makeRay as a zero direction and be logged as an error;
  // non-finite points still go on to be reported there.
  if (length == 0 && finite(start)) return false;  // a point crosses nothing
  // The unnormalised difference serves as direction and its length as the reach, so the ray stops
  // at `end`, or at 10000 m if that comes first.
  return Raycast(start, end - start, length, layerMask, hit, triggers);
}

}  // namespace engine
