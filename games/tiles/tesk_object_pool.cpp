/*
 * Hands out node copies by template name and takes them back for reuse. Spawning scans that name's
 * list for an inactive copy and instantiates one only when none is found; releasing parks the node
 * inactive under the pool, which makes it eligible again. No separate free list exists: active
 * state alone marks a copy as taken.
 */
#include "games/tiles/tesk_object_pool.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/world.h"
#include "games/tiles/single_instance.h"

namespace Tesk {

void TeskObjectPool::Awake() { claimSingleInstance(*this, instance, isPersistant); }

engine::Node* TeskObjectPool::SpawnObject(const engine::Node* original) {
  if (!original) {
    engine::log::error("TeskObjectPool: asked for a template that does not exist; nothing spawned");
    return nullptr;
  }
  // The caller must activate a copy before the next spawn of the same name, or the scan sees it as
  // free and hands it out again.
  tempObjectList.clear();
  engine::Node* chosen = nullptr;
  auto known = myPool.find(original->name());
  if (known == myPool.end()) {
    chosen = createInstance(*original);
    myPool.emplace(original->name(), std::vector<engine::Ref<engine::Node>>{chosen});
  } else {
    tempObjectList = known->second;
    for (const auto& entry : tempObjectList) {
      // An instance destroyed with its owner (instead of being released) is skipped.
      engine::Node* candidate = entry.get();
      // There is no break, so the last match wins: with entries 0 and 2 inactive, entry 2 is
      // returned.
      if (candidate && !candidate->destroyRequested() && !candidate->activeInHierarchy()) chosen = candidate;
    }
    if (!chosen) {
      chosen = createInstance(*original);
      known->second.push_back(chosen);
    }
  }
  chosen->setParent(nullptr, true);
  return chosen;
}

engine::Node* TeskObjectPool::createInstance(const engine::Node& original) {
  engine::Node* copy = world()->instantiate(original);
  // `made` looks a node up by its own name, so a copy renamed later is no longer recognised.
  copy->setName(original.name());
  return copy;
}

void TeskObjectPool::ReleaseObject(engine::Node* pooled) {
  if (!pooled) {
    engine::log::error("TeskObjectPool: asked to release an object that does not exist");
    return;
  }
  pooled->setParent(&node(), true);
  pooled->setActive(false);
}

std::size_t TeskObjectPool::instanceCount(const std::string& templateName) const {
  auto known = myPool.find(templateName);
  return known == myPool.end() ? 0 : known->second.size();
}

bool TeskObjectPool::made(const engine::Node& candidate) const {
  auto known = myPool.find(candidate.name());
  if (known == myPool.end()) return false;
  return std::any_of(known->second.begin(), known->second.end(), [&](const auto& entry) { return entry.get() == &candidate; });
}

}  // namespace Tesk
