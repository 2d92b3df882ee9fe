#pragma once
// A simple screen transition: turns its node about one of its own axes from a start angle to an
// end angle (PlayIn) or back (PlayOut) over a duration of real time, so it runs while the game
// is paused. Angles in degrees, relative to the node's rotation when it first plays.
#include <functional>
#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/tween/easing.h"

namespace engine {

enum class RotationAxis { X, Y, Z };

template <>
struct EnumNames<RotationAxis> {
  static constexpr std::array<std::string_view, 3> names{"X", "Y", "Z"};
};

class RotationTransition : public Component {
 public:
  RotationAxis axis = RotationAxis::Y;
  float startAngle = 90;  // where PlayIn starts and PlayOut ends (turned away, out of view)
  float endAngle = 0;     // where PlayIn ends and PlayOut starts (facing the viewer)
  float duration = 0.5f;  // seconds, either way
  Ease ease = Ease::Linear;

  // Turns from startAngle to endAngle, then calls `onDone`. Starting a turn while one runs
  // replaces it: the earlier callback is never called.
  void PlayIn(std::function<void()> onDone = {});
  // Turns from endAngle back to startAngle, then calls `onDone`.
  void PlayOut(std::function<void()> onDone = {});

  bool isPlaying() const { return playing_; }
  float angle() const { return angle_; }  // degrees, as last applied

  void Update() override;

  static void Reflect(Reflection<RotationTransition>& r);

 private:
  void play(float from, float to, std::function<void()> onDone);
  void apply(float degrees);

  std::optional<glm::quat> rest_;  // the node's local rotation when it first played
  float from_ = 0;
  float to_ = 0;
  float elapsed_ = 0;  // seconds of real time into the turn
  float angle_ = 0;
  bool playing_ = false;
  std::function<void()> onDone_;
};

}  // namespace engine
