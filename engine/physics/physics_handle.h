#pragma once
// A weak reference from a physics component to its record in the physics system's table: the
// slot and the generation the record had when the handle was made. A freed record's slot is
// reused with a new generation (never reused, even by a later system), so a stale handle is
// noticed instead of followed.
#include <cstdint>

namespace engine {

struct PhysicsHandle {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;  // 0: no record
};

}  // namespace engine
