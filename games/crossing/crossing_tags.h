#pragma once
// The scene tags the car crossing game's collisions and rays look for.
#include <string_view>

namespace crossing_tags {

inline constexpr std::string_view kPlayer = "Player";  // the player's car
inline constexpr std::string_view kAI = "AI";          // computer cars
inline constexpr std::string_view kFinish = "Finish";  // the finish line, a solid collider
inline constexpr std::string_view kDead = "Dead";      // deadly obstacles: cars hitting them break apart
inline constexpr std::string_view kTrain = "Train";    // obstacles that computer cars brake for
inline constexpr std::string_view kPaint = "Paint";    // car parts that wear the shop's active paint

}  // namespace crossing_tags
