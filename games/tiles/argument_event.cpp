/*
 * Routes an event's value to the components of a call's target. Both deliverArgument overloads go
 * through deliver, giving it a test for whether a component handles the operation and a way to
 * call it: positions use one shared table keyed by class and name, whole numbers use the
 * component's reflected operations.
 */
#include "games/tiles/argument_event.h"

#include <algorithm>

#include "engine/guarded_call.h"
#include "engine/log.h"
#include "engine/node.h"

namespace Tesk::detail {

namespace {

struct PositionEntry {
  std::type_index type;
  std::string name;
  PositionCall call;
};

// The local static is built on first use, so handlers can be registered during static
// initialisation, whatever order the files are initialised in.
std::vector<PositionEntry>& positionHandlers() {
  static std::vector<PositionEntry> handlers;
  return handlers;
}

// The target's components that `handles`, in order: the component itself, or every component
// of a target node.
template <class Handles, class Call>
bool deliver(const ArgumentCall& call, Handles&& handles, Call&& invoke) {
  engine::Object* target = call.target.get();
  if (!target) return false;
  bool delivered = false;
  auto offer = [&](engine::Component& component) {
    if (!handles(component)) return;
    // Set before the call: what counts is that a handler exists, not how its call ends.
    delivered = true;
    engine::callGuarded(component, call.operation, [&] { invoke(component); });
  };
  if (auto* node = dynamic_cast<engine::Node*>(target)) {
    for (std::size_t i = 0; i < node->componentCount(); ++i) offer(*node->component(i));
  } else {
    // The cast relies on the rule that a target is either a node or a component.
    offer(*static_cast<engine::Component*>(target));
  }
  return delivered;
}

}  // namespace

void addPositionHandler(std::type_index type, std::string name, PositionCall call) {
  auto& handlers = positionHandlers();
  auto same = std::find_if(handlers.begin(), handlers.end(),
                           [&](const PositionEntry& entry) { return entry.type == type && entry.name == name; });
  if (same != handlers.end()) {
    same->call = std::move(call);
  } else {
    handlers.push_back({type, std::move(name), std::move(call)});
  }
}

// The pointer leads into the handler vector, where a later registration can move the entries, so
// use it at once and do not store it.
const PositionCall* findPositionHandler(std::type_index type, std::string_view name) {
  for (const PositionEntry& entry : positionHandlers())
    if (entry.type == type && entry.name == name) return &entry.call;
  return nullptr;
}

bool deliverArgument(const ArgumentCall& call, const glm::vec3& position) {
  // typeid gives the component's own class and the match is exact: a handler declared for a base
  // class is not found for a derived one.
  return deliver(
      call, [&](engine::Component& c) { return findPositionHandler(typeid(c), call.operation) != nullptr; },
      [&](engine::Component& c) { (*findPositionHandler(typeid(c), call.operation))(c, position); });
}

bool deliverArgument(const ArgumentCall& call, int number) {
  return deliver(
      call, [&](engine::Component& c) { return c.classInfo().findOperation(call.operation) != nullptr; },
      [&](engine::Component& c) { c.classInfo().findOperation(call.operation)->call(c, engine::Value(number)); });
}

void reportUndelivered(const ArgumentCall& call) {
  if (!call.target) {
    engine::log::error("event call \"" + call.operation + "\" skipped: its target is gone");
  } else {
    engine::log::error("event call skipped: nothing on its target handles \"" + call.operation + "\"");
  }
}

}  // namespace Tesk::detail
