#pragma once
// A platform that shuttles along the tile's local x between negativeMoves cells on one side and
// positiveMoves cells on the other, pausing platformChangeDelay seconds at each end. Its ground
// marker is tagged "MovingPlatform": a character landing on it rides along (it becomes the
// marker's child), and enemies never step onto it.
#include <array>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/object.h"
#include "engine/reflection.h"
#include "engine/task.h"
#include "games/tiles/level_tiles.h"

namespace engine {
class AudioSource;
}

namespace Tesk {

class MovingPlatform : public LevelTiles {
 public:
  enum class Direction { Horizontal, Vertical };

  Direction movingDirection = Direction::Horizontal;
  float moveSpeed = 4;  // units per second
  int positiveMoves = 0;
  int negativeMoves = 0;
  bool movePositive = true;
  float platformChangeDelay = 0.3f;  // seconds of pause at each end
  engine::Ref<engine::Node> platform;  // the "Base" part
  engine::Ref<engine::Node> rail;      // the "Rail" part
  glm::vec3 target{0};                 // the platform's next local position
  engine::Ref<engine::AudioSource> myAudio;

  void Initialize() override;
  void InspectorUpdate() override;
  void Start() override;
  // Heads for the other end.
  void Turn();

  static void Reflect(engine::Reflection<MovingPlatform>& r);

 private:
  void headTo(float x);
  engine::Task Move();
};

}  // namespace Tesk

template <>
struct engine::EnumNames<Tesk::MovingPlatform::Direction> {
  static constexpr std::array<std::string_view, 2> names{"Horizontal", "Vertical"};
};
