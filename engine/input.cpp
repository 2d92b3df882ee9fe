/*
 * Queues pointer and key events as they are fed, and once a frame, in beforeUpdate, replays them
 * onto the fingers and held keys. The touches and pointer flags are then rebuilt from the fingers,
 * while the key queries read the key lists directly. An event that would change a finger or key a
 * second time in the frame goes back to the queue in its order, with the later events of that
 * finger or key behind it.
 */
#include "engine/input.h"

#include <algorithm>

#include "engine/log.h"

namespace engine {

namespace {
bool contains(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

bool finished(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
}  // namespace

Input& Input::shared() {
  static Input input;
  return input;
}

bool Input::keyDown(std::string_view name) const { return contains(keysDownFrame_, name); }
bool Input::keyHeld(std::string_view name) const { return contains(keysHeld_, name); }
bool Input::keyUp(std::string_view name) const { return contains(keysUpFrame_, name); }

void Input::pressPointer(glm::vec2 position, int fingerId) {
  pendingPointer_.push_back({PointerEventKind::Press, fingerId, position});
}

void Input::movePointer(glm::vec2 position, int fingerId) {
  pendingPointer_.push_back({PointerEventKind::Move, fingerId, position});
}

void Input::releasePointer(int fingerId) { pendingPointer_.push_back({PointerEventKind::Release, fingerId, {}}); }

void Input::pressKey(std::string_view name) { pendingKeys_.push_back({true, std::string(name)}); }

void Input::releaseKey(std::string_view name) { pendingKeys_.push_back({false, std::string(name)}); }

void Input::reset() { *this = Input(); }

void Input::beforeUpdate() {
  // Ended fingers stay listed for one frame so that the game sees the release. They go before new
  // events are applied, which lets the same id press again.
  std::erase_if(fingers_, [](const Finger& f) { return finished(f.phase); });
  for (Finger& f : fingers_) {
    // Taken before the events, so that the delta spans all of this frame's moves.
    f.previous = f.position;
    f.phase = TouchPhase::Stationary;
  }
  applyPointerEvents();
  applyKeyEvents();
  updateSnapshot();
}

// The result points into fingers_, so adding or erasing a finger invalidates it.
Input::Finger* Input::finger(int id) {
  auto it = std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
  return it == fingers_.end() ? nullptr : &*it;
}

void Input::applyPointerEvents() {
  changedFingers_.clear();
  std::vector<int> waiting;  // fingers with an event held back: their later events wait too
  std::vector<PointerEvent> later;
  for (const PointerEvent& event : pendingPointer_) {
    // A waiting finger's event is not even tried, which keeps its order. Press, release, press fed
    // together give Began in the first frame, Ended in the second and Began again in the third.
    if (contains(waiting, event.fingerId) || !applyPointerEvent(event)) {
      waiting.push_back(event.fingerId);
      later.push_back(event);
    }
  }
  pendingPointer_ = std::move(later);
}

bool Input::applyPointerEvent(const PointerEvent& event) {
  Finger* f = finger(event.fingerId);
  const bool changed = contains(changedFingers_, event.fingerId);
  switch (event.kind) {
    case PointerEventKind::Press:
      if (changed) return false;
      if (f) {
        log::warning("input: finger " + std::to_string(event.fingerId) + " pressed while down; taken as a move");
        // The finger is not marked as changed, so a release can still follow in this frame.
        f->position = event.position;
        return true;
      }
      fingers_.push_back({event.fingerId, event.position, event.position, TouchPhase::Began});
      changedFingers_.push_back(event.fingerId);
      return true;
    case PointerEventKind::Move:
      if (f && f->phase == TouchPhase::Ended) return false;  // moves after a release belong to the next frame
      if (f) {
        f->position = event.position;
      } else if (fingers_.empty()) {
        // Lasts only while no finger is listed; after a press in the same frame, updateSnapshot
        // overwrites it.
        pointerPosition_ = event.position;
      }
      return true;
    case PointerEventKind::Release:
      if (changed) return false;
      if (!f) {
        log::warning("input: finger " + std::to_string(event.fingerId) + " released while not down; ignored");
        return true;
      }
      f->phase = TouchPhase::Ended;
      changedFingers_.push_back(event.fingerId);
      return true;
  }
  return true;
}

void Input::applyKeyEvents() {
  keysDownFrame_.clear();
  keysUpFrame_.clear();
  std::vector<std::string> waiting;
  std::vector<KeyEvent> later;
  for (const KeyEvent& event : pendingKeys_) {
    if (contains(waiting, event.name) || !applyKeyEvent(event)) {
      waiting.push_back(event.name);
      later.push_back(event);
    }
  }
  pendingKeys_ = std::move(later);
}

bool Input::applyKeyEvent(const KeyEvent& event) {
  // A repeat fed in the same frame as its press waits too, and the held check below swallows it in
  // the next frame.
  if (contains(keysDownFrame_, event.name) || contains(keysUpFrame_, event.name)) return false;
  if (event.press) {
    if (contains(keysHeld_, event.name)) return true;
    keysHeld_.push_back(event.name);
    keysDownFrame_.push_back(event.name);
    return true;
  }
  if (!contains(keysHeld_, event.name)) {
    log::warning("input: key \"" + event.name + "\" released while not held; ignored");
    return true;
  }
  std::erase(keysHeld_, event.name);
  keysUpFrame_.push_back(event.name);
  return true;
}

void Input::updateSnapshot() {
  touches_.clear();
  for (Finger& f : fingers_) {
    // A finger pressed at (10, 10) and moved to (14, 10) within one frame begins at (14, 10) with
    // a zero delta.
    if (f.phase == TouchPhase::Began) f.previous = f.position;
    // Compares only the net movement: a finger that moves away and back within the frame stays
    // Stationary.
    if (f.phase == TouchPhase::Stationary && f.position != f.previous) f.phase = TouchPhase::Moved;
    touches_.push_back({f.id, f.position, f.position - f.previous, f.phase});
  }
  // The primary pointer is the earliest finger still listed; after it is gone the pointer stays
  // where it was released.
  const Finger* primary = fingers_.empty() ? nullptr : &fingers_.front();
  // If the first finger lifts while a second stays down, the second is primary from the next
  // frame: held turns true again without a new down, and the position jumps to it.
  pointerDown_ = primary && primary->phase == TouchPhase::Began;
  pointerUp_ = primary && primary->phase == TouchPhase::Ended;
  pointerHeld_ = primary && !finished(primary->phase);
  if (primary) pointerPosition_ = primary->position;
}

}  // namespace engine
