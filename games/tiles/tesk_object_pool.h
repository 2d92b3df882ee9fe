#pragma once
// Recycles visual tiles and bullets so that scrolling boards neither create nor destroy one each
// time. Instances are kept per template name, every instance ever made, active or not; the pool
// never frees or trims them, and a lookup scans one template's list.
#include <map>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/reflection.h"

namespace Tesk {

class TeskObjectPool : public engine::Component {
 public:
  // The single live pool; a pool whose node was destroyed counts as absent.
  static inline engine::Ref<TeskObjectPool> instance;
  bool isPersistant = true;  // the pool's node survives scene loads

  void Awake() override;

  // An instance of `original` (a template root), detached from any parent and not activated:
  // the caller places, parents and activates it. A recycled instance comes back inactive, a new
  // one with the template's own active state. The last inactive instance of the template's name
  // is reused, else a new one is made and named exactly as the template. A missing template
  // logs one error and answers nullptr.
  engine::Node* SpawnObject(const engine::Node* original);
  // Parks `instance` under the pool's node, inactive. A missing instance logs one error.
  void ReleaseObject(engine::Node* instance);

  // Instances made so far for a template name (active or parked), for checks and benchmarks.
  std::size_t instanceCount(const std::string& templateName) const;
  // Whether `node` is one of the instances this pool made.
  bool made(const engine::Node& node) const;

  static void Reflect(engine::Reflection<TeskObjectPool>& r) {
    r.field("isPersistant", &TeskObjectPool::isPersistant);
  }

 private:
  engine::Node* createInstance(const engine::Node& original);

  // Two templates with the same name share a list and may hand out each other's instances.
  std::map<std::string, std::vector<engine::Ref<engine::Node>>, std::less<>> myPool;
  std::vector<engine::Ref<engine::Node>> tempObjectList;
};

}  // namespace Tesk
