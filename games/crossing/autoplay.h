#pragma once
// A driving policy for tests and demos (the --autoplay flag), not part of the game's rules: it
// holds the primary pointer unless driving on would put the car into a deadly obstacle within
// the next `horizonSeconds`; then it lets go, when the car coasting to a stop stays clear, else it
// takes whichever of the two meets an obstacle later. It lets go once the level has ended or the
// car has won.
#include <string>

#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/task.h"
#include "engine/world.h"
#include "games/crossing/hazard_forecast.h"

class CarControl;

class Autoplay : public engine::Component {
 public:
  float horizonSeconds = 0.9f;      // how far ahead a drive is checked
  float stopHorizonSeconds = 2.5f;  // how long a coast to a stop, and the wait there, is checked
  float sampleSeconds = 0.04f;      // spacing of the checks
  float marginMetres = 0.5f;        // added around the car along and across the road

  void Update() override;
  void OnDisable() override { setHolding(false); }

  static void Reflect(engine::Reflection<Autoplay>& r);

 private:
  bool shouldHold(const CarControl& car);
  bool holdIsBetter(const CarControl& car) const;
  // Seconds until the car, moved along the road by `travel(seconds)` metres, first meets an
  // obstacle; past `horizon` when it stays clear that long.
  template <class Travel> float firstHit(const Box& now, float horizon, Travel travel) const;
  void setHolding(bool hold);

  HazardForecast hazards_;
  bool gathered_ = false;
  bool holding_ = false;
};

// What one autoplay run is to do, shared by the scenes it passes through.
struct AutoplayRun {
  int levelsToWin = 1;  // then the next level is entered and left to stand, so a run ends there
  int levelsWon = 0;
  // Why the run cannot go on (it never unlocks a level); empty while it can. Once set, nothing
  // more is started or driven.
  std::string stopReason;
  bool stopped() const { return !stopReason.empty(); }
  bool driving() const { return !stopped() && levelsWon < levelsToWin; }
};

// The menu side of autoplay: in the main scene it starts the current level, in the game scene
// it goes on to the next level after a win and plays the level again after a loss, as the
// menu's play button and the win and lose pages' buttons would (skipping the offers between).
// A locked level is not entered: the unlock dialog would wait for a person, so the run stops
// with the reason logged.
class AutoplayFlow : public engine::Component {
 public:
  AutoplayRun* run = nullptr;      // not owned; nullptr: wins are not counted
  float startDelaySeconds = 0.5f;  // in the main scene, before the level is started
  float resultDelaySeconds = 1.5f; // after the level's result, before going on

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(engine::Reflection<AutoplayFlow>& r);

 private:
  void OnLevelComplete();
  void OnLevelFail(const std::string& reason);
  engine::Task StartLevel();
  engine::Task GoOn(bool won);
  // False, with the run stopped and the reason logged, when level index `level` is locked.
  bool mayEnter(int level);

  bool resultSeen_ = false;  // one result per run of the game scene
};

// Gives every scene loaded from now on (and the current one) an AutoplayFlow and, until `run`
// has won its levels, the player's car an Autoplay driver. `run` must outlive the world.
void installAutoplay(engine::World& world, AutoplayRun& run);
