#pragma once
// The player: turns swipes and taps (touch, or the mouse as the first touch) and, on the
// desktop, the arrow keys and WASD into grid steps. A swipe stays latched for touchDragTime
// after the finger lifts, so it is not lost while the character is still moving. Reaching a
// "Goal" cell ends the level; lives and death are reported to the level manager.
//
// Acts only while `activate` is set and the game is not paused (time scale above 0).
#include <vector>

#include <glm/glm.hpp>

#include "games/tiles/tesk_character_controller.h"

namespace Tesk {

class TeskPlayerController : public TeskCharacterController {
 public:
  glm::vec3 verticalVector{0, 1, 0};     // screen direction of a world +z step, unit length; set at start, at the player
  glm::vec3 horizontalVector{-1, 0, 0};  // screen direction of a world -x step
  bool tapToMove = true;                 // a short touch steps (0, -1)
  float dragThreshold = 2.5f;            // shortest swipe, percent of the screen height
  bool touchConsumed = false;            // the last swipe was used or has expired
  float currentTouchDragTime = 0;        // seconds left of the latched swipe
  float touchDragTime = 0.25f;           // seconds a swipe stays latched after the finger lifts
  float dragDistance = 0;                // shortest swipe in pixels
  std::vector<glm::vec2> touchPositions;  // of the current touch, pixels
  bool setIdlePosition = true;           // the next idle frame snaps the player onto its cell

  void Start() override;
  void Update() override;
  void LifeLost(int currentLives) override;
  void CharacterDead() override;

  // The step (h, v) a swipe along `screenDelta` (pixels) asks for, before the flips; a swipe no
  // longer than dragDistance is a tap when tapToMove is on.
  glm::ivec2 swipeDirection(glm::vec2 screenDelta) const;

  static void Reflect(engine::Reflection<TeskPlayerController>& r);

 private:
  bool reachedGoal();
  glm::ivec2 readInput();
  glm::ivec2 readTouch();
  // The screen direction of a held arrow or WASD key (the first of them held); zero when none
  // is. `pressedNow` tells whether that key went down this frame.
  static glm::vec2 heldKeyDirection(bool& pressedNow);
  glm::ivec2 flipped(glm::ivec2 direction) const;
  void applyDirection(glm::ivec2 direction);
};

}  // namespace Tesk
