#pragma once
// Designer-bound event lists whose calls receive the value the event is raised with (a count of
// lives, a position on the board), beside code listeners taking the same value.
//   "lifeLostEvents": {"calls": [{"target": {"ref": "Game", "component": "Game2"}, "operation": "LostLife"}]}
// A whole number reaches the target's reflected operation of that name. Positions cannot travel
// through a message argument, so a class receiving them declares its position handlers once with
// positionHandler (next to its Reflect) and the call finds them by class and name.
#include <functional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/reflection.h"

namespace Tesk {

struct ArgumentCall {
  engine::Ref<engine::Object> target;  // a component, or a node (each of its components that handles it)
  std::string operation;

  static void Reflect(engine::Reflection<ArgumentCall>& r) {
    r.field("target", &ArgumentCall::target).field("operation", &ArgumentCall::operation);
  }
};

namespace detail {
using PositionCall = std::function<void(engine::Component&, const glm::vec3&)>;
void addPositionHandler(std::type_index type, std::string name, PositionCall call);
const PositionCall* findPositionHandler(std::type_index type, std::string_view name);
// Delivers to the call's target; answers false when nothing there handles the operation.
bool deliverArgument(const ArgumentCall& call, const glm::vec3& position);
bool deliverArgument(const ArgumentCall& call, int number);
void reportUndelivered(const ArgumentCall& call);
}  // namespace detail

// Declares `C::method(glm::vec3)` as the position handler `name` of class C. Calling it again
// for the same class and name replaces the earlier one.
template <class C>
void positionHandler(std::string name, void (C::*method)(glm::vec3)) {
  detail::addPositionHandler(typeid(C), std::move(name), [method](engine::Component& target, const glm::vec3& p) {
    (static_cast<C&>(target).*method)(p);
  });
}

template <class T>
class ArgumentEventList {
 public:
  std::vector<ArgumentCall> calls;

  // Runs the designer's calls, then the code listeners, in the order they were added. A call
  // whose target is gone or does not handle the operation logs one error; the rest still run.
  void invoke(const T& value) const {
    for (const ArgumentCall& call : calls)
      if (!detail::deliverArgument(call, value)) detail::reportUndelivered(call);
    auto listeners = listeners_;
    for (const auto& entry : listeners) entry.second(value);
  }
  void addListener(const void* owner, std::function<void(const T&)> listener) {
    listeners_.emplace_back(owner, std::move(listener));
  }
  void removeListener(const void* owner) {
    std::erase_if(listeners_, [owner](const auto& entry) { return entry.first == owner; });
  }

  static void Reflect(engine::Reflection<ArgumentEventList>& r) { r.field("calls", &ArgumentEventList::calls); }

 private:
  std::vector<std::pair<const void*, std::function<void(const T&)>>> listeners_;
};

using MyIntEvent = ArgumentEventList<int>;
using MyVector3Event = ArgumentEventList<glm::vec3>;

}  // namespace Tesk
