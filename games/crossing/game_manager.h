#pragma once
// The level controller of the car crossing game: builds the current level from its template,
// allows driving after a 2 s countdown, and turns a win or a loss into the framework's events.
// Exactly one win or loss sequence runs per level run; GameEnd is set before any wait.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/animation/animation.h"
#include "engine/animation/rotation_transition.h"
#include "engine/audio/audio_clip.h"
#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/task.h"
#include "engine/ui/text.h"

// One category's level templates, laid out like GameManager::Levels (entry 0 unused by play).
struct CategoryLevelList {
  std::vector<engine::Ref<engine::Node>> Levels;

  static void Reflect(engine::Reflection<CategoryLevelList>& r) { r.field("Levels", &CategoryLevelList::Levels); }
};

class GameManager : public engine::Component {
 public:
  std::shared_ptr<engine::SkyMaterial> gameOverSkybox;
  engine::Ref<engine::Animation> gameCameraAnimation;  // camera shake at a crash
  engine::Ref<engine::Camera> gameOverCamera;          // switched on after a crash
  engine::Ref<engine::RotationTransition> transitionRotate;
  engine::Ref<engine::Node> gameOverCarRoot;           // its kinematic rigid body is released after a crash
  static inline engine::Ref<GameManager> instance;
  // Level runs that could not be built (no template for the level), counted over the process:
  // the app treats each like a scene that cannot load.
  static inline int levelsNotBuilt = 0;
  engine::Ref<engine::Node> GameOverUI;
  engine::Ref<engine::Node> GameWinUI;
  bool Ready = false;    // driving is allowed
  bool GameEnd = false;  // the level has ended; driving input stops
  engine::Ref<engine::Text> CurrentLevelText;
  engine::Ref<engine::Text> NextLevelText;
  engine::Ref<engine::Node> Go;
  // The path of the in-game pause button, hidden once the race has ended: a pause page opened
  // during the end sequence could otherwise leave the level by Home or Restart before a win is
  // stored. A path, since the button belongs to the framework's in-game canvas, a template.
  std::string pauseButtonPath;
  bool first = true;  // no computer car has reached the finish yet
  std::shared_ptr<const engine::AudioClip> gameWinClip;
  std::shared_ptr<const engine::AudioClip> carCrashClip1;
  engine::Ref<engine::Node> carHitEffect;
  std::vector<engine::Ref<engine::Node>> Levels;  // level L builds Levels[L + 1]
  // Per category index, a list that replaces Levels for that category; missing or empty: Levels.
  std::vector<CategoryLevelList> CategoryLevels;
  // The shop category whose active upgradable item adds its bonus to a won level's coins.
  std::string coinBonusCategory;

  // Called by the player's car when it touches the finish.
  void GameWin();
  // Ends the level as a loss, without or with a crash at `point` (world, metres).
  void GameOver();
  void GameOver(const glm::vec3& point);
  // For buttons of the scene.
  void Restart();
  void Home();

  void Awake() override;
  void Start() override;

  static void Reflect(engine::Reflection<GameManager>& r);

 private:
  const std::vector<engine::Ref<engine::Node>>& levelTemplates() const;
  bool buildLevel(int level);
  void showLevelNumbers(int level);
  engine::Task Countdown();
  engine::Task WinSequence();
  engine::Task LossSequence();
  void showGameOverView();
  void endRace();
};
