#pragma once
// Game mode 1, the endless runner, in the scene "Game1". Pattern pieces are laid towards -z
// ahead of the player and removed behind it; a camera target creeps forward and the main
// camera's SmoothFollowCamera2D follows it. The run ends when the player drops out of the view
// (at once) or dies (the panel after gameOverMenuDelay). The score is the rows gained; coins and
// pots add gold. Beyond -2000 the whole strip, the camera and its target are moved back towards
// the origin, so that positions stay precise; score, strip and view go on unbroken.
//
// Laying runs as resumable tasks, each laying at most one piece per frame: one starts at the
// scene's start and one per physics step while the strip's end is near. Several may run at once;
// each checks the live strip end right before it lays, so no two pieces share a place and none
// is laid once the strip reaches the spawn distance.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/reflection.h"
#include "games/tiles/tesk_character_controller.h"

namespace engine {
class AudioClip;
class AudioSource;
class Camera;
}  // namespace engine

namespace Tesk {
class PatternLoader;
}

// The kind of piece the runner lays as its `count`-th piece (the start piece is 1).
enum class Game1Piece { Start, Connector, Easy, Medium, Hard };
Game1Piece game1PieceKind(int count, int numberOfEasyPatterns, int numberOfMediumPatterns);

class Game1 : public engine::Component {
 public:
  static constexpr float kPatternSpawnDistance = 80;  // world units kept laid ahead of the player
  static constexpr float kNewSpawnDistance = 30;      // see FixedUpdate: compared with rows, as designed
  static constexpr float kRecentreBeyond = -2000;     // world z
  static constexpr int kConnectorInterval = 5;        // every such piece is a connector
  static constexpr int kPotScore = 20;
  static constexpr int kCoinScore = 5;

  engine::Ref<engine::Node> characterTemplate;
  engine::Ref<engine::Node> cameraTarget;            // the node the camera follows
  engine::Ref<engine::Node> patternParentContainer;  // parent of every laid piece and of the player
  engine::Ref<engine::Node> scoreText, goldText, uiCanvas, menuPanel, gameOverPanel;
  engine::Ref<engine::Node> floatingTextTemplate;
  std::shared_ptr<const engine::AudioClip> pickup1;  // coin
  std::shared_ptr<const engine::AudioClip> pickup2;  // pot
  std::shared_ptr<const engine::AudioClip> buttonClip;
  engine::Ref<engine::AudioSource> myAudio;
  glm::vec3 initialCharacterRotation{0};  // Euler degrees

  Tesk::MovementStyle movementStyle = Tesk::MovementStyle::CONTINUOS_WALK;
  float cameraTargetSpeed = 4;  // world units per second
  int numberOfEasyPatterns = 60;
  int numberOfMediumPatterns = 100;
  float gameOverMenuDelay = 1;  // seconds

  engine::Ref<engine::Node> activeCharacter;
  std::vector<engine::Ref<engine::Node>> onScreenPatterns;
  std::vector<float> onScreenPatternEdges;  // per piece: local z of its far end, world units
  std::vector<int> onScreenPatternEntrances;
  bool spawnStartPattern = true;
  float newPatternStartZ = 0;  // the strip's running end, rows
  int patternIndex = 0;
  int numberOfPatternsAdded = 0;
  float characterInitialPosition = 0;  // world z
  int score = 0;
  int gold = 0;
  bool gameStarted = false;
  bool gameOver = false;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;

  void StartGame();
  void RestartGame();
  void Pause();
  void GameOver();
  void SmashedPot(glm::vec3 position);
  void PickedUpCoin(glm::vec3 position);
  void CreateFloatingText(glm::vec3 position, const std::string& text);

  // Starts one more laying task; it lays its first piece now when one is due.
  void startLaying();
  int layingTasks() const { return layingTasks_; }

  static void Reflect(engine::Reflection<Game1>& r);
  // Declares the position handlers the level manager's events call (SmashedPot, PickedUpCoin).
  static void declarePositionHandlers();

 private:
  bool layIfDue();
  bool stripShort() const;
  engine::Node* choosePiece(Tesk::PatternLoader& loader);
  void layPiece(engine::Node& original);
  void createPlayer(engine::Node& startPiece);
  void moveCameraTarget(float dt);
  void removePassedPiece();
  void releasePiece(engine::Node& piece, bool freeMarkers);
  void recentre(float d);
  engine::Camera* viewCamera();
  void setLabel(engine::Node* label, const std::string& text);
  void play(const std::shared_ptr<const engine::AudioClip>& clip);
  void LoadGame1();

  engine::Ref<engine::Camera> camera_;  // the main camera, found once
  int layingTasks_ = 0;
  bool libraryMissing_ = false;
};
