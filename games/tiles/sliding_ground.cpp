#include "games/tiles/sliding_ground.h"

namespace Tesk {

namespace {

struct Look {
  float yaw;
  glm::vec3 scale;
  int h, v;
};

constexpr Look kStraight[] = {
    {180, {}, 0, -1},  // TOP_BOTTOM
    {0, {}, 0, 1},     // BOTTOM_TOP
    {90, {}, 1, 0},    // LEFT_RIGHT
    {-90, {}, -1, 0},  // RIGHT_LEFT
};

constexpr Look kCorner[] = {
    {0, {1, 1, 1}, -1, 0},     // TOP_LEFT
    {0, {-1, 1, 1}, 1, 0},     // TOP_RIGHT
    {0, {1, 1, -1}, -1, 0},    // BOTTOM_LEFT
    {0, {-1, 1, -1}, 1, 0},    // BOTTOM_RIGHT
    {-90, {-1, 1, 1}, 0, 1},   // LEFT_TOP
    {90, {-1, 1, -1}, 0, -1},  // LEFT_BOTTOM
    {90, {1, 1, 1}, 0, 1},     // RIGHT_TOP
    {-90, {1, 1, -1}, 0, -1},  // RIGHT_BOTTOM
};

// The look of `direction` in `table`; nullptr for a value outside it (the tile stays as it is).
template <class Direction, std::size_t N>
const Look* lookOf(Direction direction, const Look (&table)[N]) {
  const auto index = static_cast<std::size_t>(direction);
  return index < N ? &table[index] : nullptr;
}

}  // namespace

void SlidingGround::Reflect(engine::Reflection<SlidingGround>& r) {
  r.inherit<LevelTiles>().field("horizontal", &SlidingGround::horizontal).field("vertical", &SlidingGround::vertical);
}

void SlidingGround::Start() {
  Initialize();
  InspectorUpdate();
}

void SlidingGround::setLook(float yaw, glm::vec3 scale, int h, int v) {
  transform().setLocalEulerAngles({0, yaw, 0});
  transform().localScale = scale;
  horizontal = h;
  vertical = v;
}

void SlidingGroundStraight::Reflect(engine::Reflection<SlidingGroundStraight>& r) {
  r.inherit<SlidingGround>().field("currentDirection", &SlidingGroundStraight::currentDirection);
}

// The straight kinds only turn; a designer's mirroring stays.
void SlidingGroundStraight::InspectorUpdate() {
  if (const Look* look = lookOf(currentDirection, kStraight)) setLook(look->yaw, transform().localScale, look->h, look->v);
}

void SlidingGroundCorner::Reflect(engine::Reflection<SlidingGroundCorner>& r) {
  r.inherit<SlidingGround>().field("currentDirection", &SlidingGroundCorner::currentDirection);
}

void SlidingGroundCorner::InspectorUpdate() {
  if (const Look* look = lookOf(currentDirection, kCorner)) setLook(look->yaw, look->scale, look->h, look->v);
}

}  // namespace Tesk
