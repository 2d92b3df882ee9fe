/*
 * Turns a caught exception into one error line; the component overload only builds the
 * path.Class.hook text and passes it on.
 */
#include "engine/guarded_call.h"

#include "engine/component.h"
#include "engine/log.h"

namespace engine {

std::string describeException(std::exception_ptr error) {
  if (!error) return "no exception";
  try {
    // An exception_ptr gives no access to its object, so it is thrown again and caught by type.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

void logCaughtException(const Component& component, std::string_view hook) {
  logCaughtException(component.describe() + "." + std::string(hook));
}

void logCaughtException(std::string_view where) {
  log::error("exception in " + std::string(where) + ": " + describeException(std::current_exception()));
}

}  // namespace engine
