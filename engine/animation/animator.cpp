/*
 * Runs a state machine in which each state poses one or more nodes with clips. resolve() turns the
 * authored paths and names into parts_, lengths_ and routes_, the first two indexed like states;
 * Play, SetTrigger and Update call refresh() before using them. Every change of state goes through
 * enter(), which restarts the clock and poses at once. Update advances that clock and follows a
 * route without a trigger once the state has run its length, while SetTrigger follows routes by
 * name.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/log.h"

namespace engine {

namespace {

// A playback rate as used: one that is not a positive finite number holds the pose.
float rate(float speed) { return speed > 0 && std::isfinite(speed) ? speed : 0; }

}  // namespace

void AnimatorMotion::Reflect(Reflection<AnimatorMotion>& r) {
  r.field("path", &AnimatorMotion::path).field("clip", &AnimatorMotion::clip);
}

void AnimatorState::Reflect(Reflection<AnimatorState>& r) {
  r.field("name", &AnimatorState::name).field("speed", &AnimatorState::speed).field("motions", &AnimatorState::motions);
}

void AnimatorTransition::Reflect(Reflection<AnimatorTransition>& r) {
  r.field("from", &AnimatorTransition::from).field("trigger", &AnimatorTransition::trigger).field("to", &AnimatorTransition::to);
}

void Animator::Reflect(Reflection<Animator>& r) {
  r.field("states", &Animator::states)
      .field("transitions", &Animator::transitions)
      .field("defaultState", &Animator::defaultState)
      .field("speed", &Animator::speed)
      .field("unscaledTime", &Animator::unscaledTime)
      .operation("SetTrigger", &Animator::SetTrigger)
      .operation("Play", &Animator::Play);
}

// 32-bit FNV-1a: xor in a byte, then multiply, with unsigned overflow wrapping as the hash needs.
// The cast to unsigned char gives bytes above 127 the same hash whether char is signed or not. The
// result may be negative.
int Animator::stringToHash(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return static_cast<int>(hash);
}

int Animator::stateIndex(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return kNoState;
}

void Animator::refresh() {
  // Compares counts only, so an edit that keeps both counts does not trigger a resolve here;
  // OnEnable resolves without this test.
  if (resolved_ && parts_.size() == states.size() && transitionsSeen_ == transitions.size()) return;
  resolve();
}

void Animator::resolve() {
  resolved_ = true;
  transitionsSeen_ = transitions.size();
  // After states were removed the index may point past the end; with no current state, Update and
  // SetTrigger enter the default one.
  if (current_ >= 0 && static_cast<std::size_t>(current_) >= states.size()) current_ = kNoState;
  parts_.assign(states.size(), {});
  lengths_.assign(states.size(), 0);
  for (std::size_t s = 0; s < states.size(); ++s) {
    for (const AnimatorMotion& motion : states[s].motions) {
      Node* part = motion.path.empty() ? &node() : node().findByPath(motion.path);
      const std::string where = describe() + ": state \"" + states[s].name + "\"";
      if (!motion.clip) {
        log::error(where + " has a motion without a clip; it is skipped");
        part = nullptr;
      } else if (!part) {
        log::error(where + " poses \"" + motion.path + "\", which is not below the animator; it is skipped");
      } else if (std::string_view track = motion.clip->unorderedTrack(); !track.empty()) {
        log::error(where + ": the " + std::string(track) + " keys of clip \"" + motion.clip->name +
                   "\" are not in time order; it is skipped");
        part = nullptr;
      }
      // Skipped motions are stored as null so that parts_[s][i] still belongs to motions[i], which
      // pose() relies on.
      parts_[s].push_back(part);
      // The longest usable motion sets the length: clips of 1 s and 2.5 s give a state of 2.5 s.
      if (part) lengths_[s] = std::max(lengths_[s], motion.clip->length());
    }
  }
  routes_.clear();
  for (const AnimatorTransition& transition : transitions) {
    // An empty from stands for any state, but an empty to is looked up like any other name. Routes
    // keep the authored order, and the first match wins.
    ResolvedTransition route{transition.from.empty() ? kAnyState : stateIndex(transition.from),
                             stateIndex(transition.to), transition.trigger};
    const std::string unknown = route.from == kNoState ? transition.from : route.to == kNoState ? transition.to : "";
    if (route.from == kNoState || route.to == kNoState) {
      log::error(describe() + ": a transition names the state \"" + unknown + "\", which does not exist; it is skipped");
      continue;
    }
    // Update compares from with the current state's index, which the any-state marker does not
    // match.
    if (route.from == kAnyState && route.trigger.empty()) {
      log::error(describe() + ": the transition to \"" + transition.to +
                 "\" has neither a state to leave nor a trigger, so it never fires; it is skipped");
      continue;
    }
    routes_.push_back(std::move(route));
  }
}

// Enabling starts over from the default state instead of resuming, and allows the error about
// missing states to be logged once more.
void Animator::OnEnable() {
  resolve();
  current_ = kNoState;
  reportedEmpty_ = false;
  if (!states.empty()) enterDefault();
}

void Animator::enterDefault() {
  // An unknown default name is logged by Play and the first state is used instead. Callers make
  // sure that states is not empty, since enter(0) needs one.
  if (defaultState.empty() || !Play(defaultState)) enter(0);
}

bool Animator::Play(const std::string& stateName) {
  refresh();
  int state = stateIndex(stateName);
  if (state == kNoState) {
    log::error(describe() + ".Play: no state named \"" + stateName + "\"");
    return false;
  }
  enter(state);
  return true;
}

void Animator::SetTrigger(const std::string& trigger) {
  refresh();
  // A trigger can arrive before the first Update; entering the default state gives routes with a
  // named from something to leave.
  if (current_ == kNoState && !states.empty()) enterDefault();
  bool known = false;
  for (const ResolvedTransition& route : routes_) {
    if (trigger.empty() || route.trigger != trigger) continue;
    known = true;
    // An any-state route listed earlier beats a specific one, and it may lead back to the current
    // state, which restarts it. A known trigger with no route from here is dropped silently, not
    // kept for later.
    if (route.from == kAnyState || route.from == current_) {
      enter(route.to);
      return;
    }
  }
  if (!known) log::error(describe() + ".SetTrigger: no transition uses the trigger \"" + trigger + "\"");
}

void Animator::enter(int state) {
  current_ = state;
  elapsed_ = 0;
  pose();
}

float Animator::stateLength(int state) const {
  return state >= 0 && static_cast<std::size_t>(state) < lengths_.size() ? lengths_[static_cast<std::size_t>(state)] : 0;
}

void Animator::Update() {
  refresh();
  // Comes after refresh(), which may have just cleared current_. Entering the default state uses
  // up this frame: it is posed at time 0 and advances from the next Update.
  if (current_ == kNoState) {
    if (!states.empty()) {
      enterDefault();
    } else if (!reportedEmpty_) {
      reportedEmpty_ = true;
      log::error(describe() + ": there are no states to play");
    }
    return;
  }
  const float frame = unscaledTime ? time().unscaledDeltaTime : time().deltaTime;
  // The two rates multiply, so 2 on the animator and 0.5 on the state play at normal speed, and 0
  // on either one holds the pose.
  elapsed_ += frame * rate(speed) * rate(states[static_cast<std::size_t>(current_)].speed);
  pose();
  // The length is one pass even for Loop and PingPong clips. A state without usable motions has
  // length 0 and can leave at its first timed Update.
  if (elapsed_ < stateLength(current_)) return;
  for (const ResolvedTransition& route : routes_)
    if (route.trigger.empty() && route.from == current_) {
      // At most one route is followed per frame, and time past the end is not carried over:
      // leaving a 1 s state at 1.01 s starts the next at 0.
      enter(route.to);
      return;
    }
}

void Animator::pose() {
  const auto state = static_cast<std::size_t>(current_);
  // A negative current_ becomes a huge unsigned value, so this one test also covers having no
  // state.
  if (state >= states.size() || state >= parts_.size()) return;
  const std::vector<AnimatorMotion>& motions = states[state].motions;
  for (std::size_t i = 0; i < motions.size() && i < parts_[state].size(); ++i) {
    Node* part = parts_[state][i].get();
    if (!part || !motions[i].clip) continue;
    const AnimationClip& clip = *motions[i].clip;
    // Each motion wraps the shared clock by its own clip, so a 1 s Loop repeats beside a 2.5 s
    // motion in the same state.
    const float clipTime = clip.localTime(elapsed_);
    Transform& t = part->transform();
    if (!clip.position.empty()) t.localPosition = sampleTrack(clip.position, clipTime);
    if (!clip.rotation.empty()) t.setLocalEulerAngles(sampleTrack(clip.rotation, clipTime));
    if (!clip.scale.empty()) t.localScale = sampleTrack(clip.scale, clipTime);
  }
}

bool Animator::checkLayer(int layer, const char* query) const {
  if (layer == 0) return true;
  log::error(describe() + "." + query + ": there is no layer " + std::to_string(layer) + "; an animator has layer 0 only");
  return false;
}

AnimatorStateInfo Animator::currentStateInfo(int layer) const {
  if (!checkLayer(layer, "currentStateInfo")) return {};
  if (current_ < 0 || static_cast<std::size_t>(current_) >= states.size()) return {};
  const AnimatorState& state = states[static_cast<std::size_t>(current_)];
  const float length = stateLength(current_);
  // The fourth value is not wrapped: 3 s into a 2 s state gives 1.5. A state of length 0 reports 0
  // instead of dividing by it.
  return {state.name, stringToHash(state.name), length, length > 0 ? elapsed_ / length : 0,
          rate(speed) * rate(state.speed)};
}

float Animator::currentClipLength(int layer) const {
  if (!checkLayer(layer, "currentClipLength")) return 0;
  const auto state = static_cast<std::size_t>(current_);
  if (current_ < 0 || state >= states.size() || state >= parts_.size()) return 0;
  // Takes the first usable motion, not the longest, so the result can be shorter than the state's
  // length.
  for (std::size_t i = 0; i < states[state].motions.size() && i < parts_[state].size(); ++i)
    if (parts_[state][i] && states[state].motions[i].clip) return states[state].motions[i].clip->length();
  return 0;
}

}  // namespace engine
