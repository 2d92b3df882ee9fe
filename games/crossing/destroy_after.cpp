/*
 * Waits out the delay in a coroutine, then destroys its own node.
 */
#include "games/crossing/destroy_after.h"

#include "engine/world.h"

engine::Task DestroyAfter::Expire() {
  co_await engine::WaitForSeconds{seconds};
  world()->destroy(&node());
}
