#pragma once
// Single-instance component bases.
#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/world.h"

namespace KeltoKit::Utils {

// One registered, globally reachable instance of T. A later duplicate destroys its own node
// (at the end of the frame) and never replaces the registered one. The base does not keep the
// node across scene loads; derived classes that must survive mark their node themselves.
template <class T>
class Singleton : public engine::Component {
 public:
  static T* instance() { return m_Instance.get(); }
  // Set and still alive: an instance whose node was destroyed counts as absent.
  static bool IsInstanceExists() { return static_cast<bool>(m_Instance); }

  // Derived classes call this first from their own Awake; the result tells whether this
  // component became the instance.
  void Awake() override { registerOrRetire(); }
  void OnDestroy() override {
    if (m_Instance.get() == this) m_Instance.reset();
  }

 protected:
  bool registerOrRetire() {
    if (m_Instance && m_Instance.get() != this) {
      world()->destroy(&node());
      return false;
    }
    m_Instance = static_cast<T*>(this);
    return true;
  }
  static void setInstance(T* value) { m_Instance = value; }

 private:
  static inline engine::Ref<T> m_Instance;
};

}  // namespace KeltoKit::Utils

// The simpler single-instance base. Persistent instances survive scene loads and keep the
// first one; non-persistent ones replace the registration.
template <class T>
class Singleton : public engine::Component {
 public:
  static inline engine::Ref<T> instance;
  bool isPersistant = false;

  void Awake() override {
    if (!isPersistant) {
      instance = static_cast<T*>(this);
      return;
    }
    if (instance && instance.get() != this) {
      world()->destroy(&node());
    } else {
      instance = static_cast<T*>(this);
    }
    world()->keepAcrossScenes(&node());
  }

  static void Reflect(engine::Reflection<Singleton>& r) { r.field("isPersistant", &Singleton::isPersistant); }
};
