#pragma once
// Game code called by the engine must not stop the frame: an exception leaving a component's
// hook or operation is logged with the component and the hook's name, and the engine goes on.
#include <string_view>

namespace engine {

class Component;

// Logs the exception being handled. Only for use inside a catch block.
void logCaughtException(const Component& component, std::string_view hook);

// Kept small so that it inlines into the engine's per-component loops; the logging is out of line.
template <class Call>
void callGuarded(const Component& component, std::string_view hook, Call&& call) {
  try {
    call();
  } catch (...) {
    logCaughtException(component, hook);
  }
}

}  // namespace engine
