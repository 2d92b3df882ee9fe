/*
 * Implements the parts of a component that need its World or the class registry. Scheduling, tasks
 * and enabling are handed to the World reached through the node; outside a world these calls do
 * nothing, apart from a logged error when a task is started. Class lookups go by the object's
 * dynamic type.
 */
#include "engine/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/log.h"
#include "engine/reflection.h"
#include "engine/world.h"

namespace engine {

Component::~Component() = default;

const Time& Component::time() const {
  // A component outside any world gets this shared default Time, so the returned reference is
  // valid either way.
  static const Time detached;
  return world() ? world()->time() : detached;
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // enabled_ is changed first, so the World sees the new value when it refreshes. Without a world
  // only the flag changes.
  if (World* w = world()) w->refresh(*this);
}

const ClassInfo& Component::classInfo() const {
  std::type_index type = typeid(*this);
  if (const ClassInfo* info = ClassRegistry::shared().find(type)) return *info;
  // Unlike className(), which falls back to the demangled type name, this always has an entry to
  // return.
  return ClassRegistry::shared().bare(type);
}

namespace {
std::string demangle(const char* name) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so it has to be released with free, not
  // delete.
  std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  return status == 0 && readable ? std::string(readable.get()) : std::string(name);
}
}  // namespace

std::string Component::className() const {
  if (const ClassInfo* info = ClassRegistry::shared().find(std::type_index(typeid(*this)))) return info->name;
  return demangle(typeid(*this).name());
}

std::string Component::describe() const {
  return (node_ ? node_->path() : std::string("<no node>")) + "." + className();
}

CoroutineId Component::startCoroutine(Task task) {
  World* w = world();
  if (!w) {
    // The task is dropped here, and 0 stands for no coroutine.
    log::error("cannot start a task on " + describe() + ": it is not in the world");
    return 0;
  }
  return w->startCoroutine(*this, std::move(task));
}

void Component::stopCoroutine(CoroutineId id) {
  if (World* w = world()) w->stopCoroutine(id);
}

void Component::stopAllCoroutines() {
  if (World* w = world()) w->stopCoroutines(*this);
}

void Component::invoke(std::string_view name, float delaySeconds) { invokeRepeating(name, delaySeconds, 0); }

void Component::invokeRepeating(std::string_view name, float delaySeconds, float repeatSeconds) {
  if (World* w = world()) w->schedule(*this, name, delaySeconds, repeatSeconds);
}

void Component::cancelInvoke(std::string_view name) {
  if (World* w = world()) w->cancelScheduled(*this, name);
}

void Component::cancelInvoke() { cancelInvoke({}); }

bool Component::isInvoking(std::string_view name) const {
  World* w = world();
  return w && w->isScheduled(*this, name);
}

// The three base step hooks work alike: when a class does not override one, its first call lands
// here, marks the step unused and takes the component off that list. An override must therefore
// not call the base version, or it would stop being called.
void Component::FixedUpdate() {
  unusedSteps_ |= 1u << FixedStep;
  if (World* w = world()) w->dropFromStep(*this, FixedStep);
}

void Component::Update() {
  unusedSteps_ |= 1u << FrameStep;
  if (World* w = world()) w->dropFromStep(*this, FrameStep);
}

void Component::LateUpdate() {
  unusedSteps_ |= 1u << LateStep;
  if (World* w = world()) w->dropFromStep(*this, LateStep);
}

}  // namespace engine
