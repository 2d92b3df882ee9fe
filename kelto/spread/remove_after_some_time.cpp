/*
 * Start launches one coroutine that waits out the delay and then has the world destroy the node.
 */
#include "kelto/spread/remove_after_some_time.h"

#include "engine/world.h"

namespace KeltoKit::Utils {

void RemoveAfterSomeTime::Start() { startCoroutine(RemoveLater()); }

engine::Task RemoveAfterSomeTime::RemoveLater() {
  co_await engine::WaitForSeconds{delay};
  world()->destroy(&node());
}

}  // namespace KeltoKit::Utils
