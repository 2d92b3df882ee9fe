/*
 * Resolves stored operation names at the moment of invoking: a node target gets a message, while a
 * component target has the name looked up in its class info. Listeners run afterwards, through
 * callGuarded.
 */
#include "engine/event_list.h"

#include "engine/component.h"
#include "engine/guarded_call.h"
#include "engine/log.h"

namespace engine {

void EventList::invoke() const {
  for (const BoundCall& call : calls) {
    Object* target = call.target.get();
    if (!target) {
      log::error("event call \"" + call.operation + "\" skipped: its target is gone");
      continue;
    }
    if (auto* node = dynamic_cast<Node*>(target)) {
      node->sendMessage(call.operation, call.argument, true);
      continue;
    }
    // A target that is not a Node must be a Component, as this cast does not test it.
    auto* component = static_cast<Component*>(target);
    const Operation* operation = component->classInfo().findOperation(call.operation);
    if (!operation) {
      log::error("event call skipped: " + component->describe() + " has no operation \"" + call.operation + "\"");
      continue;
    }
    callGuarded(*component, operation->name, [&] { operation->call(*component, call.argument); });
  }
  // A copy, so a listener may add or remove listeners while the loop runs.
  auto listeners = listeners_;
  for (const auto& [owner, listener] : listeners) callGuarded("an event listener", listener);
}

void EventList::addListener(const void* owner, std::function<void()> listener) {
  listeners_.emplace_back(owner, std::move(listener));
}

// Drops every listener of this owner, not just the latest.
void EventList::removeListener(const void* owner) {
  std::erase_if(listeners_, [owner](const auto& entry) { return entry.first == owner; });
}

}  // namespace engine
