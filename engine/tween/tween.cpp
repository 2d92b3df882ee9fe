/*
 * Turns frame time into values for one animated quantity. The setters fill plan_, while run_ keeps
 * the progress. step spends the delay, begin fixes the two end values from the channel, and
 * advance moves the position, counts finished cycles and writes what valueAt computes. Every
 * ending goes through finish, which makes existing handles stale at once; the channel and
 * callbacks stay in place until reset clears the slot.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/tween/tween_channel.h"

// One tween's life: built (setters), waiting out its delay, started (start value read, onStart),
// running cycle after cycle, then completed (end value, onComplete) or killed.

namespace engine {
namespace {

bool isSeconds(float value) { return std::isfinite(value) && value >= 0; }

// Whole cycles of `duration` that fit in `position` (at least 1, as position >= duration).
std::int64_t cyclesIn(float position, float duration) {
  if (duration <= 0) return 1;
  double cycles = std::floor(static_cast<double>(position) / duration);
  // The upper bound keeps the cast within 64 bits when a tiny duration meets a long frame.
  return static_cast<std::int64_t>(std::clamp(cycles, 1.0, 1e15));
}

}  // namespace

Tween::Tween(TweenManager& manager, std::uint32_t slot) : manager_(manager), slot_(slot) {}

// Defined here because destroying channel_ needs the complete TweenChannel, which the header only
// declares.
Tween::~Tween() = default;

void Tween::prepare(std::unique_ptr<TweenChannel> channel, glm::vec4 given, float duration, Ease ease) {
  ++generation_;
  alive_ = true;
  channel_ = std::move(channel);
  plan_.given = given;
  plan_.duration = duration;
  plan_.ease = ease;
}

// Leaves generation_ alone: if it were set back, a handle from an earlier use of the slot could
// match a later tween.
void Tween::reset() {
  channel_.reset();
  plan_ = Plan{};
  run_ = Run{};
}

// ---- building --------------------------------------------------------------------------------

bool Tween::building(const char* setting) const {
  if (!run_.started) return true;
  log::warning(std::string("tween ") + setting + " has no effect once the tween has started");
  return false;
}

// Has no building check, so a running tween can change its curve; the next valueAt uses the new
// one and the value may jump.
Tween& Tween::setEase(Ease ease, float overshootOrAmplitude, float period) {
  int index = static_cast<int>(ease);
  if (index < 0 || index >= kEaseCount) {
    log::error("unknown ease " + std::to_string(index) + "; the tween eases linearly");
    ease = Ease::Linear;
  }
  plan_.ease = ease;
  plan_.overshoot = overshootOrAmplitude;
  plan_.period = period;
  return *this;
}

Tween& Tween::setDelay(float seconds) {
  if (!building("setDelay")) return *this;
  if (!isSeconds(seconds)) {
    log::error("tween delay must be a finite number of seconds >= 0, not " + std::to_string(seconds));
    return *this;
  }
  plan_.delay = seconds;
  return *this;
}

Tween& Tween::setLoops(int count, LoopType type) {
  if (!building("setLoops")) return *this;
  if (count == 0 || count < -1) {
    log::error("tween loop count must be -1 (endless) or at least 1, not " + std::to_string(count) +
               "; it plays once");
    count = 1;
  }
  plan_.loops = count;
  plan_.loopType = type;
  return *this;
}

Tween& Tween::setUpdate(bool realTime) {
  plan_.realTime = realTime;
  return *this;
}

Tween& Tween::onStart(std::function<void()> callback) {
  plan_.onStart = std::move(callback);
  return *this;
}

Tween& Tween::onComplete(std::function<void()> callback) {
  plan_.onComplete = std::move(callback);
  return *this;
}

Tween& Tween::setTarget(Ref<Object> target) {
  plan_.target = target;
  return *this;
}

Tween& Tween::from() {
  if (building("from")) plan_.isFrom = true;
  return *this;
}

Tween& Tween::setRelative(bool relative) {
  if (building("setRelative")) plan_.relative = relative;
  return *this;
}

TweenHandle Tween::handle() const {
  TweenHandle handle;
  handle.manager_ = manager_.self_;
  handle.slot_ = slot_;
  handle.generation_ = generation_;
  return handle;
}

// ---- stepping --------------------------------------------------------------------------------

bool Tween::targetGone() const {
  if (plan_.target.id().index == 0) return false;
  Object* target = plan_.target.get();
  return !target || target->destroyRequested();
}

void Tween::step(float seconds) {
  if (!run_.started) {
    run_.waited += seconds;
    if (run_.waited < plan_.delay) return;
    // Time beyond the delay is not lost: with a delay of 0.5, 0.45 waited and a frame of 0.1, the
    // tween starts 0.05 seconds in.
    seconds = run_.waited - plan_.delay;
    begin();
    // onStart may have killed or completed this tween, and nothing may be written after that.
    if (!alive_) return;
  }
  advance(seconds);
}

void Tween::begin() {
  // Set before the callback, so completing the tween from inside onStart does not begin it a
  // second time.
  run_.started = true;
  glm::vec4 current = channel_->read();
  if (plan_.punch.swings > 0) {
    run_.start = run_.end = current;
  } else {
    // With current 10 and given 3, relative alone runs from 10 to 13; relative together with from
    // runs from 13 to 10.
    glm::vec4 other = plan_.relative ? current + plan_.given : plan_.given;
    run_.start = plan_.isFrom ? other : current;
    run_.end = plan_.isFrom ? current : other;
  }
  if (plan_.onStart) plan_.onStart();
}

void Tween::advance(float seconds) {
  run_.position += seconds;
  const float duration = plan_.duration;
  if (run_.position >= duration) {
    // A long frame may end several cycles.
    std::int64_t ended = cyclesIn(run_.position, duration);
    bool endless = plan_.loops < 0;
    // A zero-length tween plays once, even when told to loop forever.
    if (endless ? duration <= 0 : run_.cycle + ended >= plan_.loops) {
      complete();
      return;
    }
    run_.cycle += ended;
    // With duration 0.5 and position 1.2, two cycles end and 0.2 remains; max stops float rounding
    // from leaving a position below 0.
    run_.position = std::max(0.0f, run_.position - static_cast<float>(ended) * duration);
  }
  channel_->write(valueAt(run_.position));
}

void Tween::completeNow() {
  if (!alive_) return;
  if (!run_.started) {
    begin();
    if (!alive_) return;
  }
  complete();
}

// An endless tween completes at the end of its current cycle.
void Tween::complete() {
  // valueAt needs the number of the last cycle: a Yoyo of 2 loops ends on cycle 1, which runs
  // backward, so it rests on its start value.
  if (plan_.loops > 0) run_.cycle = plan_.loops - 1;
  run_.position = plan_.duration;
  channel_->write(valueAt(run_.position));
  // Ends the tween before the callback, so a kill from onComplete through an old handle finds
  // nothing and cannot complete it twice.
  finish();
  if (plan_.onComplete) plan_.onComplete();
}

void Tween::finish() {
  if (!alive_) return;
  alive_ = false;
  ++generation_;
}

glm::vec4 Tween::valueAt(float position) const {
  const float duration = plan_.duration;
  bool backward = plan_.loopType == LoopType::Yoyo && run_.cycle % 2 != 0;
  float time = backward ? duration - position : position;
  if (plan_.punch.swings > 0) {
    float progress = duration > 0 ? time / duration : 1;
    return run_.start + plan_.given * punchOffset(progress, plan_.punch.swings, plan_.punch.elasticity);
  }
  // mix is exact at both ends, so a finished tween rests exactly on its end value.
  float share = evaluate(plan_.ease, time, duration, plan_.overshoot, plan_.period);
  glm::vec4 value = glm::mix(run_.start, run_.end, share);
  // With start 0, end 10, cycle 2 and a share of 0.5, this gives 5 + 20 = 25.
  if (plan_.loopType == LoopType::Incremental) value += static_cast<float>(run_.cycle) * (run_.end - run_.start);
  return value;
}

}  // namespace engine
