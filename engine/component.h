#pragma once
// Components: behaviour attached to a node.
//
// Lifecycle (World drives it; see world.cpp for where each step runs):
//   Awake       once, when the node is first active in the world (at once when added to an
//               active node or instantiated active), even if the component is disabled.
//   OnEnable    each time the component becomes enabled and its node active in the world.
//   Start       once, at the start of the first frame after the component was first enabled,
//               before its first FixedUpdate / Update. None of the per-frame calls reach a
//               component once it or its node was destroyed, even in its own Awake.
//   FixedUpdate each physics step; Update each frame; LateUpdate each frame after all Updates.
//   OnCollisionEnter / OnCollisionExit, OnTriggerEnter / OnTriggerExit
//               after a physics step, while enabled, when a collider of its node (or of the
//               body on its node) starts or stops touching another (engine/physics).
//   OnDisable   each time it stops being enabled-and-active (also before destruction).
//   OnDestroy   once, when the component or its node is freed at the end of the frame; only
//               for components that had their Awake.
// A subtree is walked parent first and, on each node, in component order.
#include <string>
#include <string_view>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/task.h"
#include "engine/time.h"

namespace engine {

struct ClassInfo;
class Collider;
struct Collision;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  Node& node() const { return *node_; }
  Transform& transform() const { return node_->transform(); }
  World* world() const { return node_ ? node_->world() : nullptr; }
  const Time& time() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, its node active, and living in the world: it receives per-frame calls.
  bool isActiveAndEnabled() const { return enabledState_; }

  // The registered class of this component (an unregistered class gets a bare entry).
  const ClassInfo& classInfo() const;
  std::string className() const;
  // "Node/Path.ClassName", for log lines.
  std::string describe() const;

  // Runs `task` at once until its first wait; it then resumes on later frames until it ends,
  // is stopped, or this component's node is deactivated or destroyed.
  CoroutineId startCoroutine(Task task);
  void stopCoroutine(CoroutineId id);
  void stopAllCoroutines();

  // Calls the operation `name` after `delaySeconds` of scaled time, once or then every
  // `repeatSeconds`. Cancelled with the component.
  void invoke(std::string_view name, float delaySeconds);
  void invokeRepeating(std::string_view name, float delaySeconds, float repeatSeconds);
  void cancelInvoke(std::string_view name);
  void cancelInvoke();
  bool isInvoking(std::string_view name) const;

  // Lifecycle hooks. The base versions of the per-step hooks take the component off their list,
  // so a class only pays for the steps it overrides.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate();
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class World;
  friend class Node;

  enum Step : unsigned char { FixedStep = 0, FrameStep = 1, LateStep = 2, StepCount = 3 };

  Node* node_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledState_ = false;  // OnEnable delivered and no OnDisable since
  bool started_ = false;
  unsigned char unusedSteps_ = 0;  // bit per Step whose hook is the base version
  int stepSlot_[StepCount] = {-1, -1, -1};  // index in the world's step lists, -1 when absent
};

}  // namespace engine
