#pragma once
// A designer-bound event list: the calls a designer wires to a button or a game event in the
// data, each a target (node or component), an operation name and an optional argument.
//   "onClick": {"calls": [{"target": {"ref": "Menu", "component": "MainCanvasController"},
//                          "operation": "Play", "argument": 2}]}
// Invoking calls each in order: on a component, its operation; on a node, every component of
// it that declares the operation (as a message would). Code may add listeners too.
#include <functional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/reflection.h"
#include "engine/value.h"

namespace engine {

struct BoundCall {
  Ref<Object> target;
  std::string operation;
  Value argument;

  static void Reflect(Reflection<BoundCall>& r) {
    r.field("target", &BoundCall::target).field("operation", &BoundCall::operation).field("argument", &BoundCall::argument);
  }
};

class EventList {
 public:
  std::vector<BoundCall> calls;

  // Runs the designer's calls, then the code listeners, in the order they were added. A call
  // whose target is gone or lacks the operation, or that throws, logs one error and the rest
  // still run.
  void invoke() const;
  void addListener(const void* owner, std::function<void()> listener);
  void removeListener(const void* owner);
  void removeAllListeners() { listeners_.clear(); }

  static void Reflect(Reflection<EventList>& r) { r.field("calls", &EventList::calls); }

 private:
  std::vector<std::pair<const void*, std::function<void()>>> listeners_;
};

}  // namespace engine
