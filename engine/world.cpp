#include "engine/world.h"

#include <algorithm>
#include <cassert>
#include <typeinfo>

#include "engine/component.h"
#include "engine/guarded_call.h"
#include "engine/log.h"
#include "engine/reflection.h"
#include "engine/reflection_json.h"
#include "engine/resources.h"
#include "engine/tree_copy.h"

// Order of one frame (World::step):
//   1. Start for every component enabled since the last frame (in the order they were enabled).
//   2. Physics steps: while a fixed step of scaled time is owed, FixedUpdate for all, then the
//      systems' fixedStep (physics simulation and its contact calls).
//   3. Systems' beforeUpdate (input), then Update for all.
//   4. Calls scheduled by name whose time has come.
//   5. Tasks waiting for the next frame, for seconds (scaled or real) or for a condition.
//   6. Systems' afterUpdate (tweens, animation, audio), then LateUpdate for all.
//   7. Systems' render, then tasks waiting for the end of the frame.
//   8. Destruction of everything destroyed this frame: OnDisable for the whole subtree, then
//      OnDestroy, parent first; then the memory is freed and weak references answer null.
//   9. A requested scene load: the old scene's roots (but survivors) are destroyed the same way,
//      the new scene's nodes all enter the world, get Awake and OnEnable, and the scene-loaded
//      handlers run; their Start comes with the next frame.
// Calls within one step go in list order: the order in which components were first enabled.
// From the moment a component or a node above it is destroyed, it gets no more Start,
// FixedUpdate, Update or LateUpdate (even if it was destroyed in its own Awake), only the
// OnDisable and OnDestroy of step 8.

namespace engine {

struct World::Routine {
  Task::Handle root;
  Ref<Component> owner;
  CoroutineId id = 0;
  bool stopped = false;
};

struct World::ScheduledCall {
  Ref<Component> target;
  std::string operation;
  double due = 0;
  float repeat = 0;  // seconds between calls; 0 = once
  bool cancelled = false;
};

World* World::current_ = nullptr;

namespace detail {
double scaledNow() { return World::current() ? World::current()->time().time : 0; }
double realNow() { return World::current() ? World::current()->time().unscaledTime : 0; }
std::int64_t frameNow() { return World::current() ? World::current()->frameIndex() : 0; }
}  // namespace detail

World::World(WorldSettings settings) : resources_(std::make_unique<Resources>(settings.assetsRoot)) {
  assert(!current_ && "only one world at a time");
  current_ = this;
}

World::~World() {
  for (Routine& routine : routines_) routine.root.destroy();
  routines_.clear();
  destroyAllRoots("the world ends");
  roots_.clear();
  current_ = nullptr;
}

World* World::current() { return current_; }

// ---- nodes -----------------------------------------------------------------------------------

Node* World::createNode(std::string name, Node* parent) { return adopt(std::make_unique<Node>(std::move(name)), parent); }

Node* World::instantiate(const Node& original, Node* parent) {
  std::unique_ptr<Node> copy = copyTree(original);
  return adopt(std::move(copy), parent);
}

namespace {
template <class Visit>
void forSubtree(Node& node, Visit&& visit) {
  visit(node);
  for (std::size_t i = 0; i < node.childCount(); ++i) forSubtree(*node.child(i), visit);
}
}  // namespace

// The copy leaves out components of unregistered classes, so positions can differ: the match is
// the copy with the same rank among the components of the same class.
Component* World::copyOfComponent(const Component& original, const Node& copy) {
  const Node& node = original.node();
  const std::type_info& type = typeid(original);
  std::size_t rank = 0;
  for (std::size_t i = 0; node.component(i) != &original; ++i)
    if (typeid(*node.component(i)) == type) ++rank;
  for (std::size_t i = 0; i < copy.componentCount(); ++i) {
    Component* candidate = copy.component(i);
    if (typeid(*candidate) != type) continue;
    if (rank == 0) return candidate;
    --rank;
  }
  return nullptr;
}

Node* World::adopt(std::unique_ptr<Node> root, Node* parent) {
  if (parent && parent->world_ != this) {
    log::error("cannot place \"" + root->name() + "\" under \"" + parent->name() + "\": that node is not in the world");
    parent = nullptr;
  }
  Node* node = root.get();
  node->setWorldRecursive(this);
  node->parent_ = parent;
  // A tree joining one being destroyed dies with it, so it must not wake first; one joining a
  // tree queued for destruction goes with it at the end of the frame.
  if (parent && parent->retiring_) forSubtree(*node, [](Node& n) { n.retiring_ = true; });
  if (parent && parent->destroyRequested()) markLeaving(*node);
  if (parent) {
    parent->children_.push_back(std::move(root));
  } else {
    roots_.push_back(std::move(root));
  }
  refreshSubtree(*node);
  return node;
}

void World::destroy(Node* node) {
  if (!node || node->destroyRequested()) return;
  if (node->world_ != this) {
    log::error("cannot destroy \"" + node->name() + "\": it is not in the world (templates are never destroyed)");
    return;
  }
  markLeaving(*node);
  destroyQueue_.push_back(Ref<Object>(node));
}

void World::destroy(Component* component) {
  if (!component || component->destroyRequested()) return;
  if (component->world() != this) {
    log::error("cannot destroy " + component->className() + ": it is not in the world");
    return;
  }
  component->markDestroyRequested();
  removeFromStepLists(*component);
  destroyQueue_.push_back(Ref<Object>(component));
}

// From the request on, the subtree's components get no Start and no per-step calls: they are
// only waiting for OnDisable and OnDestroy at the end of the frame.
void World::markLeaving(Node& node) {
  forSubtree(node, [&](Node& n) {
    n.markDestroyRequested();
    for (const auto& component : n.components_) removeFromStepLists(*component);
  });
}

bool World::leaving(const Component& component) {
  const Node& node = *component.node_;
  return component.destroyRequested() || node.destroyRequested() || node.retiring_;
}

void World::keepAcrossScenes(Node* node) {
  if (!node) return;
  Node* top = node->root();
  if (!keptAcrossScenes(top)) survivors_.push_back(top->id());
}

bool World::keptAcrossScenes(const Node* node) const {
  return node && std::find(survivors_.begin(), survivors_.end(), node->id()) != survivors_.end();
}

Node* World::find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) {
    std::string_view first = nameOrPath.substr(0, nameOrPath.find('/'));
    for (const auto& root : roots_)
      if (root->name() == first && root->activeSelf())
        if (Node* found = root->findByPath(nameOrPath.substr(first.size() + 1)); found && found->activeInHierarchy())
          return found;
    return nullptr;
  }
  Node* found = nullptr;
  for (const auto& root : roots_) {
    root->visitDepthFirst(false, [&](const Node& node) {
      if (!found && node.name() == nameOrPath) found = const_cast<Node*>(&node);
      return found != nullptr;
    });
    if (found) break;
  }
  return found;
}

std::vector<Node*> World::findAllWithTag(std::string_view tag) const {
  std::vector<Node*> found;
  for (const auto& root : roots_)
    root->visitDepthFirst(false, [&](const Node& node) {
      if (node.tag == tag) found.push_back(const_cast<Node*>(&node));
      return false;
    });
  return found;
}

Node* World::findWithTag(std::string_view tag) const {
  std::vector<Node*> all = findAllWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

// ---- lifecycle -------------------------------------------------------------------------------

void World::refreshSubtree(Node& node) {
  // Indices, not iterators: callbacks may add components or children.
  for (std::size_t i = 0; i < node.components_.size(); ++i) refresh(*node.components_[i]);
  for (std::size_t i = 0; i < node.children_.size(); ++i) refreshSubtree(*node.children_[i]);
}

void World::refresh(Component& component) {
  auto nodeLive = [&] {
    const Node& node = *component.node_;
    return node.world_ == this && !node.retiring_ && node.activeInHierarchy();
  };
  if (nodeLive() && !component.awoken_) {
    component.awoken_ = true;
    callGuarded(component, "Awake", [&] { component.Awake(); });
  }
  bool live = nodeLive();
  bool wanted = live && component.enabled_;
  if (wanted && !component.enabledState_) enable(component);
  if (!wanted && component.enabledState_) disable(component);
  if (!live && !routines_.empty()) stopCoroutines(component);
}

void World::enable(Component& component) {
  component.enabledState_ = true;
  if (component.started_) {
    addToStepLists(component);
  } else {
    pendingStarts_.push_back(Ref<Component>(&component));
  }
  callGuarded(component, "OnEnable", [&] { component.OnEnable(); });
}

void World::disable(Component& component) {
  component.enabledState_ = false;
  removeFromStepLists(component);
  callGuarded(component, "OnDisable", [&] { component.OnDisable(); });
}

void World::addToStepLists(Component& component) {
  if (leaving(component)) return;
  for (int step = 0; step < Component::StepCount; ++step) {
    if ((component.unusedSteps_ & (1u << step)) || component.stepSlot_[step] >= 0) continue;
    component.stepSlot_[step] = static_cast<int>(stepLists_[step].size());
    stepLists_[step].push_back(&component);
  }
}

void World::removeFromStepLists(Component& component) {
  for (int step = 0; step < Component::StepCount; ++step) dropFromStep(component, step);
}

void World::dropFromStep(Component& component, int step) {
  int& slot = component.stepSlot_[step];
  if (slot < 0) return;
  stepLists_[step][static_cast<std::size_t>(slot)] = nullptr;
  slot = -1;
  stepListsDirty_ = true;
}

void World::compactStepLists() {
  for (int step = 0; step < Component::StepCount; ++step) {
    std::vector<Component*>& list = stepLists_[step];
    std::size_t kept = 0;
    for (Component* component : list) {
      if (!component) continue;
      component->stepSlot_[step] = static_cast<int>(kept);
      list[kept++] = component;
    }
    list.resize(kept);
  }
  stepListsDirty_ = false;
}

// ---- frame -----------------------------------------------------------------------------------

void World::step(float realSeconds) {
  inFrame_ = true;
  time_.unscaledDeltaTime = realSeconds;
  time_.unscaledTime += realSeconds;
  time_.deltaTime = std::min(realSeconds, time_.maximumDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;

  runStarts();
  runFixedSteps();
  for (WorldSystem* system : systems_) system->beforeUpdate();
  runStep(Component::FrameStep, [](Component& c) { c.Update(); });
  runScheduledCalls();
  resumeRoutines(false);
  for (WorldSystem* system : systems_) system->afterUpdate();
  runStep(Component::LateStep, [](Component& c) { c.LateUpdate(); });
  for (WorldSystem* system : systems_) system->render();
  resumeRoutines(true);

  destroyQueued();
  compactRoutines();
  if (stepListsDirty_) compactStepLists();
  applyPendingScene();
  ++time_.frameCount;
  inFrame_ = false;
}

void World::runStarts() {
  if (pendingStarts_.empty()) return;
  std::vector<Ref<Component>> starting;
  starting.swap(pendingStarts_);
  for (const Ref<Component>& ref : starting) {
    Component* component = ref.get();
    if (!component || component->started_ || !component->enabledState_ || leaving(*component)) continue;
    component->started_ = true;
    addToStepLists(*component);
    callGuarded(*component, "Start", [&] { component->Start(); });
  }
}

void World::runFixedSteps() {
  const double step = time_.fixedDeltaTime;
  if (step <= 0) return;
  fixedAccumulator_ += time_.deltaTime;
  // A tiny tolerance so that frames of exactly one step never lose a step to rounding.
  while (fixedAccumulator_ >= step - 1e-7) {
    fixedAccumulator_ -= step;
    float frameDelta = time_.deltaTime;
    double frameTime = time_.time;
    time_.inFixedStep = true;
    time_.deltaTime = time_.fixedDeltaTime;
    time_.fixedTime += step;
    time_.time = time_.fixedTime;
    runStep(Component::FixedStep, [](Component& c) { c.FixedUpdate(); });
    for (WorldSystem* system : systems_) system->fixedStep(time_.fixedDeltaTime);
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
    time_.time = frameTime;
  }
}

template <class Call>
void World::runStep(int step, Call&& call) {
  std::vector<Component*>& list = stepLists_[step];
  // Components enabled during this pass join the list's end and wait for the next pass.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = list[i];
    if (!component) continue;
    static constexpr std::string_view kNames[] = {"FixedUpdate", "Update", "LateUpdate"};
    callGuarded(*component, kNames[step], [&] { call(*component); });
  }
}

void World::addSystem(WorldSystem* system) { systems_.push_back(system); }

void World::removeSystem(WorldSystem* system) { std::erase(systems_, system); }

void World::setApplicationPaused(bool paused) {
  for (std::size_t r = 0; r < roots_.size(); ++r)
    forSubtree(*roots_[r], [&](Node& node) {
      for (std::size_t i = 0; i < node.components_.size(); ++i) {
        Component& c = *node.components_[i];
        if (c.enabledState_) callGuarded(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); });
      }
    });
}

void World::shutdown() {
  if (inFrame_) {
    log::error("shutdown refused while a frame is being stepped; use requestQuit");
    return;
  }
  for (std::size_t r = 0; r < roots_.size(); ++r)
    forSubtree(*roots_[r], [&](Node& node) {
      for (std::size_t i = 0; i < node.components_.size(); ++i) {
        Component& c = *node.components_[i];
        if (c.enabledState_) callGuarded(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); });
      }
    });
  destroyAllRoots("shutdown");
  destroyQueue_.clear();
}

// ---- destruction -----------------------------------------------------------------------------

// Destroying a root may create others (an OnDestroy making a node); the rounds are limited so
// that such a chain cannot hold up the end of the run.
void World::destroyAllRoots(std::string_view when) {
  constexpr int kRounds = 1000;
  for (int round = 0; !roots_.empty() && round < kRounds; ++round) destroyNow(*roots_.back());
  if (roots_.empty()) return;
  log::error(std::string(when) + ": destruction stopped after " + std::to_string(kRounds) + " root nodes with " +
             std::to_string(roots_.size()) + " left (an OnDestroy keeps creating nodes)");
}

void World::destroyQueued() {
  // OnDestroy may destroy more; those go in the same frame, up to a limit against endless chains.
  constexpr int kRounds = 100;
  for (int round = 0; !destroyQueue_.empty() && round < kRounds; ++round) {
    std::vector<Ref<Object>> queue;
    queue.swap(destroyQueue_);
    for (const Ref<Object>& ref : queue) {
      Object* object = ref.get();
      if (!object) continue;  // freed with an ancestor
      if (auto* node = dynamic_cast<Node*>(object)) {
        destroyNow(*node);
      } else {
        destroyNow(*static_cast<Component*>(object));
      }
    }
  }
  if (destroyQueue_.empty() || destroyRoundsReported_) return;
  destroyRoundsReported_ = true;
  log::error("OnDestroy kept destroying more for " + std::to_string(kRounds) +
             " rounds in one frame; the rest is destroyed at the end of the next frame");
}

void World::retireSubtree(Node& node) {
  forSubtree(node, [](Node& n) { n.retiring_ = true; });
  forSubtree(node, [&](Node& n) {
    for (std::size_t i = 0; i < n.components_.size(); ++i) {
      Component& c = *n.components_[i];
      if (c.enabledState_) disable(c);
      stopCoroutines(c);
      cancelScheduled(c, {});
    }
  });
  forSubtree(node, [&](Node& n) {
    for (std::size_t i = 0; i < n.components_.size(); ++i) {
      Component& c = *n.components_[i];
      if (c.awoken_) callGuarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
  });
}

void World::destroyNow(Node& node) {
  Ref<Node> alive(&node);
  retireSubtree(node);
  if (!alive) return;
  std::erase(survivors_, node.id());
  std::unique_ptr<Node> owned = node.detachFromParent();
  if (!owned) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &node; });
    if (it == roots_.end()) return;
    owned = std::move(*it);
    roots_.erase(it);
  }
}

void World::destroyNow(Component& component) {
  if (component.enabledState_) disable(component);
  stopCoroutines(component);
  cancelScheduled(component, {});
  if (component.awoken_) callGuarded(component, "OnDestroy", [&] { component.OnDestroy(); });
  auto& list = component.node_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
  if (it != list.end()) list.erase(it);
}

// ---- scenes ----------------------------------------------------------------------------------

const std::vector<std::string>& World::buildScenes() {
  if (buildScenesRead_) return buildScenes_;
  buildScenesRead_ = true;
  std::optional<Json> list = resources_->loadJson("scenes/build.json");
  if (!list) return buildScenes_;
  if (!list->is_array()) {
    log::error("scenes/build.json: top level: expected an array of scene names");
    return buildScenes_;
  }
  for (const Json& name : *list)
    if (name.is_string()) buildScenes_.push_back(name.get<std::string>());
  return buildScenes_;
}

void World::loadScene(std::string_view name) { pendingScene_ = name; }

void World::loadScene(int buildIndex) {
  const auto& scenes = buildScenes();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size())) {
    log::error("no scene with build index " + std::to_string(buildIndex) + " (the build lists " +
               std::to_string(scenes.size()) + ")");
    ++sceneLoadFailures_;
    return;
  }
  pendingScene_ = scenes[static_cast<std::size_t>(buildIndex)];
}

int World::sceneBuildIndex() {
  const auto& scenes = buildScenes();
  auto it = std::find(scenes.begin(), scenes.end(), sceneName_);
  return it == scenes.end() ? -1 : static_cast<int>(it - scenes.begin());
}

bool World::loadSceneNow(std::string_view name) {
  if (inFrame_) {
    // Replacing the tree now would free nodes the frame is still stepping.
    log::error("loadSceneNow(\"" + std::string(name) + "\") refused while a frame is being stepped; use loadScene");
    ++sceneLoadFailures_;
    return false;
  }
  return replaceScene(name);
}

bool World::replaceScene(std::string_view name) {
  std::optional<std::vector<std::unique_ptr<Node>>> loaded = resources_->loadScene(name);
  if (!loaded) {
    ++sceneLoadFailures_;
    return false;
  }

  std::vector<Ref<Node>> departing;
  for (const auto& root : roots_)
    if (!keptAcrossScenes(root.get())) departing.emplace_back(root.get());
  for (const Ref<Node>& root : departing)
    if (Node* node = root.get()) destroyNow(*node);

  sceneName_ = name;
  std::vector<Node*> arrived;
  for (auto& root : *loaded) {
    root->setWorldRecursive(this);
    arrived.push_back(root.get());
    roots_.push_back(std::move(root));
  }
  for (Node* node : arrived) refreshSubtree(*node);

  auto handlers = sceneLoaded_;
  for (auto& [token, handler] : handlers) callGuarded("a scene-loaded handler", [&] { handler(sceneName_); });
  return true;
}

void World::applyPendingScene() {
  if (pendingScene_.empty()) return;
  std::string name = std::move(pendingScene_);
  pendingScene_.clear();
  replaceScene(name);
}

int World::onSceneLoaded(SceneLoadedHandler handler) {
  sceneLoaded_.emplace_back(nextSceneLoadedToken_, std::move(handler));
  return nextSceneLoadedToken_++;
}

void World::removeSceneLoaded(int token) {
  std::erase_if(sceneLoaded_, [token](const auto& entry) { return entry.first == token; });
}

// ---- tasks -----------------------------------------------------------------------------------

CoroutineId World::startCoroutine(Component& owner, Task task) {
  Task::Handle handle = task.release();
  if (!handle) return 0;
  // A disabled component may run tasks; a node being destroyed may not (they would outlive it).
  const Node& node = *owner.node_;
  if (node.world_ != this || node.retiring_ || !node.activeInHierarchy()) {
    log::error("cannot start a task on " + owner.describe() + ": its node is inactive or being destroyed");
    handle.destroy();
    return 0;
  }
  handle.promise().leaf = handle;
  CoroutineId id = nextRoutineId_++;
  routines_.push_back({handle, Ref<Component>(&owner), id, false});
  resume(routines_.size() - 1);
  return id;
}

void World::stopCoroutine(CoroutineId id) {
  for (Routine& routine : routines_)
    if (routine.id == id) routine.stopped = true;
}

void World::stopCoroutines(const Component& owner) {
  for (Routine& routine : routines_)
    if (routine.owner.get() == &owner) routine.stopped = true;
}

void World::resume(std::size_t index) {
  // The task may start other tasks, which grows routines_: hold copies, not references.
  Task::Handle root = routines_[index].root;
  Component* owner = routines_[index].owner.get();
  if (!owner || owner->node_->world_ != this || !owner->node_->activeInHierarchy()) {
    routines_[index].stopped = true;
    return;
  }
  Task::promise_type& promise = root.promise();
  promise.wait = {};
  promise.leaf.resume();
  if (promise.error) failRoutine(index, std::exchange(promise.error, {}));
  if (root.done()) routines_[index].stopped = true;
}

bool World::conditionHolds(std::size_t index) {
  const std::function<bool()>& condition = routines_[index].root.promise().wait.condition;
  if (!condition) return false;
  try {
    return condition();
  } catch (...) {
    failRoutine(index, std::current_exception());
    return false;
  }
}

void World::failRoutine(std::size_t index, std::exception_ptr error) {
  Component* owner = routines_[index].owner.get();
  log::error("exception in a task of " + (owner ? owner->describe() : std::string("a destroyed component")) + ": " +
             describeException(error));
  routines_[index].stopped = true;
}

void World::resumeRoutines(bool endOfFrame) {
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (routines_[i].stopped) continue;
    const Task::Wait& wait = routines_[i].root.promise().wait;
    bool later = time_.frameCount > wait.afterFrame;
    bool ready = false;
    switch (wait.kind) {
      case Task::WaitKind::EndOfFrame: ready = endOfFrame; break;
      case Task::WaitKind::NextFrame: ready = !endOfFrame && later; break;
      case Task::WaitKind::Seconds: ready = !endOfFrame && later && time_.time >= wait.until; break;
      case Task::WaitKind::Realtime: ready = !endOfFrame && later && time_.unscaledTime >= wait.until; break;
      case Task::WaitKind::Until: ready = !endOfFrame && later && conditionHolds(i); break;
      case Task::WaitKind::None:
      case Task::WaitKind::Child: break;
    }
    if (ready) resume(i);
  }
}

void World::compactRoutines() {
  for (Routine& routine : routines_)
    if (routine.stopped) routine.root.destroy();
  std::erase_if(routines_, [](const Routine& routine) { return routine.stopped; });
}

// ---- scheduled calls -------------------------------------------------------------------------

void World::schedule(Component& target, std::string_view operation, float delay, float repeat) {
  if (!target.classInfo().findOperation(operation)) {
    log::error(target.describe() + " has no operation \"" + std::string(operation) + "\" to schedule");
    return;
  }
  scheduled_.push_back({Ref<Component>(&target), std::string(operation), time_.time + delay, std::max(repeat, 0.0f), false});
}

void World::cancelScheduled(const Component& target, std::string_view operation) {
  for (ScheduledCall& call : scheduled_)
    if (call.target.get() == &target && (operation.empty() || call.operation == operation)) call.cancelled = true;
}

bool World::isScheduled(const Component& target, std::string_view operation) const {
  return std::any_of(scheduled_.begin(), scheduled_.end(), [&](const ScheduledCall& call) {
    return !call.cancelled && call.target.get() == &target && (operation.empty() || call.operation == operation);
  });
}

void World::runScheduledCalls() {
  const std::size_t count = scheduled_.size();
  for (std::size_t i = 0; i < count; ++i) {
    ScheduledCall& call = scheduled_[i];
    if (call.cancelled || time_.time < call.due) continue;
    Component* target = call.target.get();
    const Operation* operation = target ? target->classInfo().findOperation(call.operation) : nullptr;
    if (!operation) {
      call.cancelled = true;
      continue;
    }
    if (call.repeat > 0) {
      call.due += call.repeat;
    } else {
      call.cancelled = true;
    }
    // The call may schedule more (growing scheduled_), so `call` is not used after it.
    callGuarded(*target, operation->name.c_str(), [&] { operation->call(*target, Value{}); });
  }
  std::erase_if(scheduled_, [](const ScheduledCall& call) { return call.cancelled; });
}

}  // namespace engine
