/*
 * Keeps a tree of nodes linked both ways: a parent owns its children through unique_ptr, and a
 * child points back with a raw parent_. Moving a node takes its owning pointer out of one list,
 * relinks parent_, hands the pointer to the new list and then has the world refresh the subtree,
 * since its active state may have changed. Messages are matched by name against each component's
 * class info in deliver, and the three send methods differ only in which nodes they pass through
 * it.
 */
#include "engine/node.h"

#include <algorithm>
#include <cmath>

#include "engine/component.h"
#include "engine/guarded_call.h"
#include "engine/log.h"
#include "engine/reflection.h"
#include "engine/world.h"

namespace engine {

Node::Node(std::string name) : name_(std::move(name)), transform_(*this) {}

Node::~Node() = default;

bool Node::activeInHierarchy() const {
  for (const Node* node = this; node; node = node->parent_)
    if (!node->activeSelf_) return false;
  return true;
}

void Node::setActive(bool active) {
  // An unchanged flag returns here, so the subtree is not refreshed for nothing.
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A detached node just stores the flag.
  if (world_) world_->refreshSubtree(*this);
}

Node* Node::root() {
  Node* node = this;
  while (node->parent_) node = node->parent_;
  return node;
}

Node* Node::findChild(std::string_view childName) const {
  for (const auto& child : children_)
    if (child->name_ == childName) return child.get();
  return nullptr;
}

// Each round takes one name off the front: "a/b" looks for "a", then "b", and the emptied path
// ends the loop. A missing name makes `node` null and ends it too. An empty path gives this node
// itself; a leading or doubled slash looks for a child with an empty name.
Node* Node::findByPath(std::string_view path) {
  Node* node = this;
  while (node && !path.empty()) {
    std::size_t slash = path.find('/');
    node = node->findChild(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return node;
}

int Node::siblingIndex() const {
  // A root gives 0 whatever its place among the world's roots.
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
  return static_cast<int>(it - siblings.begin());
}

void Node::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  int from = siblingIndex();
  // `to` is the place in the list after the node has been taken out. With A, B, C, moving A to 2
  // leaves B, C and inserts at the end: B, C, A. Negative indices go to the front, too large ones
  // to the back.
  int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  std::unique_ptr<Node> self = std::move(siblings[static_cast<std::size_t>(from)]);
  siblings.erase(siblings.begin() + from);
  siblings.insert(siblings.begin() + to, std::move(self));
}

// Starts at the parent, so a node is not its own descendant; setParent tests that case separately.
bool Node::isDescendantOf(const Node& ancestor) const {
  for (const Node* node = parent_; node; node = node->parent_)
    if (node == &ancestor) return true;
  return false;
}

std::string Node::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

// Hands ownership to the caller: dropping the result destroys this node. A root returns nullptr,
// as its owner is the world's list.
std::unique_ptr<Node> Node::detachFromParent() {
  if (!parent_) return nullptr;
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
  // Moved out first, so that the erase destroys an empty pointer and not this node.
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(it);
  parent_ = nullptr;
  return self;
}

namespace {
// Under a parent scaled to 0 on some axis every world position maps to one point, so no local
// values give back the child's world pose (solving for them divides by 0).
bool holdsAWorldPose(const Node& parent) {
  glm::vec3 scale = parent.transform().lossyScale();
  for (int axis = 0; axis < 3; ++axis)
    if (scale[axis] == 0 || !std::isfinite(scale[axis])) return false;
  return true;
}
}  // namespace

void Node::setParent(Node* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  // Either case would close a loop in the parent links, and walks up to the root would never end.
  if (parent == this || (parent && parent->isDescendantOf(*this))) {
    log::error("cannot move \"" + path() + "\" under its own descendant");
    return;
  }
  if (!world_ || (parent && parent->world_ != world_)) {
    log::error("cannot move \"" + path() + "\": both nodes must live in the same world");
    return;
  }
  if (keepWorldPose && parent && !holdsAWorldPose(*parent)) {
    log::error("\"" + path() + "\" moved under \"" + parent->path() +
               "\", whose scale has a 0: its world pose cannot be kept, its local values stay");
    keepWorldPose = false;
  }
  // Read while the old parent is still linked, because the world pose comes from the chain above
  // the node.
  glm::vec3 position = transform_.position();
  glm::quat rotation = transform_.rotation();
  glm::vec3 scale = transform_.lossyScale();

  std::unique_ptr<Node> self = detachFromParent();
  // No parent held it, so the owning pointer is among the world's roots.
  if (!self) {
    auto& roots = world_->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [this](const auto& r) { return r.get() == this; });
    self = std::move(*it);
    roots.erase(it);
  }
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(std::move(self));
  } else {
    world_->roots_.push_back(std::move(self));
  }
  // Done after parent_ is set, so the saved world values are turned into local ones against the
  // new parent.
  if (keepWorldPose) {
    transform_.setPosition(position);
    transform_.setRotation(rotation);
    glm::vec3 parentScale = parent ? parent->transform_.lossyScale() : glm::vec3(1);
    // Per axis: a world scale of 6 under a parent scaled by 2 gives a local scale of 3.
    // holdsAWorldPose has ruled out a divisor of 0.
    transform_.localScale = scale / parentScale;
  }
  world_->refreshSubtree(*this);
}

Node* Node::adoptChild(std::unique_ptr<Node> child) {
  if (world_) return world_->adopt(std::move(child), this);
  // The raw pointer is taken before the move leaves `child` empty.
  Node* added = child.get();
  added->parent_ = this;
  children_.push_back(std::move(child));
  return added;
}

Component* Node::attach(std::unique_ptr<Component> component) {
  Component* added = component.get();
  // Set before the refresh, so that anything it calls on the component can already reach its node.
  added->node_ = this;
  components_.push_back(std::move(component));
  if (world_) world_->refresh(*added);
  return added;
}

// Only sets the pointers down the tree; no component is called from here.
void Node::setWorldRecursive(World* world) {
  world_ = world;
  for (auto& child : children_) child->setWorldRecursive(world);
}

bool Node::deliver(std::string_view name, const Value& argument) {
  if (!world_ || !activeInHierarchy()) return false;
  bool handled = false;
  // By index: a handler may add components.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& component = *components_[i];
    const Operation* operation = component.classInfo().findOperation(name);
    if (!operation) continue;
    // Declaring the operation is enough to count as a receiver, however the guarded call ends. A
    // component's own enabled flag is not looked at.
    handled = true;
    callGuarded(component, name, [&] { operation->call(component, argument); });
  }
  return handled;
}

namespace {
void reportUnhandled(const Node& node, std::string_view name) {
  log::error("message \"" + std::string(name) + "\" sent to \"" + node.path() + "\" has no receiver");
}
}  // namespace

void Node::sendMessage(std::string_view name, const Value& argument, bool requireReceiver) {
  if (!deliver(name, argument) && requireReceiver) reportUnhandled(*this, name);
}

void Node::sendMessageUpwards(std::string_view name, const Value& argument, bool requireReceiver) {
  bool handled = false;
  // deliver stands left of the ||, or the first receiver would stop the message from reaching the
  // ancestors above. An inactive node is passed over, but its active ancestors still get the
  // message.
  for (Node* node = this; node; node = node->parent_) handled = node->deliver(name, argument) || handled;
  if (!handled && requireReceiver) reportUnhandled(*this, name);
}

void Node::broadcastMessage(std::string_view name, const Value& argument, bool requireReceiver) {
  if (!deliverToSubtree(name, argument) && requireReceiver) reportUnhandled(*this, name);
}

// Children inactive themselves are skipped with their whole branch. If this node is inactive or
// detached, deliver refuses at every level below it as well, so the result is false.
bool Node::deliverToSubtree(std::string_view name, const Value& argument) {
  bool handled = deliver(name, argument);
  // By index: a handler may add children.
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i]->activeSelf_) handled = children_[i]->deliverToSubtree(name, argument) || handled;
  return handled;
}

}  // namespace engine
