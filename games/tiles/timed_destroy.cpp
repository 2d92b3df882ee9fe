/*
 * Suspends for `delay`, then asks the world to destroy its node.
 */
#include "games/tiles/timed_destroy.h"

#include "engine/world.h"

namespace Tesk {

engine::Task TimedDestroy::Expire() {
  co_await engine::WaitForSeconds{delay};
  world()->destroy(&node());
}

}  // namespace Tesk
