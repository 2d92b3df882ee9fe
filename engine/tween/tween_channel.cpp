/*
 * Connects tweens to what they animate by converting between vec4 and either a getter and setter
 * pair or one part of a node's transform. NodeChannel looks its node up on each call and hands the
 * transform to a Part. The two rotation parts remember state from read that write builds on, so
 * read has to run before the first write, and reading again later would move that baseline.
 */
#include "engine/tween/tween_channel.h"

#include "engine/node.h"
#include "engine/object.h"

namespace engine {
namespace {

glm::vec4 pack(float value) { return {value, 0, 0, 0}; }
glm::vec4 pack(glm::vec2 value) { return {value, 0, 0}; }
glm::vec4 pack(glm::vec3 value) { return {value, 0}; }
glm::vec4 pack(Color value) { return {value.r, value.g, value.b, value.a}; }

// Overloads cannot differ by return type alone, so the wanted type is named as a template argument
// and each supported type has its own specialisation.
template <class T> T unpack(const glm::vec4& v);
template <> float unpack<float>(const glm::vec4& v) { return v.x; }
template <> glm::vec2 unpack<glm::vec2>(const glm::vec4& v) { return {v.x, v.y}; }
template <> glm::vec3 unpack<glm::vec3>(const glm::vec4& v) { return {v.x, v.y, v.z}; }
template <> Color unpack<Color>(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }

template <class T>
class FunctionChannel final : public TweenChannel {
 public:
  FunctionChannel(std::function<T()> get, std::function<void(T)> set) : get_(std::move(get)), set_(std::move(set)) {}
  glm::vec4 read() override { return pack(get_()); }
  void write(const glm::vec4& value) override { set_(unpack<T>(value)); }

 private:
  std::function<T()> get_;
  std::function<void(T)> set_;
};

template <class T>
std::unique_ptr<TweenChannel> makeFunctionChannel(std::function<T()> get, std::function<void(T)> set) {
  // Calling an empty std::function throws, so the caller gets nullptr here rather than a channel
  // that fails at its first read or write.
  if (!get || !set) return nullptr;
  return std::make_unique<FunctionChannel<T>>(std::move(get), std::move(set));
}

// A channel on one part of a node's transform.
template <class Part>
class NodeChannel final : public TweenChannel {
 public:
  explicit NodeChannel(Node& node) : node_(&node) {}
  glm::vec4 read() override {
    Node* node = node_.get();
    return node ? part_.read(node->transform()) : glm::vec4(0);
  }
  void write(const glm::vec4& value) override {
    if (Node* node = node_.get()) part_.write(node->transform(), value);
  }

 private:
  Ref<Node> node_;
  // Lives as long as the channel, so what a rotation part stores in read is still there for later
  // writes.
  Part part_;
};

struct LocalPosition {
  glm::vec4 read(const Transform& t) const { return glm::vec4(t.localPosition, 0); }
  void write(Transform& t, const glm::vec4& v) const { t.localPosition = glm::vec3(v); }
};

struct LocalScale {
  glm::vec4 read(const Transform& t) const { return glm::vec4(t.localScale, 0); }
  void write(Transform& t, const glm::vec4& v) const { t.localScale = glm::vec3(v); }
};

// z is written as a plain number of degrees (full turns included); x and y are kept from the
// start instead of being read back every frame, so they cannot drift.
struct RotationZ {
  glm::vec2 pitchYaw{0};
  glm::vec4 read(const Transform& t) {
    glm::vec3 euler = t.localEulerAngles();
    pitchYaw = {euler.x, euler.y};
    return {euler.z, 0, 0, 0};
  }
  // After reading angles (10, 20, 30), writing 725 sets (10, 20, 725).
  void write(Transform& t, const glm::vec4& v) const { t.setLocalEulerAngles({pitchYaw, v.x}); }
};

struct RotationOffset {
  glm::quat base{1, 0, 0, 0};
  glm::vec4 read(const Transform& t) {
    base = t.localRotation;
    // The current rotation counts as offset zero, so the tween works on offsets and not on
    // absolute angles.
    return glm::vec4(0);
  }
  void write(Transform& t, const glm::vec4& v) const {
    // Starts from base rather than the current rotation, so offsets do not pile up from frame to
    // frame. With the offset on the right of the product, it turns about the node's own axes.
    t.localRotation = base * Transform::eulerToQuat(glm::vec3(v));
  }
};

}  // namespace

std::unique_ptr<TweenChannel> functionChannel(std::function<float()> get, std::function<void(float)> set) {
  // T is deduced from the std::function type, which in turn picks the matching pack and unpack.
  return makeFunctionChannel(std::move(get), std::move(set));
}
std::unique_ptr<TweenChannel> functionChannel(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set) {
  return makeFunctionChannel(std::move(get), std::move(set));
}
std::unique_ptr<TweenChannel> functionChannel(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set) {
  return makeFunctionChannel(std::move(get), std::move(set));
}
std::unique_ptr<TweenChannel> functionChannel(std::function<Color()> get, std::function<void(Color)> set) {
  return makeFunctionChannel(std::move(get), std::move(set));
}

std::unique_ptr<TweenChannel> localPositionChannel(Node& node) {
  return std::make_unique<NodeChannel<LocalPosition>>(node);
}
std::unique_ptr<TweenChannel> localScaleChannel(Node& node) { return std::make_unique<NodeChannel<LocalScale>>(node); }
std::unique_ptr<TweenChannel> rotationZChannel(Node& node) { return std::make_unique<NodeChannel<RotationZ>>(node); }
std::unique_ptr<TweenChannel> rotationOffsetChannel(Node& node) {
  return std::make_unique<NodeChannel<RotationOffset>>(node);
}

}  // namespace engine
