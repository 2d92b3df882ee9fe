/*
 * Creates, steps and ends tweens in time with a world's frames. create takes a free slot and
 * queues it in waiting_; afterUpdate moves that queue behind running_, steps the entries in order
 * and then lets releaseEnded recycle the dead ones. The lists hold slot numbers, and a handle
 * reaches its tween only if find sees the same manager, a live tween and an equal generation.
 * Stepping and completing go through callGuarded, so a throw from user code ends the tween it
 * belongs to.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/guarded_call.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/tween/tween_channel.h"

// Storage: tweens live in recycled slots. A tween ends (completes or is killed) at once, but its
// slot is only released after the frame's stepping, so nothing a callback does (create, kill,
// complete) can move or reuse a tween that is being stepped.

namespace engine {
namespace {
// Where a throwing getter, setter or callback is said to be; the tween it belongs to ends.
constexpr std::string_view kTweenCode = "a tween callback, the tween is killed";
}  // namespace

// ---- handles ---------------------------------------------------------------------------------

bool TweenHandle::isActive() const {
  // The manager's self_ is the only lasting strong reference, so the lock fails once the manager
  // is gone and the handle reports inactive.
  auto owner = manager_.lock();
  return owner && (*owner)->isActive(*this);
}

void TweenHandle::kill(bool complete) const {
  if (auto owner = manager_.lock()) (*owner)->kill(*this, complete);
}

// ---- manager ---------------------------------------------------------------------------------

TweenManager::TweenManager() : self_(std::make_shared<TweenManager*>(this)) {}

TweenManager::~TweenManager() {
  // Only the current world can still list us; an earlier one is gone and must not be touched.
  if (world_ && World::current() == world_) world_->removeSystem(this);
}

TweenManager& TweenManager::shared() {
  static TweenManager manager;
  return manager;
}

void TweenManager::attach(World& world) {
  detach();
  world.addSystem(this);
  world_ = &world;
}

void TweenManager::detach() {
  // Going on would shrink running_ while afterUpdate is still walking it.
  if (stepping_) {
    log::error("TweenManager::detach called from a tween callback; ignored");
    return;
  }
  if (world_ && World::current() == world_) world_->removeSystem(this);
  world_ = nullptr;
  killAll();
  // releaseEnded looks only at running_, so tweens that were still waiting are moved there to get
  // their slots back.
  running_.insert(running_.end(), waiting_.begin(), waiting_.end());
  waiting_.clear();
  releaseEnded();
}

// ---- creating --------------------------------------------------------------------------------

Tween& TweenManager::create(std::unique_ptr<TweenChannel> channel, glm::vec4 given, float duration) {
  std::uint32_t slot = 0;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(tweens_.size());
    // The constructor is private, which rules out make_unique. Each Tween is a separate heap
    // object, so growing the vector moves only the pointers.
    tweens_.push_back(std::unique_ptr<Tween>(new Tween(*this, slot)));
  }
  if (!std::isfinite(duration) || duration < 0) {
    log::error("tween duration must be a finite number of seconds >= 0, not " + std::to_string(duration) +
               "; it ends at once");
    duration = 0;
  }
  Tween& tween = *tweens_[slot];
  tween.prepare(std::move(channel), given, duration, defaultEase);
  // Queued even if the channel turns out to be missing, because slots are freed only by way of
  // these lists; the caller still gets a Tween& to chain on.
  waiting_.push_back(slot);
  if (!tween.channel_) {
    log::error("a tween needs both a getter and a setter; it is not started");
    tween.finish();
  }
  return tween;
}

Tween& TweenManager::to(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
  return create(functionChannel(std::move(getter), std::move(setter)), {end, 0, 0, 0}, duration);
}

Tween& TweenManager::to(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, glm::vec2 end,
                        float duration) {
  return create(functionChannel(std::move(getter), std::move(setter)), {end, 0, 0}, duration);
}

Tween& TweenManager::to(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 end,
                        float duration) {
  return create(functionChannel(std::move(getter), std::move(setter)), {end, 0}, duration);
}

Tween& TweenManager::to(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
  return create(functionChannel(std::move(getter), std::move(setter)), {end.r, end.g, end.b, end.a}, duration);
}

Tween& TweenManager::moveLocal(Node& node, glm::vec3 to, float duration) {
  return create(localPositionChannel(node), {to, 0}, duration).setTarget(&node);
}

Tween& TweenManager::scaleTo(Node& node, glm::vec3 to, float duration) {
  return create(localScaleChannel(node), {to, 0}, duration).setTarget(&node);
}

Tween& TweenManager::rotateZ(Node& node, float toDegrees, float duration) {
  return create(rotationZChannel(node), {toDegrees, 0, 0, 0}, duration).setTarget(&node);
}

Tween& TweenManager::punchPosition(Node& node, glm::vec3 punch, float duration, int vibrato, float elasticity) {
  return createPunch(node, localPositionChannel(node), punch, duration, vibrato, elasticity);
}

Tween& TweenManager::punchScale(Node& node, glm::vec3 punch, float duration, int vibrato, float elasticity) {
  return createPunch(node, localScaleChannel(node), punch, duration, vibrato, elasticity);
}

Tween& TweenManager::punchRotation(Node& node, glm::vec3 punch, float duration, int vibrato, float elasticity) {
  return createPunch(node, rotationOffsetChannel(node), punch, duration, vibrato, elasticity);
}

Tween& TweenManager::createPunch(Node& node, std::unique_ptr<TweenChannel> channel, glm::vec3 punch, float duration,
                                 int vibrato, float elasticity) {
  Tween& tween = create(std::move(channel), {punch, 0}, duration);
  // Uses the duration that create has checked, not the argument. A vibrato of 10 over 0.5 seconds
  // gives 5 swings. The lower bound of 1 below matters because 0 swings would mean the tween is
  // not a punch.
  float swings = std::round(static_cast<float>(vibrato) * tween.plan_.duration);
  tween.plan_.punch = {static_cast<int>(std::clamp(swings, 1.0f, 1e6f)), std::clamp(elasticity, 0.0f, 1.0f)};
  return tween.setTarget(&node);
}

// ---- killing ---------------------------------------------------------------------------------

Tween* TweenManager::find(const TweenHandle& handle) const {
  auto owner = handle.manager_.lock();
  // A slot number means something only in its own manager, so a handle from another one is
  // refused.
  if (!owner || *owner != this || handle.slot_ >= tweens_.size()) return nullptr;
  Tween& tween = *tweens_[handle.slot_];
  // The slot may have been recycled for a later tween, which is alive too; only the generation
  // tells them apart.
  return tween.alive_ && tween.generation_ == handle.generation_ ? &tween : nullptr;
}

bool TweenManager::isActive(const TweenHandle& handle) const { return find(handle) != nullptr; }

void TweenManager::kill(const TweenHandle& handle, bool complete) {
  Tween* tween = find(handle);
  if (!tween) return;
  if (complete)
    completeGuarded(*tween);
  else
    tween->finish();
}

int TweenManager::kill(const Ref<Object>& target, bool complete) {
  // Tweens without a target also have index 0, and an empty reference must not match them.
  if (target.id().index == 0) return 0;
  int killed = 0;
  forEachLive([&](Tween& tween) {
    if (tween.plan_.target.id() != target.id()) return;
    ++killed;
    if (complete)
      completeGuarded(tween);
    else
      tween.finish();
  });
  return killed;
}

void TweenManager::killAll(bool complete) {
  forEachLive([&](Tween& tween) {
    if (complete)
      completeGuarded(tween);
    else
      tween.finish();
  });
}

// Visits the tweens alive now; those that callbacks create meanwhile are left alone.
template <class Visit>
void TweenManager::forEachLive(Visit&& visit) {
  // Sizes are taken up front and entries are reached by index, because a callback may create
  // tweens and make waiting_ reallocate.
  const std::size_t running = running_.size();
  const std::size_t waiting = waiting_.size();
  // alive_ is tested just before each visit, as a callback from an earlier one may have ended this
  // tween.
  for (std::size_t i = 0; i < running; ++i)
    if (Tween& tween = *tweens_[running_[i]]; tween.alive_) visit(tween);
  for (std::size_t i = 0; i < waiting; ++i)
    if (Tween& tween = *tweens_[waiting_[i]]; tween.alive_) visit(tween);
}

void TweenManager::completeGuarded(Tween& tween) {
  // If the throw came from onComplete, the tween has already ended and finish does nothing;
  // otherwise it ends here.
  if (!callGuarded(kTweenCode, [&] { tween.completeNow(); })) tween.finish();
}

// Ended tweens stay listed until the next release, so the list sizes alone could count too many.
std::size_t TweenManager::activeCount() const {
  auto alive = [&](std::uint32_t slot) { return tweens_[slot]->alive_; };
  return static_cast<std::size_t>(std::count_if(running_.begin(), running_.end(), alive) +
                                  std::count_if(waiting_.begin(), waiting_.end(), alive));
}

// ---- stepping --------------------------------------------------------------------------------

void TweenManager::afterUpdate() {
  if (!world_) return;
  // Done before stepping, so a tween created earlier in the frame steps now, while one created by
  // a callback lands in the emptied waiting_ until next time.
  running_.insert(running_.end(), waiting_.begin(), waiting_.end());
  waiting_.clear();
  stepping_ = true;
  const Time& time = world_->time();
  for (std::size_t i = 0; i < running_.size(); ++i) stepOne(*tweens_[running_[i]], time);
  stepping_ = false;
  releaseEnded();
}

void TweenManager::stepOne(Tween& tween, const Time& time) {
  if (!tween.alive_) return;
  // Checked before the step, so a tween whose target is destroyed ends without another write or
  // callback.
  if (tween.targetGone()) {
    tween.finish();
    return;
  }
  float seconds = tween.plan_.realTime ? time.unscaledDeltaTime : time.deltaTime;
  if (!callGuarded(kTweenCode, [&] { tween.step(seconds); })) tween.finish();
}

void TweenManager::releaseEnded() {
  // Compacts the list in place and keeps its order: with slots 4, 7 and 2 where 7 has ended,
  // running_ becomes 4, 2 and slot 7 is free. kept never passes the entry being read, so no unread
  // slot is overwritten.
  std::size_t kept = 0;
  for (std::uint32_t slot : running_) {
    Tween& tween = *tweens_[slot];
    if (tween.alive_) {
      running_[kept++] = slot;
      continue;
    }
    // Drops the channel and callbacks with whatever they captured. Doing this as soon as a tween
    // ends could destroy a callback that is still executing.
    tween.reset();
    freeSlots_.push_back(slot);
  }
  running_.resize(kept);
}

}  // namespace engine
