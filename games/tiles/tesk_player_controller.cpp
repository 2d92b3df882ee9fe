/*
 * Turns touch or key input into one grid step at a time for the base controller. Each frame first
 * checks for the goal, then reads a direction, stores it in `horizontal` and `vertical`, and calls
 * AttemptMove if the character is idle. Input is read even during a step, so a latched swipe can
 * start the next one. Start must run first, because swipes are compared with the screen vectors it
 * measures.
 */
#include "games/tiles/tesk_player_controller.h"

#include <cmath>

#include "engine/device.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "games/tiles/level_tiles.h"
#include "games/tiles/pattern_settings.h"
#include "games/tiles/tesk_manager.h"

namespace Tesk {

namespace {

// Up, down, left and right as screen directions (y up), for both key sets.
struct KeyDirection {
  const char* name;
  glm::vec2 screen;
};
// Order is priority: with up and left both held, up wins.
constexpr KeyDirection kKeys[] = {{"up", {0, 1}},    {"w", {0, 1}},   {"down", {0, -1}}, {"s", {0, -1}},
                                  {"left", {-1, 0}}, {"a", {-1, 0}}, {"right", {1, 0}}, {"d", {1, 0}}};

// The screen direction of a step from `from` to `from` - `away`. Measured at the player rather
// than at the world origin: a camera that has moved along the board may have the origin behind
// it, where the projection turns round.
glm::vec3 screenDirection(const engine::Camera& camera, const glm::vec3& from, const glm::vec3& away) {
  // Subtracting the shifted point reverses `away`: passing (0, 0, -1) yields the screen direction
  // of world +z.
  const glm::vec3 delta = camera.worldToScreenPoint(from) - camera.worldToScreenPoint(from + away);
  const glm::vec3 flat(delta.x, delta.y, 0);
  const float length = glm::length(flat);
  return length > 0 ? flat / length : glm::vec3(0);
}

glm::vec2 normalisedOrZero(glm::vec2 v) {
  // A zero vector is returned as is, since dividing by its length would produce NaN.
  const float length = glm::length(v);
  return length > 0 ? v / length : glm::vec2(0);
}

}  // namespace

void TeskPlayerController::Reflect(engine::Reflection<TeskPlayerController>& r) {
  using C = TeskPlayerController;
  r.inherit<TeskCharacterController>()
      .field("tapToMove", &C::tapToMove)
      .field("dragThreshold", &C::dragThreshold)
      .field("touchDragTime", &C::touchDragTime);
}

void TeskPlayerController::Start() {
  if (const engine::Camera* camera = engine::Camera::main()) {
    const glm::vec3 at = transform().position();
    verticalVector = screenDirection(*camera, at, {0, 0, -1});
    horizontalVector = screenDirection(*camera, at, {1, 0, 0});
  } else {
    engine::log::warning(describe() + ": no camera to read swipe directions from; screen up is taken as world +z");
  }
  // A percentage becomes pixels: 2.5 on a 1080 pixel high screen gives 27.
  dragDistance = dragThreshold / 100 * static_cast<float>(engine::device().screenHeight);
  TeskCharacterController::Start();
}

void TeskPlayerController::Update() {
  // While paused or inactive the input is not read, so the latch time does not run down either.
  if (time().timeScale <= 0 || !activate) return;
  if (reachedGoal()) return;
  applyDirection(readInput());
  if (!idle) return;
  // Keeps the rule that exactly one axis is non-zero when AttemptMove is called.
  if (horizontal != 0) vertical = 0;
  if (horizontal == 0 && vertical == 0) {
    // Snaps once per stop, on the first idle frame without a direction; chained steps skip it
    // because they never reach this branch.
    if (setIdlePosition) {
      if (engine::Node* cell = node().parent()) transform().setPosition(cell->transform().position() + glm::vec3(0, PatternSettings::playerYOffset, 0));
      setIdlePosition = false;
    }
    return;
  }
  AttemptMove();
  // Uses up the swipe so that it yields a single step. A held key is read before this flag is
  // tested and therefore keeps stepping.
  touchConsumed = true;
  setIdlePosition = true;
}

bool TeskPlayerController::reachedGoal() {
  GroundCollider* held = parentGroundCollider.get();
  if (!held || held->node().tag != kTagGoal) return false;
  if (TeskManager* manager = TeskManager::instance.get()) {
    manager->EndLevel();
  } else {
    engine::log::warning("You need the TeskManager object in your scene to trigger the next level function!");
  }
  // Clearing `activate` makes Update return early from now on, so the level end is not reported
  // again every frame. This happens with or without a manager.
  activate = false;
  return true;
}

glm::ivec2 TeskPlayerController::readInput() {
  const engine::Input& input = engine::Input::shared();
  // Touch takes precedence: keys are ignored while a finger is down.
  if (input.touchCount() > 0) return readTouch();
  bool pressedNow = false;
  if (const glm::vec2 key = heldKeyDirection(pressedNow); key != glm::vec2(0)) {
    // A key pressed now is latched like a finished swipe; holding it keeps stepping, and letting
    // it go ends the steps (only the press itself is latched).
    if (pressedNow) {
      touchConsumed = false;
      currentTouchDragTime = touchDragTime;
    }
    // The key's unit vector is stretched one pixel past dragDistance so that it can't be mistaken
    // for a tap.
    return flipped(swipeDirection(key * (dragDistance + 1)));
  }
  if (touchConsumed) return {0, 0};
  // With 0.25 seconds left and frames of 0.1, the direction is repeated for four frames (0.15,
  // 0.05, -0.05, then consumed) and the fifth gives zero.
  if (currentTouchDragTime > 0) {
    currentTouchDragTime -= time().deltaTime;
  } else {
    touchConsumed = true;  // this frame still uses the latched direction
  }
  // The stored direction already has the flips applied, so it is returned without flipping again.
  return {horizontal, vertical};
}

glm::ivec2 TeskPlayerController::readTouch() {
  const engine::Touch& touch = engine::Input::shared().touches().front();
  // Every frame with a touch renews the latch, so its time counts from the last such frame.
  touchConsumed = false;
  currentTouchDragTime = touchDragTime;
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      touchPositions.clear();
      touchPositions.push_back(touch.position);
      break;
    case engine::TouchPhase::Moved:
      touchPositions.push_back(touch.position);
      break;
    case engine::TouchPhase::Ended: {
      // Measures from first to last recorded position. A touch that never moved has one entry and
      // gives zero, which counts as a tap when tapToMove is on.
      const glm::vec2 swipe = touchPositions.empty() ? glm::vec2(0) : touchPositions.back() - touchPositions.front();
      return flipped(swipeDirection(swipe));
    }
    default:
      break;
  }
  return {0, 0};
}

glm::ivec2 TeskPlayerController::swipeDirection(glm::vec2 screenDelta) const {
  if (glm::length(screenDelta) <= dragDistance && tapToMove) {
    // The flips negate it back, so a tap always steps (0, -1).
    return flipped({0, -1});
  }
  const glm::vec2 along = normalisedOrZero(screenDelta);
  const float a = glm::dot(along, glm::vec2(horizontalVector));
  const float b = glm::dot(along, glm::vec2(verticalVector));
  // The larger projection picks the axis, and a tie goes to vertical. The horizontal sign is
  // inverted because horizontalVector points along world -x: if that is (-1, 0) on screen, a swipe
  // to the right gives a = -1 and the step (1, 0).
  if (std::abs(a) > std::abs(b)) return {a > 0 ? -1 : 1, 0};
  return {0, b > 0 ? 1 : -1};
}

glm::vec2 TeskPlayerController::heldKeyDirection(bool& pressedNow) {
  const engine::Input& input = engine::Input::shared();
  for (const KeyDirection& key : kKeys) {
    if (!input.keyHeld(key.name)) continue;
    // Refers only to the key returned: pressing left while up is held reports false.
    pressedNow = input.keyDown(key.name);
    return key.screen;
  }
  return glm::vec2(0);
}

glm::ivec2 TeskPlayerController::flipped(glm::ivec2 direction) const {
  if (flipHorizontalInput) direction.x = -direction.x;
  if (flipVerticalInput) direction.y = -direction.y;
  return direction;
}

void TeskPlayerController::applyDirection(glm::ivec2 direction) {
  // Drops this frame's input once and leaves `horizontal` and `vertical` as they were set
  // elsewhere.
  if (skipTurn) {
    skipTurn = false;
    return;
  }
  const bool continuous = movementStyle == MovementStyle::CONTINUOS_JUMP || movementStyle == MovementStyle::CONTINUOS_WALK;
  // Discrete styles copy the direction, zero included, so the character stops without input.
  // Continuous styles ignore zero and keep heading the same way until another direction arrives.
  if (!continuous) {
    horizontal = direction.x;
    vertical = direction.y;
    return;
  }
  if (direction.x != 0) {
    horizontal = direction.x;
    vertical = 0;
  }
  if (direction.y != 0) {
    horizontal = 0;
    vertical = direction.y;
  }
}

void TeskPlayerController::LifeLost(int currentLives) {
  // The manager hears of the loss before the base class handles it; without a manager the report
  // is skipped.
  if (TeskManager* manager = TeskManager::instance.get()) manager->PlayerLifeLost(currentLives);
  TeskCharacterController::LifeLost(currentLives);
}

void TeskPlayerController::CharacterDead() {
  if (TeskManager* manager = TeskManager::instance.get()) manager->PlayerDead();
  TeskCharacterController::CharacterDead();
}

}  // namespace Tesk
