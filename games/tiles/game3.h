#pragma once
// Game mode 3, the floor climb, in the scene "Game3". A title drops in while the sound is muted;
// once it has shown for minGameTitleDisplayTime and the patterns are loaded, the introductory
// floor is laid with the player on it and the menu appears as the sound fades in. Each goal
// builds the next floor in the other of two containers, slides it in while the old one slides
// out, moves the player onto it at half the slide and clears the old floor at the end. Floor k
// is built with the board recipe's n = k - 1. The player has three lives shown as hearts; at
// death the best floor is stored under "Highscore" in the stored settings, saved at once.
//
// The camera keeps the floor inside margins of the view (camPad*, viewport units); a floor that
// does not fit makes the camera travel from minCameraPosition to maxCameraPosition as the player
// walks up it.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/reflection.h"
#include "engine/task.h"
#include "games/tiles/tesk_character_controller.h"

namespace engine {
class AudioClip;
class AudioSource;
class Camera;
class Image;
class Slider;
}  // namespace engine

namespace Tesk {
class ScreenFader;
}

class Game3 : public engine::Component {
 public:
  static constexpr const char* kHighscoreKey = "Highscore";
  static constexpr float kTitleDropDuration = 2;       // seconds of the title's elastic fall
  static constexpr float kTitleRaiseDuration = 0.65f;  // when the menu appears
  static constexpr float kTitleRaiseDelay = 0.125f;
  static constexpr float kTitleLeaveDuration = 0.5f;   // at the start of play
  static constexpr float kOverlayFadeDuration = 1;
  static constexpr float kPanelDuration = 0.5f;        // game-over and settings panels
  static constexpr float kHiddenSettingsX = -2000;     // canvas units
  static constexpr float kSoundFadeIn = 0.65f;         // seconds
  static constexpr float kSoundFadeOut = 0.5f;
  static constexpr float kFollowRate = 0.75f;          // share of the way per second the follow closes

  // The master volume restored by the fades; survives scene reloads. Below 0 until first set.
  static inline float initialAudioListenerSound = -1;

  engine::Ref<Tesk::ScreenFader> screenFader;
  engine::Ref<engine::Node> gameTitle;
  engine::Ref<engine::Image> mainMenuOverlay;
  engine::Ref<engine::Node> settingsButton, textBestFloorMainMenu, textFloor, hearts;
  std::vector<engine::Ref<engine::Node>> individualHearts;  // three images
  engine::Ref<engine::Node> tapToStartButton, gameOverMenu, gameSettingsMenu, textCurrentFloor, textBestFloor;
  std::vector<engine::Ref<engine::Node>> patternContainers;  // two board containers
  engine::Ref<engine::Node> characterTemplate;
  engine::Ref<engine::Node> activeCharacter;
  glm::vec3 initialCharacterRotation{0};  // Euler degrees
  engine::Ref<engine::Node> floorText, goldText, uiCanvas, floatingTextTemplate, debugText;
  engine::Ref<engine::Slider> volumeSlider;
  std::shared_ptr<const engine::AudioClip> coinPickupAudioClip, potSmashAudioClip;
  engine::Ref<engine::AudioSource> myAudio;

  Tesk::MovementStyle movementStyle = Tesk::MovementStyle::DISCRETE_JUMP;
  bool flipVerticalInput = true;
  bool flipHorizontalInput = true;
  int minBoardLength = 13;
  int easyDifficultyIndex = 5;
  int mediumDifficultyIndex = 10;
  int floorIntervalTillBoss = 5;

  // Fixed when the component is created.
  int playerLives = 3;
  float minGameTitleDisplayTime = 2;  // seconds
  float widthToHeightRatio = 1.33f;
  float camPadXMax = 0.125f, camPadXMin = 0.1f;  // viewport units, scaled by the aspect at start
  float camPadYMax = 0.225f, camPadYMin = 0.125f;
  float interFloorTransitionDuration = 0.875f;  // seconds
  float patternTransitionAmount = 30;           // cells
  int floor = 1;
  int potScore = 20, coinScore = 5;

  int currentPatternContainer = 0;
  float initialCharacterZPosition = 0;
  float currBoardProgressRate = 0, prevBoardProgressRate = 0;
  bool patternsLoaded = false;  // the menu is shown
  float newPatternStartZ = 0;   // rows
  std::vector<engine::Ref<engine::Node>> spawnedPatterns;
  std::vector<int> spawnedPatternEntrances;
  float xMax = 0, xMin = 0, yMax = 0, yMin = 0;  // viewport extremes of the floor's tiles
  glm::vec3 xMaxPosition{0}, xMinPosition{0}, yMaxPosition{0}, yMinPosition{0};
  glm::vec3 minCameraPosition{0}, maxCameraPosition{0};
  bool floorOverflowsCameraBounds = false;
  bool interFloorTransition = false;
  glm::vec3 initialCameraPosition{0};
  int gold = 0;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  // Gives the shared input flip back as it found it, for the modes that run after this one.
  void OnDestroy() override;

  void StartGame();
  void NextLevel();
  void PlayerLifeLost(int currentLives);
  void PlayerDead();
  void SmashedPot(glm::vec3 position);
  void PickedUpCoin(glm::vec3 position);
  void CreateFloatingText(glm::vec3 position, const std::string& text);
  void ShowSettings();
  void HideSettings();
  void ResetHighscore();
  void SetGameVolume(float currentVolume);
  void RestartGame();
  void MoveCharacter();
  void SetupCamera();

  // The stored best floor, raised to `currentScore` (and saved) when that is higher.
  static int GetHighScore(int currentScore);

  static void Reflect(engine::Reflection<Game3>& r);
  // Declares the position handlers the level manager's events call (SmashedPot, PickedUpCoin).
  static void declarePositionHandlers();

 private:
  engine::Node* container(int index) const;
  void showGameMenu();
  void layIntroductoryFloor();
  void CreateFloor();
  engine::Node* layPiece(engine::Node& original);
  void createPlayer(engine::Node& startPiece);
  void ClearPrevPattern(engine::Node* old);
  void land();
  void measureTiles(const engine::Camera& camera);
  void correct(engine::Camera& camera, const glm::vec3& tile, int viewportAxis, const glm::vec3& axis, float target);
  void overlayTo(float alpha, float seconds, bool deactivateAtEnd);
  void fadeSoundIn(float seconds);
  void fadeSoundOut(float seconds);
  engine::Task soundFade(float seconds, bool in);
  void setLabel(engine::Node* label, const std::string& text);
  void play(const std::shared_ptr<const engine::AudioClip>& clip);

  engine::CoroutineId soundFade_ = 0;
  // Physics steps to wait before the player lands on the new floor: ground queries see the cells
  // where the last step left them, so it lands once the floor has rested through a step. 0: none due.
  int landingSteps_ = 0;
  bool flipsTaken_ = false;
  bool flipVerticalBefore_ = false, flipHorizontalBefore_ = false;
};
