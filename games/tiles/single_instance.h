#pragma once
// The tile game's single-instance rule (level manager, pool, pattern loader): the first one
// created registers itself; a later one on another node destroys its own node. A registered
// instance whose node was destroyed counts as absent, since `instance` is a weak reference.
#include "engine/object.h"
#include "engine/world.h"

namespace Tesk {

// Call from Awake. Answers false when `self` destroyed its own node.
template <class T>
bool claimSingleInstance(T& self, engine::Ref<T>& instance, bool persistent) {
  if (!instance) {
    instance = &self;
  } else if (&instance->node() != &self.node()) {
    self.world()->destroy(&self.node());
    return false;
  }
  if (persistent) self.world()->keepAcrossScenes(&self.node());
  return true;
}

}  // namespace Tesk
