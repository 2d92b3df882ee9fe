/*
 * Eases a door part down to its open height in a coroutine and puts it back up when the tile is
 * disabled. doorOpened keeps a second switch-on from starting another slide.
 */
#include "games/tiles/door.h"

#include "engine/log.h"

namespace Tesk {

void Door::Reflect(engine::Reflection<Door>& r) {
  r.inherit<LevelTiles>()
      .field("doorUpY", &Door::doorUpY)
      .field("doorDownY", &Door::doorDownY)
      .field("doorOpened", &Door::doorOpened)
      .operation("SwitchOn", &Door::SwitchOn);
}

void Door::Initialize() {
  LevelTiles::Initialize();
  door = findPart("Door", true);
}

void Door::SwitchOn() {
  if (doorOpened) return;
  doorOpened = true;
  if (!door) {
    engine::log::error(describe() + " has no \"Door\" part to open");
    return;
  }
  startCoroutine(Open());
}

engine::Task Door::Open() {
  const glm::vec3 target(0, doorDownY, 0);
  for (;;) {
    engine::Node* part = door.get();
    if (!part) co_return;
    glm::vec3& at = part->transform().localPosition;
    const glm::vec3 left = target - at;
    // Easing only shrinks the remainder, so the slide needs a cut-off: 0.01 squared is 0.1 units.
    if (glm::dot(left, left) <= kSnapDistanceSquared) {
      at = target;
      co_return;
    }
    // A 0.016 s frame covers 16% of the way left; the cap keeps frames over 0.1 s from
    // overshooting.
    at += left * std::min(1.0f, time().deltaTime * kOpeningRate);
    co_await engine::NextFrame{};
  }
}

void Door::OnDisable() {
  engine::Node* part = door.get();
  if (!part) return;
  doorOpened = false;
  part->transform().localPosition = {0, doorUpY, 0};
}

}  // namespace Tesk
