#pragma once
// Frame time as the game sees it. Seconds throughout.
#include <cstdint>

namespace engine {

struct Time {
  float timeScale = 1;           // 0 freezes scaled time; real-time waits still run
  float fixedDeltaTime = 0.02f;  // physics step
  float maximumDeltaTime = 1.0f / 3.0f;  // a longer frame is counted as this long (scaled time only)

  float deltaTime = 0;           // scaled; equals fixedDeltaTime during the physics step
  float unscaledDeltaTime = 0;
  double time = 0;               // scaled seconds since start; the physics clock during the physics step
  double unscaledTime = 0;       // real seconds since start, as stepped by the runner
  double fixedTime = 0;          // scaled seconds covered by physics steps
  std::int64_t frameCount = 0;   // frames completed
  bool inFixedStep = false;
};

}  // namespace engine
