/*
 * Predicts obstacle boxes by evaluating the playing clip at a later time instead of stepping the
 * world. gather() records the solid colliders and, for an animated one, its offset from the
 * animated node. boxAt() then combines the parent's pose, the sampled pose and that offset, and
 * encloses the result in an axis-aligned box. The list is a snapshot: obstacles created afterwards
 * appear only after another gather(), which also renumbers the indices.
 */
#include "games/crossing/hazard_forecast.h"

#include <algorithm>

#include "games/crossing/crossing_tags.h"

namespace {

// The collider's shape as a box in its node's space: centre and half extents.
void localBox(const engine::Collider& collider, glm::vec3& centre, glm::vec3& half) {
  engine::ColliderShape shape = collider.shape();
  centre = collider.center;
  switch (shape.kind) {
    case engine::ColliderShape::Kind::Box:
      half = shape.size * 0.5f;
      return;
    case engine::ColliderShape::Kind::Sphere:
      half = glm::vec3(shape.radius);
      return;
    case engine::ColliderShape::Kind::Capsule:
      // The radius holds across the capsule and half the full height along its axis: radius 0.5,
      // height 2 and axis index 1 give (0.5, 1, 0.5).
      half = glm::vec3(shape.radius);
      half[static_cast<int>(shape.direction)] = shape.height * 0.5f;
      return;
  }
}

const engine::AnimationClip* playingClip(const engine::Animation& animation) {
  // One clip decides the pose: the first in list order that is playing. Null entries are skipped.
  for (const auto& clip : animation.clips)
    if (clip && animation.isPlaying(clip->name)) return clip.get();
  return nullptr;
}

glm::mat4 poseMatrix(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
  // Scaling the rotation's columns and then setting the translation gives translation * rotation *
  // scale, so the scale acts along the node's own axes.
  glm::mat4 matrix = glm::mat4_cast(rotation);
  matrix[0] *= scale.x;
  matrix[1] *= scale.y;
  matrix[2] *= scale.z;
  matrix[3] = glm::vec4(position, 1);
  return matrix;
}

}  // namespace

Box colliderBox(const engine::Collider& collider, const glm::mat4& nodeToWorld) {
  glm::vec3 centre(0), half(0);
  localBox(collider, centre, half);
  // The box starts inside out, so the first corner replaces both bounds.
  Box box{glm::vec3(1e30f), glm::vec3(-1e30f)};
  for (int corner = 0; corner < 8; ++corner) {
    // The bits of the index pick the signs: corner 5 (binary 101) gives (1, -1, 1). All eight are
    // needed, since after a rotation any of them can be the extreme one.
    glm::vec3 sign((corner & 1) ? 1 : -1, (corner & 2) ? 1 : -1, (corner & 4) ? 1 : -1);
    glm::vec3 world = glm::vec3(nodeToWorld * glm::vec4(centre + sign * half, 1));
    box.min = glm::min(box.min, world);
    box.max = glm::max(box.max, world);
  }
  return box;
}

void HazardForecast::gather(const engine::World& world) {
  hazards_.clear();
  for (std::string_view tag : {crossing_tags::kDead, crossing_tags::kTrain})
    for (engine::Node* node : world.findAllWithTag(tag)) {
      std::vector<engine::Collider*> colliders;
      node->getComponents(colliders);
      for (engine::Collider* collider : colliders)
        if (!collider->isTrigger) add(*collider);
    }
}

void HazardForecast::add(engine::Collider& collider) {
  Hazard hazard;
  hazard.collider = &collider;
  if (auto* animation = collider.node().getComponentInParent<engine::Animation>()) {
    hazard.animation = animation;
    // Both matrices are read at the same moment, so the animated node's current pose cancels out.
    // The offset stays right as long as nothing between that node and the collider moves by
    // itself.
    hazard.animatedToCollider = animation->transform().worldToLocalMatrix() * collider.transform().localToWorldMatrix();
  }
  hazards_.push_back(hazard);
}

glm::mat4 HazardForecast::animatedPoseAt(const engine::Animation& animation, float seconds) const {
  const engine::Transform& transform = animation.transform();
  glm::vec3 position = transform.localPosition;
  glm::quat rotation = transform.localRotation;
  glm::vec3 scale = transform.localScale;
  if (const engine::AnimationClip* clip = playingClip(animation)) {
    // Seconds are scaled by the playing speed: 1.2 elapsed, speed 2 and 0.5 s ahead ask for time
    // 2.2, which localTime() maps into the clip. A negative speed counts as 0.
    const float time = clip->localTime(animation.elapsed() + seconds * std::max(animation.speed, 0.0f));
    // A clip without keys for a channel keeps the node's current local value there.
    if (!clip->position.empty()) position = engine::sampleTrack(clip->position, time);
    if (!clip->rotation.empty()) rotation = engine::Transform::eulerToQuat(engine::sampleTrack(clip->rotation, time));
    if (!clip->scale.empty()) scale = engine::sampleTrack(clip->scale, time);
  }
  const engine::Node* parent = animation.node().parent();
  // The parent is taken where it stands now; only the animated node's own motion is forecast.
  const glm::mat4 parentToWorld = parent ? parent->transform().localToWorldMatrix() : glm::mat4(1);
  return parentToWorld * poseMatrix(position, rotation, scale);
}

bool HazardForecast::boxAt(std::size_t index, float seconds, Box& box) const {
  const Hazard& hazard = hazards_[index];
  const engine::Collider* collider = hazard.collider.get();
  // A disabled or inactive collider counts as gone too, and `box` is then left untouched.
  if (!collider || !collider->isActiveAndEnabled()) return false;
  const engine::Animation* animation = hazard.animation.get();
  // Without an animation the current pose is the answer for any `seconds`.
  const glm::mat4 nodeToWorld = animation ? animatedPoseAt(*animation, seconds) * hazard.animatedToCollider
                                          : collider->transform().localToWorldMatrix();
  box = colliderBox(*collider, nodeToWorld);
  return true;
}
