#pragma once
// Wall-clock frame times for the windowed runner, with an optional frame-rate cap.
#include <chrono>
#include <optional>

namespace engine {

class FrameClock {
 public:
  static constexpr double kFirstFrame = 1.0 / 60;  // seconds
  static constexpr double kShortestFrame = 1e-4;
  static constexpr double kLongestFrame = 0.25;  // a longer stall (a dragged window) counts as this

  // `framesPerSecond`: the cap; none or 0 for no cap.
  explicit FrameClock(std::optional<long long> framesPerSecond);

  // Seconds since the previous call (kFirstFrame on the first), kept within
  // [kShortestFrame, kLongestFrame].
  float nextFrame();
  // Sleeps until the frame begun by the last nextFrame() has lasted 1 / cap seconds.
  void waitForCap() const;

 private:
  using Clock = std::chrono::steady_clock;
  std::optional<Clock::duration> framePeriod_;
  std::optional<Clock::time_point> frameStart_;
};

}  // namespace engine
