/*
 * Plays one keyframed clip at a time on the component's own node. Play picks a clip, refuses one
 * with unsorted keys and poses the clip's start; Update then adds each frame's time to elapsed_,
 * maps it into the clip and poses again. A null playing_ means idle: Stop and the end of a Once
 * clip clear it, and the last pose stays.
 */
#include "engine/animation/animation.h"

#include <algorithm>

#include "engine/log.h"

namespace engine {

void AnimationTrigger::Reflect(Reflection<AnimationTrigger>& r) {
  r.field("name", &AnimationTrigger::name).field("clip", &AnimationTrigger::clip);
}

// The cast selects the Play that takes a name; the bare member pointer would be ambiguous between
// the overloads.
void Animation::Reflect(Reflection<Animation>& r) {
  r.field("clips", &Animation::clips)
      .field("defaultClip", &Animation::defaultClip)
      .field("playAutomatically", &Animation::playAutomatically)
      .field("triggers", &Animation::triggers)
      .field("speed", &Animation::speed)
      .field("unscaledTime", &Animation::unscaledTime)
      .operation("Play", static_cast<bool (Animation::*)(const std::string&)>(&Animation::Play))
      .operation("Stop", &Animation::Stop)
      .operation("SetTrigger", &Animation::SetTrigger);
}

std::shared_ptr<const AnimationClip> Animation::findClip(std::string_view clipName) const {
  for (const auto& clip : clips)
    if (clip && clip->name == clipName) return clip;
  return nullptr;
}

bool Animation::Play() {
  if (!defaultClip.empty()) return Play(defaultClip);
  auto first = std::find_if(clips.begin(), clips.end(), [](const auto& clip) { return clip != nullptr; });
  if (first == clips.end()) {
    log::error(describe() + ".Play: there are no clips to play");
    return false;
  }
  return Play((*first)->name);
}

bool Animation::Play(const std::string& clipName) {
  std::shared_ptr<const AnimationClip> clip = findClip(clipName);
  if (!clip) {
    log::error(describe() + ".Play: no clip named \"" + clipName + "\"");
    return false;
  }
  // sampleTrack searches the keys by halves and length() reads only the last one, so both need
  // sorted keys.
  if (std::string_view track = clip->unorderedTrack(); !track.empty()) {
    log::error(describe() + ".Play: the " + std::string(track) + " keys of clip \"" + clipName +
               "\" are not in time order; it does not play");
    return false;
  }
  playing_ = std::move(clip);
  elapsed_ = 0;
  pose(*playing_, 0);
  return true;
}

void Animation::Stop() { playing_.reset(); }

void Animation::SetTrigger(const std::string& triggerName) {
  auto trigger = std::find_if(triggers.begin(), triggers.end(),
                              [&](const AnimationTrigger& t) { return t.name == triggerName; });
  if (trigger == triggers.end()) {
    log::error(describe() + ".SetTrigger: no trigger named \"" + triggerName + "\"");
    return;
  }
  Play(trigger->clip);
}

void Animation::OnEnable() {
  if (playAutomatically && !clips.empty()) Play();
}

void Animation::Update() {
  if (!playing_) return;
  const float frame = unscaledTime ? time().unscaledDeltaTime : time().deltaTime;
  // Speed 2 over a 0.02 s frame adds 0.04 s; a negative speed adds nothing.
  elapsed_ += frame * std::max(speed, 0.0f);
  const AnimationClip& clip = *playing_;
  pose(clip, clip.localTime(elapsed_));
  // Tested after posing so that the final keys are applied: at 1.01 s of a 1 s clip, localTime
  // clamps to 1, the node takes the last pose, and then playing ends.
  if (clip.wrapMode == WrapMode::Once && elapsed_ >= clip.length()) playing_.reset();
}

void Animation::pose(const AnimationClip& clip, float clipTime) {
  Transform& t = transform();
  // A track without keys leaves its property alone, and has to be skipped because sampleTrack
  // reads the first key.
  if (!clip.position.empty()) t.localPosition = sampleTrack(clip.position, clipTime);
  if (!clip.rotation.empty()) t.setLocalEulerAngles(sampleTrack(clip.rotation, clipTime));
  if (!clip.scale.empty()) t.localScale = sampleTrack(clip.scale, clipTime);
}

}  // namespace engine
