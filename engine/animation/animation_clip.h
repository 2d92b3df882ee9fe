#pragma once
// A clip of designer-made motion: keyframed tracks of one node's local position, euler rotation
// and scale, with straight lines between keys. Seconds; metres; degrees.
//
//   {"name": "Cross", "wrapMode": "Loop",
//    "position": [{"time": 0, "value": [0, 0, -20]}, {"time": 4, "value": [0, 0, 20]}]}
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/reflection.h"

namespace engine {

enum class WrapMode {
  Once,      // plays to the end, holds the last keys and stops
  Loop,      // starts again from the beginning
  PingPong,  // runs back to the beginning, then forwards again, and so on
};

template <>
struct EnumNames<WrapMode> {
  static constexpr std::array<std::string_view, 3> names{"Once", "Loop", "PingPong"};
};

struct VectorKey {
  float time = 0;  // seconds from the clip's start
  glm::vec3 value{0};

  static void Reflect(Reflection<VectorKey>& r);
};

struct AnimationClip {
  std::string name;
  WrapMode wrapMode = WrapMode::Once;
  // Each track with keys drives its property; keys in time order.
  std::vector<VectorKey> position;  // local position, metres
  std::vector<VectorKey> rotation;  // local euler angles, degrees (keys past 360 spin on)
  std::vector<VectorKey> scale;     // local scale

  // The time of the last key of any track, seconds.
  float length() const;
  // The time within the clip `elapsed` seconds after it started, as the wrap mode maps it.
  float localTime(float elapsed) const;
  // Empty when every track's keys are in time order; otherwise the name of a track that is not.
  std::string_view unorderedTrack() const;

  static void Reflect(Reflection<AnimationClip>& r);
};

// The value of a track at `time`: the first key's value before it, the last key's after it,
// and a straight line between the two keys around it. `keys` is not empty and in time order.
glm::vec3 sampleTrack(const std::vector<VectorKey>& keys, float time);

}  // namespace engine
