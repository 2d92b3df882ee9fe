/*
 * Times an axe's chop against the WeaponStand on the same node. Update counts how long the stand
 * has been in position and starts a Swing coroutine for the way down and another for the way up.
 * Leaving the position zeroes the count and arms the next chop.
 */
#include "games/tiles/chopping_block.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_source.h"
#include "engine/log.h"
#include "games/tiles/weapon_stand.h"

namespace Tesk {

void ChoppingBlock::Reflect(engine::Reflection<ChoppingBlock>& r) {
  r.inherit<LevelTiles>().field("axeDown", &ChoppingBlock::axeDown);
}

void ChoppingBlock::Initialize() {
  LevelTiles::Initialize();
  weaponStand = node().getComponent<WeaponStand>();
  engine::Node* standPart = findPart("AxeStand", false);
  if (weaponStand) {
    weaponStand->stand = standPart;
  } else {
    engine::log::error(describe() + " needs a WeaponStand on its node; the axe stays still");
  }
  axeHandle = standPart ? standPart->findChild("AxeHandle") : nullptr;
  engine::Node* speaker = findPart("AudioSource", false);
  myAudio = speaker ? speaker->getComponent<engine::AudioSource>() : nullptr;
  InspectorUpdate();
}

void ChoppingBlock::InspectorUpdate() {
  if (engine::Node* handle = axeHandle.get()) handle->transform().setLocalEulerAngles({0, axeDown ? 90.0f : 0.0f, 0});
  if (WeaponStand* standing = weaponStand.get()) standing->UpdateStandDirection();
}

void ChoppingBlock::Start() {
  Initialize();
  // An axe that starts lowered begins halfway through the phase, on the stand's clock and its own,
  // so the next event due is the upward swing.
  if (axeDown && weaponStand) {
    weaponStand->currentTimeInPosition = weaponStand->phaseTime * 0.5f;
    timeInPosition = weaponStand->phaseTime * 0.5f;
  }
}

void ChoppingBlock::Update() {
  WeaponStand* standing = weaponStand.get();
  if (!standing) return;
  if (!standing->inPosition) {
    if (timeInPosition > 0) {
      timeInPosition = 0;
      changeAxeState = true;
    }
    return;
  }
  timeInPosition += time().deltaTime;
  // With a phaseTime of 3 this gives 0.99: the axe goes down at 0.99 s and up from 2.01 s.
  const float a = standing->phaseTime * kChopShare;
  const float swingTime = standing->rotationTime * 0.5f;
  if (timeInPosition >= a && !axeDown && changeAxeState) {
    axeDown = true;
    startCoroutine(Swing(90, swingTime));
    if (auto* speaker = myAudio.get()) speaker->Play();
  } else if (timeInPosition >= standing->phaseTime - a && axeDown && changeAxeState) {
    axeDown = false;
    startCoroutine(Swing(-90, swingTime));
    // Without disarming, the first branch would chop again in the same stay, as the count is
    // already past its threshold.
    changeAxeState = false;
  }
}

engine::Task ChoppingBlock::Swing(float degrees, float seconds) {
  engine::Node* handle = axeHandle.get();
  if (!handle) co_return;
  const glm::quat start = handle->transform().localRotation;
  const glm::quat target = engine::Transform::eulerToQuat(handle->transform().localEulerAngles() + glm::vec3(0, degrees, 0));
  // A duration of zero ends the loop after one frame instead of dividing by zero. The loop exits
  // before drawing t = 1, so the target is set exactly afterwards.
  for (float t = 0; t < 1; t += seconds > 0 ? time().deltaTime / seconds : 1) {
    if (engine::Node* swinging = axeHandle.get()) swinging->transform().localRotation = glm::slerp(start, target, t);
    co_await engine::NextFrame{};
  }
  if (engine::Node* swinging = axeHandle.get()) swinging->transform().localRotation = target;
}

}  // namespace Tesk
