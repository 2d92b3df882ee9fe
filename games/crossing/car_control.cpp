/*
 * Turns the pointer into motion of the player's car in two stages: Update reads the press and
 * release of the frame, and FixedUpdate changes the body. releasePending_ carries a release from
 * one to the other. Driving and the sounds depend on mayDrive, but braking does not. Touching the
 * finish reports to GameManager and sets GameWin, after which the car can no longer be driven.
 */
#include "games/crossing/car_control.h"

#include "engine/input.h"
#include "engine/physics/collision.h"
#include "engine/world.h"
#include "games/crossing/crossing_tags.h"
#include "games/crossing/game_manager.h"
#include "games/crossing/required_body.h"
#include "games/crossing/road_axis.h"

void CarControl::Reflect(engine::Reflection<CarControl>& r) {
  r.field("speed", &CarControl::speed)
      .field("BreakSpeed", &CarControl::BreakSpeed)
      .field("Blast", &CarControl::Blast)
      .field("engineStartAudio", &CarControl::engineStartAudio)
      .field("breakDownAudio", &CarControl::breakDownAudio)
      .field("GameWin", &CarControl::GameWin);
}

void CarControl::Start() {
  GameWin = false;
  rigidbody = requireBody(*this, "the car does not drive");
  if (!rigidbody) setEnabled(false);
}

bool CarControl::mayDrive() const {
  const GameManager* manager = GameManager::instance.get();
  return !GameWin && manager && manager->Ready && !manager->GameEnd;
}

void CarControl::Update() {
  const engine::Input& input = engine::Input::shared();
  // Noted before the mayDrive check, so that a release after the race has ended still brakes the
  // car.
  if (input.pointerUp()) releasePending_ = true;
  if (!mayDrive()) return;
  if (input.pointerDown()) {
    if (engineStartAudio) engineStartAudio->Play();
  } else if (input.pointerUp()) {
    if (breakDownAudio) breakDownAudio->Play();
  }
}

void CarControl::FixedUpdate() {
  engine::Rigidbody* body = rigidbody.get();
  if (!body) return;
  if (mayDrive() && engine::Input::shared().pointerHeld()) {
    // Drag left over from an earlier release would eat into the velocity set here.
    body->drag = 0;
    body->setVelocity(kRoadForward * speed);
    // Pressed again before a physics step saw the release: that release must not brake now.
    releasePending_ = false;
  }
  if (releasePending_) {
    body->drag = BreakSpeed;
    releasePending_ = false;
  }
}

void CarControl::OnCollisionEnter(const engine::Collision& collision) {
  engine::Collider* other = collision.collider.get();
  if (!other || other->node().tag != crossing_tags::kFinish) return;
  // With the finish gone, no later contact with it can report a second result.
  world()->destroy(&other->node());
  if (GameManager* manager = GameManager::instance.get()) manager->GameWin();
  if (Blast) Blast->setActive(true);
  GameWin = true;
}
