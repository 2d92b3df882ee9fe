/*
 * Drives the platform back and forth by a cycle of short coroutines. Start sends it from the
 * centre to one end; Move carries it there frame by frame and then schedules Turn, which sets the
 * next target and starts Move again. The three share target and movePositive, which holds the
 * direction of the next trip, not of the current one.
 */
#include "games/tiles/moving_platform.h"

#include <limits>

#include "engine/audio/audio_source.h"
#include "games/tiles/pattern_settings.h"

namespace Tesk {

void MovingPlatform::Reflect(engine::Reflection<MovingPlatform>& r) {
  r.inherit<LevelTiles>()
      .field("movingDirection", &MovingPlatform::movingDirection)
      .field("moveSpeed", &MovingPlatform::moveSpeed)
      .field("positiveMoves", &MovingPlatform::positiveMoves)
      .field("negativeMoves", &MovingPlatform::negativeMoves)
      .field("movePositive", &MovingPlatform::movePositive)
      .field("platformChangeDelay", &MovingPlatform::platformChangeDelay)
      .operation("Turn", &MovingPlatform::Turn);
}

void MovingPlatform::Initialize() {
  LevelTiles::Initialize();
  platform = findPart("Base", false);
  if (engine::Node* part = platform.get()) part->transform().localPosition = glm::vec3(0);
  rail = findPart("Rail", false);
  engine::Node* speaker = findPart("AudioSource", false);
  myAudio = speaker ? speaker->getComponent<engine::AudioSource>() : nullptr;
  InspectorUpdate();
}

void MovingPlatform::InspectorUpdate() {
  // Motion is always along local x, so a vertical platform is the same tile turned by 90 degrees.
  transform().setLocalEulerAngles({0, movingDirection == Direction::Horizontal ? 0.0f : 90.0f, 0});
  if (engine::Node* part = rail.get()) {
    engine::Transform& t = part->transform();
    // With positiveMoves 3 and negativeMoves 1 the scale is 4 * 100 + 100 = 500, which is 100 for
    // each of five cells, and the centre shifts by (3 - 1) / 2 = 1 cell.
    t.localScale.x = static_cast<float>(positiveMoves + negativeMoves) * 100 + 100;
    t.localPosition = {PatternSettings::tiledSize * static_cast<float>(positiveMoves - negativeMoves) * 0.5f, 0, 0};
  }
}

void MovingPlatform::Start() {
  Initialize();
  engine::Node* part = platform.get();
  if (!part) return;
  const float x = part->transform().localPosition.x;
  const float cell = PatternSettings::tiledSize;
  // The first trip leaves from the centre, where Initialize has just put the platform, so it
  // covers one side only.
  if (movePositive) {
    headTo(x + cell * static_cast<float>(positiveMoves));
    movePositive = false;
  } else {
    headTo(x - cell * static_cast<float>(negativeMoves));
    movePositive = true;
  }
}

void MovingPlatform::Turn() {
  engine::Node* part = platform.get();
  if (!part) return;
  const bool wasPositive = movePositive;
  movePositive = !movePositive;
  // Later trips run from end to end: with 3 and 1 moves, Start reaches cell 3 and Turn subtracts 4
  // to reach cell -1.
  const float span = PatternSettings::tiledSize * static_cast<float>(positiveMoves + negativeMoves);
  const float x = part->transform().localPosition.x;
  headTo(wasPositive ? x + span : x - span);
}

void MovingPlatform::headTo(float x) {
  target = platform->transform().localPosition;
  target.x = x;
  startCoroutine(Move());
}

engine::Task MovingPlatform::Move() {
  for (;;) {
    engine::Node* part = platform.get();
    if (!part) co_return;
    glm::vec3& at = part->transform().localPosition;
    const glm::vec3 left = target - at;
    // The limit is practically zero; the loop still ends because the last step assigns target
    // itself.
    if (glm::dot(left, left) <= std::numeric_limits<float>::denorm_min()) {
      at = target;
      break;
    }
    const float distance = glm::length(left);
    const float reach = moveSpeed * time().deltaTime;
    // Stopping at target when the step would reach past it prevents overshoot, so Turn can measure
    // from an exact end.
    at = distance <= reach ? target : at + left / distance * reach;
    co_await engine::NextFrame{};
  }
  if (auto* speaker = myAudio.get()) speaker->Play();
  invoke("Turn", platformChangeDelay);
}

}  // namespace Tesk
