#pragma once
// Builds one board level of game mode 2: lays the pieces of the board recipe towards -z under
// the pattern container, creates the player on the start piece, fits the camera to the board
// and, when the board is longer than the view, slides the camera along it as the player
// advances. One per scene, on the node "BoardManager".
//
// The camera looks up the board (world -z up the screen), so the fit measures the board along
// the viewport's y and the follow moves the camera along z, between the view of the start and
// the view of the goal.
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/reflection.h"
#include "games/tiles/tesk_character_controller.h"

namespace engine {
class Camera;
}

namespace Tesk {

class BoardManager : public engine::Component {
 public:
  // Rows the view keeps ahead of the player at the start and beyond the goal at the end.
  static constexpr float kStartRowsAhead = 2;
  static constexpr float kEndRowsBeyond = 2;
  static constexpr float kFollowRate = 0.75f;  // share of the way per second the follow closes

  engine::Ref<engine::Node> characterTemplate;
  MovementStyle movementStyle = MovementStyle::DISCRETE_WALK;
  engine::Ref<engine::Node> activeCharacter;
  glm::vec3 initialCharacterRotation{0};  // Euler degrees
  engine::Ref<engine::Node> patternParentContainer;
  int minBoardLength = 13;
  int easyDifficultyIndex = 5;
  int mediumDifficultyIndex = 10;
  int levelIntervalTillBoss = 5;
  std::vector<engine::Ref<engine::Node>> spawnedPatterns;
  std::vector<int> spawnedPatternsEntrances;
  float newPatternStartZ = 0;  // rows
  float yMin = 2;              // smallest and largest viewport y of a tile seen while building
  float yMax = -1;
  glm::vec3 cameraXMaxPosition{0};  // camera at the start of the board ...
  glm::vec3 cameraXMinPosition{0};  // ... and at its end
  float initialCharacterZPosition = 0;
  bool boardOverflow = false;
  float oldt = 0;  // smoothed progress along the board, 0..1

  void SetupScene(int level);
  void ClearBoard();
  void FixedUpdate() override;

  static void Reflect(engine::Reflection<BoardManager>& r);

 private:
  engine::Node* layPiece(engine::Node& original, float& strip);
  void createPlayer(engine::Node& startPiece);
  void fitCamera();

  // The camera fitted to the board, kept for the follow: looking the main camera up allocates,
  // and the follow runs every physics step.
  engine::Ref<engine::Camera> camera_;
};

}  // namespace Tesk
