/*
 * Measures the time between nextFrame() calls on a steady clock and sleeps off what is left of a
 * capped frame.
 */
#include "engine/platform/frame_clock.h"

#include <algorithm>
#include <thread>

namespace engine {

FrameClock::FrameClock(std::optional<long long> framesPerSecond) {
  if (framesPerSecond && *framesPerSecond > 0)
    framePeriod_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / double(*framesPerSecond)));
}

float FrameClock::nextFrame() {
  Clock::time_point now = Clock::now();
  double seconds = frameStart_ ? std::chrono::duration<double>(now - *frameStart_).count() : kFirstFrame;
  // Stores the real time, not the clamped one: a 2 s stall returns 0.25 and the rest is dropped.
  frameStart_ = now;
  return static_cast<float>(std::clamp(seconds, kShortestFrame, kLongestFrame));
}

void FrameClock::waitForCap() const {
  if (framePeriod_ && frameStart_) std::this_thread::sleep_until(*frameStart_ + *framePeriod_);
}

}  // namespace engine
