#include "engine/guarded_call.h"

#include <exception>
#include <string>

#include "engine/component.h"
#include "engine/log.h"

namespace engine {

void logCaughtException(const Component& component, std::string_view hook) {
  const std::string where = "exception in " + component.describe() + "." + std::string(hook);
  try {
    throw;
  } catch (const std::exception& e) {
    log::error(where + ": " + e.what());
  } catch (...) {
    log::error(where);
  }
}

}  // namespace engine
