#pragma once
// A node of the scene tree: name, tag, layer, own active flag, transform, ordered children and
// attached components. Nodes own their children and components. A node either lives in the
// world (its components get lifecycle calls) or is detached, as the nodes of a template asset
// and of a file still being loaded are.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/transform.h"
#include "engine/value.h"

namespace engine {

class Component;
class World;

class Node final : public Object {
 public:
  explicit Node(std::string name = "Node");
  ~Node() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  std::string tag = "Untagged";
  int layer = 0;  // 0..31

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // The world this node lives in, or nullptr when it is detached.
  World* world() const { return world_; }

  bool activeSelf() const { return activeSelf_; }
  // Active itself and all its ancestors. Only nodes living in a world get lifecycle calls.
  bool activeInHierarchy() const;
  void setActive(bool active);

  Node* parent() const { return parent_; }
  Node* root();
  std::size_t childCount() const { return children_.size(); }
  Node* child(std::size_t index) const { return children_[index].get(); }
  Node* findChild(std::string_view name) const;
  // Follows a "/"-separated path of child names below this node.
  Node* findByPath(std::string_view path);
  int siblingIndex() const;
  void setSiblingIndex(int index);
  bool isDescendantOf(const Node& ancestor) const;
  // Moves this node under `parent` (nullptr: a root of its world). With keepWorldPose the
  // node's world position, rotation and scale stay as they were.
  void setParent(Node* parent, bool keepWorldPose = true);
  // Appends a detached tree as the last child (entering the world if this node lives in one).
  Node* adoptChild(std::unique_ptr<Node> child);
  // Path of names from the root, joined by "/".
  std::string path() const;

  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    return static_cast<T*>(attach(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component* attach(std::unique_ptr<Component> component);

  std::size_t componentCount() const { return components_.size(); }
  Component* component(std::size_t index) const { return components_[index].get(); }

  // Searches include disabled components; the "InChildren" and "InParent" forms skip inactive
  // nodes unless includeInactive is set, and start with this node.
  template <class T> T* getComponent() const;
  template <class T> void getComponents(std::vector<T*>& out) const;
  template <class T> T* getComponentInChildren(bool includeInactive = false) const;
  template <class T> void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T> T* getComponentInParent(bool includeInactive = false) const;

  // Calls the operation `name` on every component of this node that declares it. Inactive nodes
  // receive nothing. With requireReceiver, a message nobody handled is logged as an error.
  void sendMessage(std::string_view name, const Value& argument = {}, bool requireReceiver = false);
  // The same for this node and then each of its ancestors.
  void sendMessageUpwards(std::string_view name, const Value& argument = {}, bool requireReceiver = false);
  // The same for this node and every descendant, parent first.
  void broadcastMessage(std::string_view name, const Value& argument = {}, bool requireReceiver = false);

 private:
  friend class World;
  friend class SceneFile;
  friend class Component;

  bool deliver(std::string_view name, const Value& argument);
  bool deliverToSubtree(std::string_view name, const Value& argument);
  void setWorldRecursive(World* world);
  std::unique_ptr<Node> detachFromParent();
  template <class Visit> void visitDepthFirst(bool includeInactive, Visit&& visit) const;

  std::string name_;
  Transform transform_;
  World* world_ = nullptr;
  Node* parent_ = nullptr;
  bool activeSelf_ = true;
  bool retiring_ = false;  // being destroyed: its components get no more OnEnable
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Node::getComponent() const {
  for (const auto& c : components_)
    if (auto* match = dynamic_cast<T*>(c.get())) return match;
  return nullptr;
}

template <class T>
void Node::getComponents(std::vector<T*>& out) const {
  for (const auto& c : components_)
    if (auto* match = dynamic_cast<T*>(c.get())) out.push_back(match);
}

template <class Visit>
void Node::visitDepthFirst(bool includeInactive, Visit&& visit) const {
  if (!includeInactive && !activeSelf_) return;
  if (visit(*this)) return;
  for (const auto& child : children_) child->visitDepthFirst(includeInactive, visit);
}

template <class T>
T* Node::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  T* found = nullptr;
  visitDepthFirst(includeInactive, [&](const Node& node) {
    if (!found) found = node.getComponent<T>();
    return found != nullptr;
  });
  return found;
}

template <class T>
void Node::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return;
  visitDepthFirst(includeInactive, [&](const Node& node) {
    node.getComponents<T>(out);
    return false;
  });
}

template <class T>
T* Node::getComponentInParent(bool includeInactive) const {
  for (const Node* node = this; node; node = node->parent_) {
    if (!includeInactive && !node->activeInHierarchy()) continue;
    if (T* found = node->getComponent<T>()) return found;
  }
  return nullptr;
}

}  // namespace engine
