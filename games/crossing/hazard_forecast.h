#pragma once
// Where the deadly obstacles of a level will be: each obstacle collider's world box a given
// number of seconds from now, read from the clip its animation plays. A test and demo aid for
// the autoplay driver, not part of the game's rules.
#include <vector>

#include <glm/glm.hpp>

#include "engine/animation/animation.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/world.h"

struct Box {
  glm::vec3 min{0};
  glm::vec3 max{0};  // world, metres
  bool overlaps(const Box& other) const {
    return glm::all(glm::lessThanEqual(min, other.max)) && glm::all(glm::lessThanEqual(other.min, max));
  }
};

class HazardForecast {
 public:
  // Collects the solid colliders of the nodes tagged "Dead" or "Train".
  void gather(const engine::World& world);
  std::size_t size() const { return hazards_.size(); }
  // The hazard's world box `seconds` from now; false when it is gone.
  bool boxAt(std::size_t index, float seconds, Box& box) const;

 private:
  struct Hazard {
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::Animation> animation;  // the one moving it, on its node or an ancestor
    glm::mat4 animatedToCollider{1};           // the collider node's pose in the animated node's space
  };

  void add(engine::Collider& collider);
  glm::mat4 animatedPoseAt(const engine::Animation& animation, float seconds) const;

  std::vector<Hazard> hazards_;
};

// The world box of `collider` when its node has the world matrix `nodeToWorld`.
Box colliderBox(const engine::Collider& collider, const glm::mat4& nodeToWorld);
