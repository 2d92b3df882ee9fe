#pragma once
// Game mode 2: numbered board levels in the scene "Game2". The mode object (on the camera)
// survives the scene reloads between levels and carries the level number and the gold; each
// level is one board built by the scene's BoardManager. Reaching the goal shows the level panel
// and reloads the scene for the next level; the player's death shows the game-over panel, and
// restarting goes back to level 1 with no gold.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/reflection.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace Tesk {
class BoardManager;
}

class Game2 : public engine::Component {
 public:
  static constexpr float kSetupDelay = 1;        // seconds from the start button or a reload to the board
  static constexpr float kNextLevelDelay = 0.5f;  // seconds of level panel before the reload
  static constexpr float kRestartDelay = 0.125f;
  static constexpr float kHiddenPanelY = -800;    // canvas units: a panel moved out of view

  static inline engine::Ref<Game2> instance;

  engine::Ref<engine::Node> floatingTextTemplate;
  std::shared_ptr<const engine::AudioClip> pickup1;     // coin
  std::shared_ptr<const engine::AudioClip> pickup2;     // pot
  std::shared_ptr<const engine::AudioClip> buttonClip;
  engine::Ref<engine::AudioSource> myAudio;
  engine::Ref<Tesk::BoardManager> boardScript;
  engine::Ref<engine::Node> uiCanvas, menuPanel, levelPanel, levelText, goldText, scoreText, gameOverPanel;
  int level = 1;
  bool doingSetup = true;
  int gold = 0;
  int potScore = 20;
  int coinScore = 5;
  bool gameStarted = false;
  glm::vec3 initialCameraPosition{0};

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void StartGame();
  void InitGame();
  void ReachedGoal();
  void RestartGame();
  void Pause();
  void SmashedPot(glm::vec3 position);
  void PickedUpCoin(glm::vec3 position);
  void CreateFloatingText(glm::vec3 position, const std::string& text);

  static void Reflect(engine::Reflection<Game2>& r);
  // Declares the position handlers the level manager's events call (SmashedPot, PickedUpCoin).
  static void declarePositionHandlers();

 private:
  void afterSceneLoad();
  void showLevel();
  void setLabel(engine::Node* label, const std::string& text);
  void play(const std::shared_ptr<const engine::AudioClip>& clip);
  void reload(float delay);
  void LoadGame2();

  int sceneHook_ = 0;
};
