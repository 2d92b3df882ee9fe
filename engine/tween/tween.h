#pragma once
// Tweens: values animated from a start to an end over a duration along an easing curve, stepped
// by a TweenManager once per frame after Update. Seconds throughout; angles in degrees.
//
//   tweens.moveLocal(node, {0, 2, 0}, 0.5f).setEase(Ease::OutBack).setDelay(0.2f).onComplete(done);
//
// Ownership: the manager owns every tween. The Tween& a creation call returns is for chaining
// while the tween is built; its storage is recycled once the tween ends, so keep a TweenHandle
// (weak, generation-checked) to refer to the tween later.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/color.h"
#include "engine/object.h"
#include "engine/tween/easing.h"
#include "engine/world.h"

namespace engine {

class Node;
class TweenChannel;
class TweenManager;

enum class LoopType {
  Restart,      // every cycle runs from the start to the end again
  Yoyo,         // every other cycle runs backwards, from the end to the start
  Incremental,  // every cycle continues from where the last one ended
};

// A weak reference to a tween: stale once the tween completed, was killed or its manager is gone.
class TweenHandle {
 public:
  TweenHandle() = default;
  bool isActive() const;
  // Stops the tween; with `complete` it jumps to its end value and calls its onComplete first.
  void kill(bool complete = false) const;

 private:
  friend class Tween;
  friend class TweenManager;
  std::weak_ptr<TweenManager*> manager_;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

// One stepper. The setters configure the tween while it is built; delay, loops, from and relative
// only apply before it starts (the frame its delay has passed, when it reads its start value).
class Tween {
 public:
  ~Tween();
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Back curves use the overshoot, elastic ones amplitude and period (seconds), flash ones the
  // number of blinks and -1..1 (see evaluate in easing.h).
  Tween& setEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = 0);
  Tween& setDelay(float seconds);
  // `count` cycles in all (1: play once); -1 loops until killed. The delay comes once, first.
  Tween& setLoops(int count, LoopType type = LoopType::Restart);
  // true: advance by real (unscaled) frame time, so the tween runs while timeScale is 0.
  Tween& setUpdate(bool realTime);
  // Called once when the delay has passed and the start value was read.
  Tween& onStart(std::function<void()> callback);
  // Called once after the end value was applied; the tween is no longer active by then.
  Tween& onComplete(std::function<void()> callback);
  // The tween is killed (without completing) the frame its target is destroyed.
  Tween& setTarget(Ref<Object> target);
  // Animates from the given value to the value found at the start instead.
  Tween& from();
  // The given value is an offset from the value found at the start.
  Tween& setRelative(bool relative = true);

  TweenHandle handle() const;
  bool isActive() const { return alive_; }

 private:
  friend class TweenManager;

  struct Punch {
    int swings = 0;  // 0: not a punch
    float elasticity = 1;
  };
  // What the tween was told to do.
  struct Plan {
    glm::vec4 given{0};  // the end value, the from value, the offset or the punch strength
    float duration = 0;
    Ease ease = Ease::OutQuad;
    float overshoot = kDefaultOvershoot;
    float period = 0;
    float delay = 0;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    bool realTime = false;
    bool isFrom = false;
    bool relative = false;
    Punch punch;
    Ref<Object> target;
    std::function<void()> onStart;
    std::function<void()> onComplete;
  };
  // How far it got.
  struct Run {
    bool started = false;
    float waited = 0;    // seconds of delay passed
    float position = 0;  // seconds into the current cycle
    std::int64_t cycle = 0;
    glm::vec4 start{0};
    glm::vec4 end{0};
  };

  Tween(TweenManager& manager, std::uint32_t slot);
  void prepare(std::unique_ptr<TweenChannel> channel, glm::vec4 given, float duration, Ease ease);
  void reset();
  bool building(const char* setting) const;
  bool targetGone() const;
  void step(float seconds);
  void begin();
  void advance(float seconds);
  void completeNow();
  void complete();
  void finish();
  glm::vec4 valueAt(float position) const;

  TweenManager& manager_;
  std::uint32_t slot_;
  std::uint32_t generation_ = 0;
  bool alive_ = false;
  std::unique_ptr<TweenChannel> channel_;
  Plan plan_;
  Run run_;
};

// Steps every tween once per frame in afterUpdate, with scaled or real frame time. Whoever runs
// the game attaches shared() to its world; tests may attach a fresh manager of their own.
class TweenManager final : public WorldSystem {
 public:
  TweenManager();
  ~TweenManager() override;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  static TweenManager& shared();

  // Starts afresh with `world`'s frames: tweens from before are killed, as detach does. Detach
  // before the world is destroyed.
  void attach(World& world);
  void detach();

  // The ease of tweens created from now on, until setEase.
  Ease defaultEase = Ease::OutQuad;

  // Tweens a value through its getter and setter. A tween created during a tween callback takes
  // its first step next frame.
  Tween& to(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
  Tween& to(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, glm::vec2 end, float duration);
  Tween& to(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 end, float duration);
  Tween& to(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);

  // Node tweens target the node.
  Tween& moveLocal(Node& node, glm::vec3 to, float duration);
  Tween& scaleTo(Node& node, glm::vec3 to, float duration);
  // Rotation about the view axis from the current z angle to `toDegrees`, turning through every
  // degree in between (0 to 720 spins twice) rather than the shortest way.
  Tween& rotateZ(Node& node, float toDegrees, float duration);
  // A shake that pushes by `punch` and swings back, dying down to exactly the start. `vibrato`:
  // swings per second; `elasticity` (0..1): how far it swings past the start, against the punch.
  Tween& punchPosition(Node& node, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
  Tween& punchScale(Node& node, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
  // `punch` in euler degrees about the node's own axes.
  Tween& punchRotation(Node& node, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1);

  // Kills one tween; with `complete` it jumps to its end value and calls onComplete first.
  void kill(const TweenHandle& handle, bool complete = false);
  // Kills every tween of `target`; returns how many.
  int kill(const Ref<Object>& target, bool complete = false);
  void killAll(bool complete = false);
  bool isActive(const TweenHandle& handle) const;
  // Tweens that are waiting, delayed or running.
  std::size_t activeCount() const;

  void afterUpdate() override;

 private:
  friend class Tween;

  Tween& create(std::unique_ptr<TweenChannel> channel, glm::vec4 given, float duration);
  Tween& createPunch(Node& node, std::unique_ptr<TweenChannel> channel, glm::vec3 punch, float duration,
                     int vibrato, float elasticity);
  Tween* find(const TweenHandle& handle) const;
  template <class Visit> void forEachLive(Visit&& visit);
  void stepOne(Tween& tween, const Time& time);
  void completeGuarded(Tween& tween);
  void releaseEnded();

  std::shared_ptr<TweenManager*> self_;  // handles hold it weakly, so they outlive us safely
  World* world_ = nullptr;
  bool stepping_ = false;
  // Indexed by slot; the Tween objects never move, so Tween& stays valid while tweens are added.
  std::vector<std::unique_ptr<Tween>> tweens_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<std::uint32_t> running_;  // stepped this frame, in creation order
  std::vector<std::uint32_t> waiting_;  // created since the last step began; join the next one
};

}  // namespace engine
