/*
 * Holds the gravity vector and a symmetric matrix of which layers collide, which PhysicsScene
 * consults when it decides whether two objects may pair.
 */
#include "engine/physics/physics.h"

#include <string>

#include "engine/log.h"

namespace engine {

glm::vec3 Physics::gravity{0, -9.81f, 0};
std::array<LayerMask, kLayerCount> Physics::layerMasks_ = [] {
  std::array<LayerMask, kLayerCount> masks{};
  masks.fill(kAllLayers);
  return masks;
}();
std::uint32_t Physics::layerRevision_ = 0;

namespace {
bool validLayer(int layer) { return layer >= 0 && layer < kLayerCount; }
// The layer must already be in range; the unsigned 1 keeps a shift by 31 well defined.
LayerMask bit(int layer) { return LayerMask{1} << layer; }
}  // namespace

void Physics::setLayerCollision(int a, int b, bool collide) {
  if (!validLayer(a) || !validLayer(b)) {
    log::error("Physics::setLayerCollision: layers are 0 to 31 (got " + std::to_string(a) + " and " +
               std::to_string(b) + "); nothing changed");
    return;
  }
  LayerMask& maskOfA = layerMasks_[static_cast<std::size_t>(a)];
  LayerMask& maskOfB = layerMasks_[static_cast<std::size_t>(b)];
  if (collide) {
    maskOfA |= bit(b);
    maskOfB |= bit(a);
  } else {
    maskOfA &= ~bit(b);
    maskOfB &= ~bit(a);
  }
  // Counts accepted calls, even one that leaves the masks as they were; a PhysicsScene copies the
  // value when it is built.
  ++layerRevision_;
}

bool Physics::layersCollide(int a, int b) {
  return validLayer(a) && validLayer(b) && (layerMasks_[static_cast<std::size_t>(a)] & bit(b)) != 0;
}

}  // namespace engine
