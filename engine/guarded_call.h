#pragma once
// Game code called by the engine must not stop the frame: an exception leaving a component's
// hook or operation, a listener or a handler is logged with where it came from, and the engine
// goes on. Every call from the engine into game code goes through callGuarded.
#include <exception>
#include <string>
#include <string_view>

namespace engine {

class Component;

// The message of `error` for a log line; "unknown exception" for one not derived from
// std::exception. The one place that tells what was thrown.
std::string describeException(std::exception_ptr error);

// Log the exception being handled as "exception in <where>: <message>". Only inside a catch block.
void logCaughtException(const Component& component, std::string_view hook);  // where: path.Class.hook
void logCaughtException(std::string_view where);

// Both forms answer whether the call returned normally. Kept small so that they inline into the
// engine's per-component loops; the logging is out of line.
template <class Call>
bool callGuarded(const Component& component, std::string_view hook, Call&& call) {
  try {
    call();
    return true;
  } catch (...) {
    logCaughtException(component, hook);
    return false;
  }
}

// For game code that belongs to no component; `where` names it ("a scene-loaded handler").
template <class Call>
bool callGuarded(std::string_view where, Call&& call) {
  try {
    call();
    return true;
  } catch (...) {
    logCaughtException(where);
    return false;
  }
}

}  // namespace engine
