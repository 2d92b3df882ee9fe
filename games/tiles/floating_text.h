#pragma once
// The floating score text ("+5", "+20") shown where something was picked up: a UI template
// copied under the mode's canvas at the screen point of a world position, removed once its
// animation has played.
#include <string>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/reflection.h"
#include "engine/task.h"

namespace engine {
class Animator;
}

namespace Tesk {

class FloatingText : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;  // the text's animation player

  // Destroys the node after the length of the first clip playing on layer 0 of `animator`
  // (at once without an animator, with a warning: nothing would ever remove it).
  void Start() override;

  static void Reflect(engine::Reflection<FloatingText>& r);

 private:
  engine::Task Expire(float seconds);
};

// CreateFloatingText of every game mode: a copy of `original` under `canvas`, its first child's
// label set to "+" and `text`, placed at the main camera's screen point of `worldPosition`.
// Answers the copy; nullptr (logged) without a template, a canvas or a camera.
engine::Node* createFloatingText(const engine::Node* original, engine::Node* canvas, const glm::vec3& worldPosition,
                                 const std::string& text);

}  // namespace Tesk
