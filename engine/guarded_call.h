#pragma once
// Game code called by the engine must not stop the frame: an exception leaving a component's
// hook or operation is logged with the component and the hook's name, and the engine goes on.
#include <exception>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/log.h"

namespace engine {

template <class Call>
void callGuarded(const Component& component, std::string_view hook, Call&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    log::error("exception in " + component.describe() + "." + std::string(hook) + ": " + e.what());
  } catch (...) {
    log::error("exception in " + component.describe() + "." + std::string(hook));
  }
}

}  // namespace engine
