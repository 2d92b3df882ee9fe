#pragma once
// Internal to the tween module: how a tween reads and writes the value it animates. Values
// travel as vec4: a float in x, a vec2 in xy, a vec3 in xyz, a colour as rgba.
#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "engine/color.h"

namespace engine {

class Node;

class TweenChannel {
 public:
  virtual ~TweenChannel() = default;
  virtual glm::vec4 read() = 0;
  virtual void write(const glm::vec4& value) = 0;
};

// nullptr when the getter or the setter is empty.
std::unique_ptr<TweenChannel> functionChannel(std::function<float()> get, std::function<void(float)> set);
std::unique_ptr<TweenChannel> functionChannel(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set);
std::unique_ptr<TweenChannel> functionChannel(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set);
std::unique_ptr<TweenChannel> functionChannel(std::function<Color()> get, std::function<void(Color)> set);

// Node channels hold the node weakly and do nothing once it is gone.
std::unique_ptr<TweenChannel> localPositionChannel(Node& node);
std::unique_ptr<TweenChannel> localScaleChannel(Node& node);
// The z euler angle in degrees; x and y stay as they were when the tween started.
std::unique_ptr<TweenChannel> rotationZChannel(Node& node);
// Euler degrees added to the rotation the node had when the tween started (read as 0).
std::unique_ptr<TweenChannel> rotationOffsetChannel(Node& node);

}  // namespace engine
