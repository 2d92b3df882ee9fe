/*
 * Copies a tree in two passes that share one lookup table. copyNodes builds the nodes and
 * components and records which copy stands for which original; copyFieldValues then fills the
 * component fields, passing the TreeCopy itself as the context that maps references. The second
 * pass must wait for the first, because a field may refer to a node or component created later in
 * the walk.
 */
#include "engine/tree_copy.h"

#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/reflection.h"

namespace engine {
namespace {

struct ObjectIdHash {
  std::size_t operator()(ObjectId id) const { return (std::size_t(id.index) << 32) ^ id.generation; }
};

class TreeCopy final : public CopyContext {
 public:
  Object* copyOf(ObjectId original) const override {
    // Null means no copy was made: the object lies outside the tree or its class is not
    // registered.
    auto it = copies_.find(original);
    return it == copies_.end() ? nullptr : it->second;
  }

  std::unique_ptr<Node> copyNodes(const Node& original) {
    auto copy = std::make_unique<Node>(original.name());
    copy->tag = original.tag;
    copy->layer = original.layer;
    copy->transform().localPosition = original.transform().localPosition;
    copy->transform().localRotation = original.transform().localRotation;
    copy->transform().localScale = original.transform().localScale;
    copy->setActive(original.activeSelf());
    copies_[original.id()] = copy.get();

    for (std::size_t i = 0; i < original.componentCount(); ++i) {
      const Component& component = *original.component(i);
      // typeid on a reference yields the dynamic type, so the most derived class is looked up.
      const ClassInfo* info = ClassRegistry::shared().find(std::type_index(typeid(component)));
      if (!info) {
        log::error("cannot copy " + component.describe() + ": its class is not registered");
        continue;
      }
      std::unique_ptr<Component> made = info->create();
      made->setEnabled(component.enabled());
      // Recorded before attach, because moving made into the node leaves it null. The component
      // itself stays at the same address, so the raw pointers remain good for the second pass.
      copies_[component.id()] = made.get();
      pairs_.push_back({&component, made.get(), info});
      copy->attach(std::move(made));
    }
    for (std::size_t i = 0; i < original.childCount(); ++i) {
      std::unique_ptr<Node> child = copyNodes(*original.child(i));
      copy->adoptChild(std::move(child));
    }
    return copy;
  }

  void copyFieldValues() const {
    for (const Pair& pair : pairs_)
      copyFields(pair.info->objectOf(pair.copy), pair.info->objectOf(const_cast<Component*>(pair.original)),
                 pair.info->fields, *this);
  }

 private:
  struct Pair {
    const Component* original;
    Component* copy;
    const ClassInfo* info;
  };
  std::unordered_map<ObjectId, Object*, ObjectIdHash> copies_;
  std::vector<Pair> pairs_;
};

}  // namespace

std::unique_ptr<Node> copyTree(const Node& original) {
  TreeCopy copy;
  std::unique_ptr<Node> root = copy.copyNodes(original);
  copy.copyFieldValues();
  return root;
}

}  // namespace engine
