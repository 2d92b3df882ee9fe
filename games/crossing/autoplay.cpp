/*
 * Plays the game through the shared Input, so the car is driven along the same path as by a
 * person's pointer. Autoplay compares two forecasts while the race is on, driving on or letting
 * go, and holds or releases the pointer accordingly. AutoplayFlow answers level results with the
 * event that leads to the next scene, and the AutoplayRun it points to carries the wins and the
 * stop reason from scene to scene. installAutoplay puts both components into the scenes.
 */
#include "games/crossing/autoplay.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/device.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "games/crossing/car_control.h"
#include "games/crossing/crossing_tags.h"
#include "games/crossing/game_manager.h"
#include "kelto/core/kelto_manager.h"
#include "kelto/events/game_event.h"

using KeltoKit::Manager::GameEvent;
using KeltoKit::Manager::KeltoManager;

void Autoplay::Reflect(engine::Reflection<Autoplay>& r) {
  r.field("horizonSeconds", &Autoplay::horizonSeconds)
      .field("stopHorizonSeconds", &Autoplay::stopHorizonSeconds)
      .field("sampleSeconds", &Autoplay::sampleSeconds)
      .field("marginMetres", &Autoplay::marginMetres);
}

void Autoplay::Update() {
  const CarControl* car = node().getComponent<CarControl>();
  const GameManager* manager = GameManager::instance.get();
  // The null checks come first because shouldHold dereferences car. Whenever racing is false the
  // pointer is let go.
  const bool racing = car && car->isActiveAndEnabled() && manager && manager->Ready && !manager->GameEnd && !car->GameWin;
  setHolding(racing && shouldHold(*car));
}

bool Autoplay::shouldHold(const CarControl& car) {
  // The level is built when driving becomes allowed; its obstacles are gathered once then.
  if (!gathered_) {
    hazards_.gather(*world());
    gathered_ = true;
  }
  return holdIsBetter(car);
}

bool Autoplay::holdIsBetter(const CarControl& car) const {
  const engine::Collider* shape = car.node().getComponent<engine::Collider>();
  // A spacing of zero or less would keep the loop in firstHit from ever advancing. Where no
  // forecast can be made, the car simply drives.
  if (!shape || sampleSeconds <= 0) return true;
  const Box now = colliderBox(*shape, car.transform().localToWorldMatrix());
  const float held = firstHit(now, horizonSeconds, [&car](float seconds) { return car.speed * seconds; });
  if (held > horizonSeconds) return true;
  // Let go: the drag takes the same share of the speed every physics step, as the engine applies it.
  const float step = world()->time().fixedDeltaTime;
  // With a drag of 1.2 and a step of 0.02 s, 0.976 of the speed is left after each step. The lower
  // bound of 0 keeps a very large drag from giving a backward speed.
  const float keptPerStep = std::max(0.0f, 1 - car.BreakSpeed * step);
  const float speedNow = car.body() ? std::max(0.0f, car.body()->velocity().z) : 0.0f;
  const float coasted = firstHit(now, stopHorizonSeconds, [=](float seconds) {
    const float kept = std::pow(keptPerStep, seconds / step);
    // Closed form of the distance over n steps, speedNow times step times (k + k^2 + ... + k^n),
    // where k is keptPerStep. At 20 m/s, with k = 0.976 and a 0.02 s step, it approaches about
    // 16.3 m. Without drag k is 1 and the division would be by zero, so the distance is speed
    // times time.
    return keptPerStep < 1 ? speedNow * step * keptPerStep * (1 - kept) / (1 - keptPerStep) : speedNow * seconds;
  });
  if (coasted > stopHorizonSeconds) return false;
  // Both choices meet an obstacle, so holding has to do so strictly later: 0.6 s held against 0.4
  // s coasted drives on, while a tie lets go.
  return held > coasted;
}

template <class Travel>
float Autoplay::firstHit(const Box& now, float horizon, Travel travel) const {
  // The car stands on the road: nothing below it can reach it, so the margin is not vertical.
  const glm::vec3 margin(marginMetres, 0, marginMetres);
  for (float t = 0; t <= horizon; t += sampleSeconds) {
    const glm::vec3 moved(0, 0, travel(t));
    const Box there{now.min + moved - margin, now.max + moved + margin};
    for (std::size_t i = 0; i < hazards_.size(); ++i) {
      Box hazard;
      // Car and hazard are compared at the same moment t, so a moving obstacle counts only where
      // it is forecast to be then.
      if (hazards_.boxAt(i, t, hazard) && there.overlaps(hazard)) return t;
    }
  }
  // One sample past the horizon marks a clear path, for example 0.94 against a horizon of 0.9,
  // which is why the caller tests for greater than the horizon.
  return horizon + sampleSeconds;
}

void Autoplay::setHolding(bool hold) {
  // Input is touched only on a change, so holding over many frames stays a single press.
  if (hold == holding_) return;
  holding_ = hold;
  engine::Input& input = engine::Input::shared();
  if (hold) {
    const engine::DeviceInfo& screen = engine::device();
    input.pressPointer(
        glm::vec2(static_cast<float>(screen.screenWidth) * 0.5f, static_cast<float>(screen.screenHeight) * 0.3f));
  } else {
    input.releasePointer();
  }
}

void AutoplayFlow::Reflect(engine::Reflection<AutoplayFlow>& r) {
  r.field("startDelaySeconds", &AutoplayFlow::startDelaySeconds)
      .field("resultDelaySeconds", &AutoplayFlow::resultDelaySeconds);
}

void AutoplayFlow::Start() {
  if (!KeltoManager::IsInstanceExists() || (run && run->stopped())) return;
  if (world()->sceneName() == KeltoManager::instance()->mainScene()) startCoroutine(StartLevel());
}

void AutoplayFlow::OnEnable() {
  GameEvent::LevelComplete.add(this, &AutoplayFlow::OnLevelComplete);
  GameEvent::LevelFail.add(this, &AutoplayFlow::OnLevelFail);
}

void AutoplayFlow::OnDisable() {
  GameEvent::LevelComplete.remove(this, &AutoplayFlow::OnLevelComplete);
  GameEvent::LevelFail.remove(this, &AutoplayFlow::OnLevelFail);
}

void AutoplayFlow::OnLevelComplete() {
  // The exchange sets the flag and returns its old value, so a second result, win or loss, is
  // neither counted nor starts another GoOn.
  if (std::exchange(resultSeen_, true)) return;
  // Counted before the next scene loads, because equipScene asks driving() there: with levelsToWin
  // at 1, the level after the first win gets no driver.
  if (run) ++run->levelsWon;
  startCoroutine(GoOn(true));
}

void AutoplayFlow::OnLevelFail(const std::string& /*reason*/) {
  if (std::exchange(resultSeen_, true)) return;
  startCoroutine(GoOn(false));
}

engine::Task AutoplayFlow::StartLevel() {
  co_await engine::WaitForSeconds{startDelaySeconds};
  if (KeltoManager::IsInstanceExists() && mayEnter(KeltoManager::instance()->level())) GameEvent::GameStarted();
}

engine::Task AutoplayFlow::GoOn(bool won) {
  co_await engine::WaitForSeconds{resultDelaySeconds};
  if (!won) {
    GameEvent::RestartLevel();
  } else if (KeltoManager::IsInstanceExists() && mayEnter(KeltoManager::instance()->level() + 1)) {
    GameEvent::ForwardLevel();
  }
}

bool AutoplayFlow::mayEnter(int level) {
  // Callers must have checked that the KeltoManager exists. Level indices count from zero, so
  // index 3 is reported as level 4.
  if (!KeltoManager::instance()->IsLevelLocked(level)) return true;
  std::string reason = "level " + std::to_string(level + 1) + " is locked";
  engine::log::error("autoplay: " + reason +
                     " and autoplay does not unlock levels; unlock it in the game or start on a fresh --data-dir");
  if (run) run->stopReason = std::move(reason);
  return false;
}

namespace {

constexpr const char* kFlowNode = "AutoplayFlow";

void equipScene(engine::World& world, AutoplayRun& run) {
  // The checks for an existing node and component keep a repeated call on one scene from adding a
  // second flow or driver.
  if (!world.find(kFlowNode)) world.createNode(kFlowNode)->addComponent<AutoplayFlow>()->run = &run;
  if (!run.driving()) return;
  for (engine::Node* car : world.findAllWithTag(crossing_tags::kPlayer))
    if (car->getComponent<CarControl>() && !car->getComponent<Autoplay>()) car->addComponent<Autoplay>();
}

}  // namespace

void installAutoplay(engine::World& world, AutoplayRun& run) {
  // The callback below serves later loads only, so the scene that is already open is equipped
  // here.
  equipScene(world, run);
  world.onSceneLoaded([&world, &run](const std::string&) { equipScene(world, run); });
}
