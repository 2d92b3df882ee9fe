#include "games/tiles/weapon_stand.h"

#include <cmath>
#include <cstdlib>

#include "engine/transform.h"

namespace Tesk {

namespace {

// Share of phaseTime that one quarter turn takes.
constexpr float kQuarterTurnShare = 0.3f * 0.5f;

float wrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  return wrapped < 0 ? wrapped + 360 : wrapped;
}

int positiveModulo(int value, int modulus) { return ((value % modulus) + modulus) % modulus; }

}  // namespace

void WeaponStand::Reflect(engine::Reflection<WeaponStand>& r) {
  r.field("phaseTime", &WeaponStand::phaseTime)
      .field("standCycle", &WeaponStand::standCycle)
      .field("rotateClockwise", &WeaponStand::rotateClockwise)
      .field("rotateInSingleDirection", &WeaponStand::rotateInSingleDirection)
      .field("stand", &WeaponStand::stand)
      .operation("UpdateStandDirection", &WeaponStand::UpdateStandDirection);
}

float WeaponStand::yawOf(Direction direction) {
  constexpr float kYaws[] = {0, 90, 180, -90};
  return kYaws[static_cast<std::size_t>(direction) % 4];
}

void WeaponStand::Awake() { rotationTime = phaseTime * kQuarterTurnShare; }

void WeaponStand::Update() {
  if (inPosition) currentTimeInPosition += time().deltaTime;
  if (currentTimeInPosition < phaseTime) return;
  if (standCycle.size() < 2) {
    if (inPosition) {
      inPosition = false;  // the one-frame pulse; the timer runs on
      return;
    }
    inPosition = true;
    currentTimeInPosition = 0;
    return;
  }
  RotateStand();
  currentTimeInPosition = 0;
}

void WeaponStand::RotateStand() {
  const int count = static_cast<int>(standCycle.size());
  if (count == 0) return;
  prevStandCycleIndex = standCycleIndex;
  if (++standStateChanges >= count) {
    standStateChanges = 1;
    if (!rotateInSingleDirection) rotateClockwise = !rotateClockwise;
  }
  standCycleIndex = rotateClockwise ? (standCycleIndex + 1) % count : (standCycleIndex + count - 1) % count;
  const int from = static_cast<int>(standCycle[static_cast<std::size_t>(prevStandCycleIndex)]);
  const int to = static_cast<int>(standCycle[static_cast<std::size_t>(standCycleIndex)]);
  rotateByYAngle = rotateClockwise ? 90.0f * static_cast<float>(positiveModulo(to - from, 4))
                                   : -90.0f * static_cast<float>(positiveModulo(from - to, 4));
  inPosition = false;
  startCoroutine(Turn(rotateByYAngle, rotationTime * std::abs(rotateByYAngle) / 90));
}

// Adding to the yaw of the start's Euler angles turns about the parent's up axis, which is how
// the turn is applied: a yaw rotation in front of the start rotation (exact even for the tilted
// stand models, whose Euler angles are ambiguous).
// (A plain function rather than a lambda: a lambda's type has no linkage, so a coroutine frame
// holding one cannot be shared between translation units.)
static void turnFromStart(engine::Node* turning, const glm::quat& start, float degrees) {
  if (turning) turning->transform().localRotation = engine::Transform::eulerToQuat({0, degrees, 0}) * start;
}

engine::Task WeaponStand::Turn(float angle, float duration) {
  engine::Node* part = stand.get();
  const glm::quat start = part ? part->transform().localRotation : glm::quat(1, 0, 0, 0);
  float t = 0;
  while (t < 1) {
    turnFromStart(stand.get(), start, angle * t);
    co_await engine::NextFrame{};
    t += duration > 0 ? time().deltaTime / duration : 1;
  }
  turnFromStart(stand.get(), start, angle);
  inPosition = true;
}

void WeaponStand::UpdateStandDirection() {
  engine::Node* part = stand.get();
  if (!part || standCycle.empty()) return;
  const float yaw = yawOf(standCycle.front());
  const float difference = std::abs(wrapDegrees(part->transform().localEulerAngles().y) - wrapDegrees(yaw));
  if (std::min(difference, 360 - difference) > 0.01f) part->transform().setLocalEulerAngles({-90, yaw, 0});
}

}  // namespace Tesk
