/*
 * Does the timing and interpolation of keyframed clips. localTime folds the seconds since the
 * start into the clip's span, and sampleTrack turns that time into one track's value. Both count
 * on sorted keys, which unorderedTrack checks.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace engine {

void VectorKey::Reflect(Reflection<VectorKey>& r) { r.field("time", &VectorKey::time).field("value", &VectorKey::value); }

void AnimationClip::Reflect(Reflection<AnimationClip>& r) {
  r.field("name", &AnimationClip::name)
      .field("wrapMode", &AnimationClip::wrapMode)
      .field("position", &AnimationClip::position)
      .field("rotation", &AnimationClip::rotation)
      .field("scale", &AnimationClip::scale);
}

float AnimationClip::length() const {
  float last = 0;
  for (const auto* track : {&position, &rotation, &scale})
    if (!track->empty()) last = std::max(last, track->back().time);
  return last;
}

float AnimationClip::localTime(float elapsed) const {
  const float end = length();
  // Clips with no keys, or with keys only at time 0, end here; fmod by zero would give NaN.
  if (end <= 0) return 0;
  auto wrap = [](float value, float period) {
    float t = std::fmod(value, period);
    return t < 0 ? t + period : t;
  };
  switch (wrapMode) {
    case WrapMode::Once: return std::clamp(elapsed, 0.0f, end);
    case WrapMode::Loop: return wrap(elapsed, end);
    case WrapMode::PingPong: {
      // With an end of 4 s, 5 s elapsed gives 3 on the way back, and 9 s wraps to 1 going
      // forwards.
      float t = wrap(elapsed, 2 * end);
      return t <= end ? t : 2 * end - t;
    }
  }
  return 0;
}

std::string_view AnimationClip::unorderedTrack() const {
  auto ordered = [](const std::vector<VectorKey>& keys) {
    return std::is_sorted(keys.begin(), keys.end(), [](const VectorKey& a, const VectorKey& b) { return a.time < b.time; });
  };
  if (!ordered(position)) return "position";
  if (!ordered(rotation)) return "rotation";
  if (!ordered(scale)) return "scale";
  return {};
}

glm::vec3 sampleTrack(const std::vector<VectorKey>& keys, float time) {
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The returns above leave a time inside the track, so next is neither the first key nor the end,
  // and previous exists. Keys at 0 and 4 sampled at 1 give a share of 0.25.
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const VectorKey& key) { return t < key.time; });
  auto previous = next - 1;
  const float span = next->time - previous->time;
  const float share = span > 0 ? (time - previous->time) / span : 1;
  return glm::mix(previous->value, next->value, share);
}

}  // namespace engine
