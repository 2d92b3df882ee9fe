#pragma once
// Sliding floors: a character landing on one (its ground marker is tagged "SlidingPlatform") is
// pushed one cell onward in the floor's direction, the push taking SLIDING_TILE_MOVETIME seconds.
// The straight and corner kinds derive their look (the tile root's yaw and mirroring) and their
// direction from a designer-set Direction.
#include <array>
#include <string_view>

#include "engine/reflection.h"
#include "games/tiles/level_tiles.h"
#include "games/tiles/tile_interfaces.h"

namespace Tesk {

class SlidingGround : public LevelTiles, public IDriveableTile {
 public:
  static constexpr float SLIDING_TILE_MOVETIME = 0.35f;  // seconds per forced step

  int horizontal = 0;  // the forced direction
  int vertical = 0;

  void Start() override;
  int GetHorizontal() const override { return horizontal; }
  int GetVertical() const override { return vertical; }
  float GetMoveSpeed() const override { return SLIDING_TILE_MOVETIME; }

  static void Reflect(engine::Reflection<SlidingGround>& r);

 protected:
  void setLook(float yaw, glm::vec3 scale, int h, int v);
};

class SlidingGroundStraight : public SlidingGround {
 public:
  enum class Direction { TOP_BOTTOM, BOTTOM_TOP, LEFT_RIGHT, RIGHT_LEFT };
  Direction currentDirection = Direction::BOTTOM_TOP;

  void InspectorUpdate() override;
  static void Reflect(engine::Reflection<SlidingGroundStraight>& r);
};

class SlidingGroundCorner : public SlidingGround {
 public:
  enum class Direction { TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT, LEFT_TOP, LEFT_BOTTOM, RIGHT_TOP, RIGHT_BOTTOM };
  Direction currentDirection = Direction::TOP_LEFT;

  void InspectorUpdate() override;
  static void Reflect(engine::Reflection<SlidingGroundCorner>& r);
};

}  // namespace Tesk

template <>
struct engine::EnumNames<Tesk::SlidingGroundStraight::Direction> {
  static constexpr std::array<std::string_view, 4> names{"TOP_BOTTOM", "BOTTOM_TOP", "LEFT_RIGHT", "RIGHT_LEFT"};
};

template <>
struct engine::EnumNames<Tesk::SlidingGroundCorner::Direction> {
  static constexpr std::array<std::string_view, 8> names{"TOP_LEFT",  "TOP_RIGHT",   "BOTTOM_LEFT", "BOTTOM_RIGHT",
                                                         "LEFT_TOP", "LEFT_BOTTOM", "RIGHT_TOP",   "RIGHT_BOTTOM"};
};
