#pragma once
// The runner's bot (--autoplay in the scene "Game1", and the tests): it presses the menu's play
// button and then steers the continuously walking player through the input layer, one swipe per
// change of direction. Each time the player sets off for a new cell it plans, from that cell,
// the shortest way to the farthest row it can reach on the live strip, around walls, pots,
// bounce pads and holes, and off spikes, fire, the sweep of axes and the path of bullets while
// another way exists, by way of a button when a closed door bars the way; it swipes only when
// that way turns.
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

class GroundCollider;
class TeskPlayerController;

class Game1Autoplay : public engine::Component {
 public:
  static constexpr float kSwipePixels = 120;  // length of its swipes

  void Update() override;

  static void Reflect(engine::Reflection<Game1Autoplay>&) {}

 private:
  struct Cell {
    int x = 0, z = 0;
    friend bool operator<(const Cell& a, const Cell& b) { return a.x != b.x ? a.x < b.x : a.z < b.z; }
    friend bool operator==(const Cell& a, const Cell& b) = default;
  };
  enum class Footing { Safe, Hazard };

  void pressPlay();
  void steer(TeskPlayerController& player);
  std::optional<Cell> standOf(const TeskPlayerController& player) const;
  void readStrip(const TeskPlayerController& player);
  void markWeaponReach();
  std::optional<Cell> nextCell(const TeskPlayerController& player, Cell from, bool careful) const;
  bool blockedBetween(const TeskPlayerController& player, Cell from, Cell to) const;
  void swipe(const TeskPlayerController& player, glm::ivec2 step);
  Cell cellOf(const glm::vec3& world) const;
  glm::vec3 centreOf(Cell cell) const;

  std::map<Cell, Footing> cells_;
  std::vector<Cell> buttons_;  // not yet pressed
  glm::vec2 phase_{0};  // where cell centres lie (x, z), in cells past a whole number
  std::optional<Cell> plannedFrom_;
  int swipeFrame_ = 0;  // frames into the swipe being made; 0 when none
  glm::vec2 swipeTo_{0};
  int pressFrame_ = 0;
};

// Adds the bot to every "Game1" scene loaded from now on (and to the current one).
void installGame1Autoplay(engine::World& world);

}  // namespace Tesk
