/*
 * Gives each Object a slot in a shared table while it lives, and answers lookups by comparing the
 * id's generation with the slot's. Freed slots are reused, the latest first.
 */
#include "engine/object.h"

#include <cassert>
#include <vector>

namespace engine {
namespace {
struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

// Slot 0 stays empty so that a default ObjectId never finds anything.
struct ObjectTable {
  std::vector<Slot> slots{1};
  std::vector<std::uint32_t> freeSlots;
};

ObjectTable& table() {
  // Built on first use, so an Object constructed during static initialisation finds it ready.
  static ObjectTable objects;
  return objects;
}
}  // namespace

Object::Object() {
  ObjectTable& t = table();
  std::uint32_t index;
  if (!t.freeSlots.empty()) {
    index = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  t.slots[index].object = this;
  id_ = {index, t.slots[index].generation};
}

Object::~Object() {
  ObjectTable& t = table();
  Slot& slot = t.slots[id_.index];
  assert(slot.object == this);
  slot.object = nullptr;
  // An id {3, 1} kept after its object died no longer matches slot 3, now at generation 2, even
  // once a new object sits there.
  ++slot.generation;
  t.freeSlots.push_back(id_.index);
}

Object* Object::find(ObjectId id) {
  const ObjectTable& t = table();
  if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
  const Slot& slot = t.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace engine
