#pragma once
// Every track is laid out along the world's +z axis: cars drive that way from start to finish.
#include <glm/vec3.hpp>

inline const glm::vec3 kRoadForward{0, 0, 1};
