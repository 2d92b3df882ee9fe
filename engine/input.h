#pragma once
// Touch, mouse and key input as the game sees it, one snapshot per frame. The windowed runner
// feeds real events, the scripted player and tests inject them; the mouse acts as the first
// touch. Positions are in window pixels, origin at the bottom left, y up.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/world.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0};
  glm::vec2 deltaPosition{0};
  TouchPhase phase = TouchPhase::Began;
};

class Input : public WorldSystem {
 public:
  static Input& shared();

  // ---- queries (valid for the current frame)
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // The primary pointer: the earliest finger still listed (the mouse's left button is finger 0).
  bool pointerDown() const { return pointerDown_; }  // pressed this frame
  bool pointerHeld() const { return pointerHeld_; }  // pressed now
  bool pointerUp() const { return pointerUp_; }      // released this frame
  glm::vec2 pointerPosition() const { return pointerPosition_; }
  bool keyDown(std::string_view name) const;  // pressed this frame ("space", "escape", "a", ...)
  bool keyHeld(std::string_view name) const;
  bool keyUp(std::string_view name) const;

  // ---- feeding (by the runner, the scripted player and tests; applied at the next frame)
  void pressPointer(glm::vec2 position, int fingerId = 0);
  // A finger that is not down only moves the idle pointer (the mouse hovering), which is the
  // pointer position while no finger is down.
  void movePointer(glm::vec2 position, int fingerId = 0);
  void releasePointer(int fingerId = 0);
  // Pressing a held key changes nothing (key repeat).
  void pressKey(std::string_view name);
  void releaseKey(std::string_view name);
  // Forgets every finger, key and waiting event (a new run, a test, focus lost).
  void reset();

  // Turns the fed events into this frame's snapshot (before the frame's Update calls).
  void beforeUpdate() override;

 private:
  // Fed events wait here until the next beforeUpdate. Each finger and each key changes state
  // (down or up) at most once per frame; its later events wait for the following frame, so a
  // press and a release fed together are seen as two frames.
  enum class PointerEventKind { Press, Move, Release };
  struct PointerEvent {
    PointerEventKind kind = PointerEventKind::Move;
    int fingerId = 0;
    glm::vec2 position{0};
  };
  struct KeyEvent {
    bool press = true;
    std::string name;
  };
  struct Finger {
    int id = 0;
    glm::vec2 position{0};
    glm::vec2 previous{0};  // position at the start of this frame
    TouchPhase phase = TouchPhase::Began;
  };

  Finger* finger(int id);
  void applyPointerEvents();
  bool applyPointerEvent(const PointerEvent& event);  // false: the finger already changed this frame
  void applyKeyEvents();
  bool applyKeyEvent(const KeyEvent& event);
  void updateSnapshot();

  std::vector<PointerEvent> pendingPointer_;
  std::vector<KeyEvent> pendingKeys_;
  std::vector<Finger> fingers_;  // in the order they went down
  std::vector<int> changedFingers_;
  std::vector<Touch> touches_;
  bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
  glm::vec2 pointerPosition_{0};
  std::vector<std::string> keysHeld_, keysDownFrame_, keysUpFrame_;
};

}  // namespace engine
