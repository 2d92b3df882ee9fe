#pragma once
// Plays designer-made clips on its node (see animation_clip.h), stepped once per frame in
// Update on scaled time, or on real time so that it runs while the game is paused. A kinematic
// Rigidbody on the node follows the motion at the next physics step.
//
//   {"class": "Animation", "playAutomatically": false, "defaultClip": "Shake",
//    "clips": [{"asset": "animations/camera_shake.json"}, {"name": "Idle", ...}],
//    "triggers": [{"name": "Crash", "clip": "Shake"}]}
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/component.h"
#include "engine/reflection.h"

namespace engine {

// A name that SetTrigger plays the clip `clip` for.
struct AnimationTrigger {
  std::string name;
  std::string clip;

  static void Reflect(Reflection<AnimationTrigger>& r);
};

class Animation : public Component {
 public:
  std::vector<std::shared_ptr<AnimationClip>> clips;  // inline, or {"asset": "path"} shared records
  std::string defaultClip;         // what Play() plays; empty: the first clip
  bool playAutomatically = true;   // plays the default clip each time the component is enabled
  std::vector<AnimationTrigger> triggers;
  float speed = 1;                 // playback rate; 0 (or below) holds the pose
  bool unscaledTime = false;       // steps on real time instead of scaled time

  // Plays the clip from its start, posing the node at once. False (logged) when there is no
  // such clip or its keys are out of order; what played before goes on then.
  bool Play();
  bool Play(const std::string& clipName);
  // Stops where the clip is; the node keeps its pose.
  void Stop();
  // Plays the clip bound to the trigger `triggerName`.
  void SetTrigger(const std::string& triggerName);

  bool isPlaying() const { return playing_ != nullptr; }
  bool isPlaying(std::string_view clipName) const { return playing_ && playing_->name == clipName; }
  // Seconds of the playing clip since it started (times speed); 0 when nothing plays.
  float elapsed() const { return playing_ ? elapsed_ : 0; }

  void OnEnable() override;
  void Update() override;

  static void Reflect(Reflection<Animation>& r);

 private:
  std::shared_ptr<const AnimationClip> findClip(std::string_view clipName) const;
  void pose(const AnimationClip& clip, float clipTime);

  std::shared_ptr<const AnimationClip> playing_;  // kept alive even if `clips` changes
  float elapsed_ = 0;
};

}  // namespace engine
