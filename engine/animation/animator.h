#pragma once
// A state machine of designer-made motion: named states, each playing one or more keyframe
// clips (animation_clip.h) on the animator's node or on parts below it, and transitions taken on
// named triggers or when a state has played through. Stepped once per frame in Update, on scaled
// time or on real time.
//
//   {"class": "Animator", "defaultState": "Idle",
//    "states": [{"name": "Idle", "motions": [{"path": "Body", "clip": {"asset": "animations/idle.json"}}]},
//               {"name": "Hop", "speed": 1.5, "motions": [{"path": "Body", "clip": {...}}]}],
//    "transitions": [{"trigger": "Jump", "to": "Hop"},   // no "from": from any state
//                    {"from": "Hop", "to": "Idle"}]}    // no "trigger": once Hop has played through
//
// There is one layer, layer 0. A trigger acts at once: the first transition on it that leaves
// the current state, or any state, is taken (a transition from any state may re-enter the state
// it leads to, which restarts it). A trigger that no transition takes is dropped rather than kept
// for later, so a stale trigger never changes the state frames afterwards.
// States, transitions and part paths are read when the animator is enabled, and again whenever
// the number of states or transitions has changed since (an animator filled in by code after it
// was added); a change inside a state is seen at the next enabling.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/component.h"
#include "engine/reflection.h"

namespace engine {

// One clip posing one node: `path` is "/"-separated child names below the animator's node,
// empty for the node itself.
struct AnimatorMotion {
  std::string path;
  std::shared_ptr<AnimationClip> clip;  // inline, or {"asset": "path"} shared with other states

  static void Reflect(Reflection<AnimatorMotion>& r);
};

struct AnimatorState {
  std::string name;
  float speed = 1;  // times the animator's speed; 0, below or not finite holds the pose
  std::vector<AnimatorMotion> motions;

  static void Reflect(Reflection<AnimatorState>& r);
};

struct AnimatorTransition {
  std::string from;     // a state's name; empty: any state
  std::string trigger;  // empty: taken when `from` has played through (its longest clip's length)
  std::string to;

  static void Reflect(Reflection<AnimatorTransition>& r);
};

// What layer 0 plays now. The name views the animator's state list: valid while it is unchanged.
struct AnimatorStateInfo {
  std::string_view name;  // empty when no state plays
  int shortNameHash = 0;  // Animator::stringToHash(name)
  float length = 0;       // seconds of the state's longest clip at speed 1
  float normalizedTime = 0;  // played share of `length`: 1 once played through, beyond for loops
  float speed = 0;        // the state's speed times the animator's

  bool isName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

class Animator : public Component {
 public:
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;  // entered each time the animator is enabled; empty: the first state
  float speed = 1;           // playback rate of every state; 0, below or not finite holds the pose
  bool unscaledTime = false; // steps on real time, so it runs while the game is paused

  // Fires the trigger (see the header comment). A name no transition uses is logged.
  void SetTrigger(const std::string& trigger);
  // Enters the state at once from its start, posing its parts. False (logged) for no such state.
  bool Play(const std::string& stateName);

  // Layer 0 only; another layer is logged and answers an empty record.
  AnimatorStateInfo currentStateInfo(int layer) const;
  // Seconds of the first clip of the state playing on the layer; 0 when there is none.
  float currentClipLength(int layer) const;

  // A state name's hash: 32-bit FNV-1a of its bytes, as an int.
  static int stringToHash(std::string_view name);

  void OnEnable() override;
  void Update() override;

  static void Reflect(Reflection<Animator>& r);

 private:
  static constexpr int kAnyState = -2;
  static constexpr int kNoState = -1;

  struct ResolvedTransition {
    int from = kNoState;  // kAnyState or a state index
    int to = kNoState;
    std::string trigger;
  };

  void refresh();
  void resolve();
  void enterDefault();
  int stateIndex(std::string_view name) const;
  bool checkLayer(int layer, const char* query) const;
  void enter(int state);
  void pose();
  float stateLength(int state) const;

  bool resolved_ = false;
  std::size_t transitionsSeen_ = 0;
  bool reportedEmpty_ = false;  // "no states" is said once per enabling
  std::vector<ResolvedTransition> routes_;    // transitions whose states exist
  std::vector<std::vector<Ref<Node>>> parts_; // per state, per motion: the node it poses (empty: skipped)
  std::vector<float> lengths_;                // per state
  int current_ = kNoState;
  float elapsed_ = 0;  // clip seconds since the current state was entered
};

}  // namespace engine
