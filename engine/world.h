#pragma once
// The world: the live node tree of the current scene (plus survivors of earlier scenes), the
// frame loop that drives component lifecycles, time, tasks, scheduled calls and scene loads.
// One world exists at a time; World::current() reaches it.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/node.h"
#include "engine/task.h"
#include "engine/time.h"

namespace engine {

class Component;
class Resources;

// Engine services that run at fixed points of the frame (physics, input, tweens, rendering...).
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void fixedStep(float /*seconds*/) {}  // after each round of FixedUpdate calls
  virtual void beforeUpdate() {}                // before the Update calls (input)
  virtual void afterUpdate() {}                 // after Update, scheduled calls and tasks
  virtual void render() {}                      // after LateUpdate
};

struct WorldSettings {
  std::filesystem::path assetsRoot = "assets";
};

class World {
 public:
  explicit World(WorldSettings settings = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* current();

  Resources& resources() { return *resources_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  // The frame being stepped, counted from 0; between frames, the one that just ended (-1 before
  // the first). Work done between frames (the boot scene's Awake) belongs to the frame before.
  std::int64_t frameIndex() const { return inFrame_ ? time_.frameCount : time_.frameCount - 1; }

  // ---- nodes
  Node* createNode(std::string name, Node* parent = nullptr);
  // Deep copy of a node tree (usually a template asset); references inside it point to the copy.
  Node* instantiate(const Node& original, Node* parent = nullptr);
  template <class T> T* instantiate(const T& original, Node* parent = nullptr);
  // Moves a detached tree into the world and runs its lifecycle.
  Node* adopt(std::unique_ptr<Node> root, Node* parent = nullptr);
  // Freed at the end of the frame, after OnDisable and OnDestroy.
  void destroy(Node* node);
  void destroy(Component* component);
  // Root nodes marked so stay when another scene is loaded.
  void keepAcrossScenes(Node* node);
  bool keptAcrossScenes(const Node* node) const;

  std::size_t rootCount() const { return roots_.size(); }
  Node* root(std::size_t index) const { return roots_[index].get(); }
  // An active node by name, or by "/"-separated path from a root.
  Node* find(std::string_view nameOrPath) const;
  Node* findWithTag(std::string_view tag) const;
  std::vector<Node*> findAllWithTag(std::string_view tag) const;
  template <class T> T* findObjectOfType(bool includeInactive = false) const;
  template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false) const;

  // ---- scenes
  // Scene names in build order, from "scenes/build.json".
  const std::vector<std::string>& buildScenes();
  // Requests a scene; it replaces the current one at the end of the frame.
  void loadScene(std::string_view name);
  void loadScene(int buildIndex);
  // Loads a scene at once, between frames only (the app's first scene, tests); false, with the
  // error logged, when its file is unusable or a frame is being stepped (game code asks with
  // loadScene, which keeps the frame's nodes alive until the frame is over).
  bool loadSceneNow(std::string_view name);
  // Scene loads asked for that did not happen (unusable file, unknown build index, loadSceneNow
  // inside a frame), counted over the world's life: how the app learns that a deferred load failed.
  int sceneLoadFailures() const { return sceneLoadFailures_; }
  const std::string& sceneName() const { return sceneName_; }
  int sceneBuildIndex();
  using SceneLoadedHandler = std::function<void(const std::string& sceneName)>;
  // Runs after every scene load, once the new scene's nodes had Awake and OnEnable. A handler
  // that throws is logged and the next one runs.
  int onSceneLoaded(SceneLoadedHandler handler);
  void removeSceneLoaded(int token);

  // ---- frame
  // One frame of `realSeconds`: starts, physics steps, Update, scheduled calls, tasks,
  // LateUpdate, rendering, end-of-frame tasks, destruction, scene load.
  void step(float realSeconds);
  void addSystem(WorldSystem* system);  // not owned; must outlive the world or be removed
  void removeSystem(WorldSystem* system);
  // The app went to the background (true) or came back (false).
  void setApplicationPaused(bool paused);
  // OnApplicationQuit for every component, then every node is destroyed. Between frames only
  // (refused with an error line inside one); game code asks with requestQuit.
  void shutdown();
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  // Node and Component reach the lifecycle plumbing, tasks and scheduled calls below.
  friend class Node;
  friend class Component;
  struct Routine;
  struct ScheduledCall;

  void runStarts();
  void runFixedSteps();
  template <class Call> void runStep(int step, Call&& call);
  void runScheduledCalls();
  void resumeRoutines(bool endOfFrame);
  void resume(std::size_t index);
  bool conditionHolds(std::size_t index);
  void failRoutine(std::size_t index, std::exception_ptr error);
  void compactRoutines();
  void destroyQueued();
  void destroyNow(Node& node);
  void destroyNow(Component& component);
  void retireSubtree(Node& node);
  void markLeaving(Node& node);
  static bool leaving(const Component& component);
  void applyPendingScene();
  bool replaceScene(std::string_view name);
  void destroyAllRoots(std::string_view when);
  void compactStepLists();
  void enable(Component& component);
  void disable(Component& component);
  void addToStepLists(Component& component);
  void removeFromStepLists(Component& component);
  static Component* copyOfComponent(const Component& original, const Node& copy);

  // Lifecycle plumbing: runs Awake, OnEnable and OnDisable as a node's or component's state
  // changed; takes a component off a step whose hook it does not override.
  void refreshSubtree(Node& node);
  void refresh(Component& component);
  void dropFromStep(Component& component, int step);

  // Tasks and scheduled calls, started and stopped through Component.
  CoroutineId startCoroutine(Component& owner, Task task);
  void stopCoroutine(CoroutineId id);
  void stopCoroutines(const Component& owner);
  void schedule(Component& target, std::string_view operation, float delay, float repeat);
  void cancelScheduled(const Component& target, std::string_view operation);  // empty: all of target's
  bool isScheduled(const Component& target, std::string_view operation) const;

  static World* current_;

  std::unique_ptr<Resources> resources_;
  Time time_;
  double fixedAccumulator_ = 0;
  std::vector<std::unique_ptr<Node>> roots_;
  std::vector<ObjectId> survivors_;
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Component*> stepLists_[3];
  bool stepListsDirty_ = false;
  std::vector<Ref<Object>> destroyQueue_;
  std::vector<Routine> routines_;
  CoroutineId nextRoutineId_ = 1;
  std::vector<ScheduledCall> scheduled_;
  std::vector<WorldSystem*> systems_;
  std::vector<std::pair<int, SceneLoadedHandler>> sceneLoaded_;
  int nextSceneLoadedToken_ = 1;
  std::vector<std::string> buildScenes_;
  bool buildScenesRead_ = false;
  std::string sceneName_;
  std::string pendingScene_;
  int sceneLoadFailures_ = 0;
  bool destroyRoundsReported_ = false;  // the frame-end round limit is logged once per world
  bool quitRequested_ = false;
  bool inFrame_ = false;
};

template <class T>
T* World::instantiate(const T& original, Node* parent) {
  Node* copy = instantiate(original.node(), parent);
  return static_cast<T*>(copyOfComponent(original, *copy));
}

template <class T>
T* World::findObjectOfType(bool includeInactive) const {
  for (const auto& root : roots_)
    if (T* found = root->getComponentInChildren<T>(includeInactive)) return found;
  return nullptr;
}

template <class T>
std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
  std::vector<T*> found;
  for (const auto& root : roots_) root->getComponentsInChildren<T>(found, includeInactive);
  return found;
}

}  // namespace engine
