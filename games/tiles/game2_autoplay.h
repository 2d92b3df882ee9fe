#pragma once
// The board levels' bot (--autoplay in the scene "Game2", and the tests): it presses the menu's
// play button and then plays through the input layer as a person would, one swipe per step. At
// each stand it plans over the live board (ground markers, barriers, reserved cells) the
// shortest way to the nearest coin, or to the goal when no coin is near, going by a button when
// a closed door bars the way. It waits for raised spikes and burning fire to die down and keeps
// off the cells next to enemies while it can.
#include <map>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/reflection.h"

namespace engine {
class World;
}

namespace Tesk {

class TeskPlayerController;

class Game2Autoplay : public engine::Component {
 public:
  static constexpr int kCoinDetour = 6;       // steps the bot goes out of its way for a coin
  static constexpr float kSwipePixels = 120;  // length of its swipes
  static constexpr float kHazardMargin = 0.6f;  // seconds a hazard must stay down after the step starts
  static constexpr int kEnemyReach = 2;         // cells (steps) kept between the player and an enemy
  static constexpr double kPatienceSeconds = 4;  // waiting for danger to pass before going through it

  int levelsReached = 0;  // goals reached in this run

  void Update() override;

  static void Reflect(engine::Reflection<Game2Autoplay>& r) { r.field("levelsReached", &Game2Autoplay::levelsReached); }

 protected:
  struct Cell {
    int x = 0, z = 0;
    friend bool operator<(const Cell& a, const Cell& b) { return a.x != b.x ? a.x < b.x : a.z < b.z; }
    friend bool operator==(const Cell& a, const Cell& b) = default;
  };
  struct Board {
    std::map<Cell, bool> walkable;  // false: reserved by an enemy, a hazard now, or next to an enemy
    std::vector<Cell> goals, coins, buttons;
  };

  void pressPlay();
  void play(TeskPlayerController& player);
  Board readBoard(const TeskPlayerController& player);
  std::optional<std::vector<Cell>> path(const Board& board, const TeskPlayerController& player, Cell from,
                                        const std::vector<Cell>& targets, bool careful) const;
  bool blockedBetween(const TeskPlayerController& player, Cell from, Cell to) const;
  void swipeTowards(Cell from, Cell to);
  Cell cellOf(const glm::vec3& world) const;
  glm::vec3 centreOf(Cell cell) const;
  void noteHazards();
  bool hazardSettled(const engine::Component& hazard, bool harmful) const;

  int swipeFrame_ = 0;  // frames into the swipe being made; 0 when none
  glm::vec2 swipeFrom_{0}, swipeTo_{0};
  int pressFrame_ = 0;
  int waitFrames_ = 0;
  double lastStep_ = 0;  // scaled seconds
  glm::vec2 phase_{0};   // where cell centres lie (x, z), in cells past a whole number
  std::map<const engine::Component*, std::pair<bool, double>> hazards_;  // state and when it last changed
};

// Adds this bot to every "Game2" scene and the runner's bot to every "Game1" scene loaded from
// now on (and to the current one).
void installTilesAutoplay(engine::World& world);

}  // namespace Tesk
