/*
 * Runs the board mode as a cycle of delayed calls around scene reloads. StartGame schedules
 * InitGame, which finds the scene's nodes again and has the board built; from then on Update
 * watches for the player to vanish. ReachedGoal and RestartGame both clear the board and schedule
 * LoadGame2, and the scene-loaded hook then raises the level and schedules InitGame again. The
 * doingSetup flag keeps Update quiet between levels, while level and gold carry over because this
 * object outlives the scene.
 */
#include "games/tiles/game2.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/log.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "games/tiles/argument_event.h"
#include "games/tiles/board_manager.h"
#include "games/tiles/floating_text.h"
#include "games/tiles/pattern_loader.h"
#include "games/tiles/tesk_character_controller.h"

// InitGame and LoadGame2 are also passed to invoke as strings, so keep these names in step with
// those calls.
void Game2::Reflect(engine::Reflection<Game2>& r) {
  r.field("floatingTextTemplate", &Game2::floatingTextTemplate)
      .field("pickup1", &Game2::pickup1)
      .field("pickup2", &Game2::pickup2)
      .field("buttonClip", &Game2::buttonClip)
      .field("myAudio", &Game2::myAudio)
      .field("potScore", &Game2::potScore)
      .field("coinScore", &Game2::coinScore)
      .operation("StartGame", &Game2::StartGame)
      .operation("InitGame", &Game2::InitGame)
      .operation("ReachedGoal", &Game2::ReachedGoal)
      .operation("RestartGame", &Game2::RestartGame)
      .operation("Pause", &Game2::Pause)
      .operation("LoadGame2", &Game2::LoadGame2);
}

void Game2::declarePositionHandlers() {
  Tesk::positionHandler<Game2>("SmashedPot", &Game2::SmashedPot);
  Tesk::positionHandler<Game2>("PickedUpCoin", &Game2::PickedUpCoin);
}

// The first instance stays; a copy that comes with a reloaded scene destroys its own node and
// returns before taking the hook, so its sceneHook_ stays 0.
void Game2::Awake() {
  if (instance && instance.get() != this) {
    world()->destroy(&node());
    return;
  }
  instance = this;
  world()->keepAcrossScenes(&node());
  initialCameraPosition = transform().position();
  // The callback captures this, so OnDestroy has to remove it before the object goes.
  sceneHook_ = world()->onSceneLoaded([this](const std::string&) { afterSceneLoad(); });
}

void Game2::OnDestroy() {
  if (sceneHook_ != 0 && world()) world()->removeSceneLoaded(sceneHook_);
}

void Game2::Start() {
  if (engine::Node* panel = world()->find("MenuPanel")) panel->transform().localPosition = glm::vec3(0);
  showLevel();
}

void Game2::showLevel() { setLabel(world()->find("Text_LevelNumber"), "Level " + std::to_string(level)); }

void Game2::setLabel(engine::Node* label, const std::string& text) {
  if (auto* shown = label ? label->getComponent<engine::Text>() : nullptr) shown->text = text;
}

void Game2::StartGame() {
  gameStarted = true;
  if (engine::Node* panel = world()->find("MenuPanel")) panel->transform().localPosition = {0, kHiddenPanelY, 0};
  invoke("InitGame", kSetupDelay);
  play(buttonClip);
}

// Looks every node up anew, since the ones from the level before went with their scene.
void Game2::InitGame() {
  doingSetup = false;
  engine::Node* board = world()->find("BoardManager");
  boardScript = board ? board->getComponent<Tesk::BoardManager>() : nullptr;
  uiCanvas = world()->find("UI");
  levelPanel = world()->find("LevelPanel");
  gameOverPanel = world()->find("GameOver");
  scoreText = world()->find("Text_Score");
  goldText = world()->find("Text_Gold");
  setLabel(scoreText.get(), std::to_string(level));
  setLabel(goldText.get(), std::to_string(gold));
  Tesk::BoardManager* builder = boardScript.get();
  if (!builder) {
    engine::log::error("Game2: the scene has no BoardManager; no level is built");
    return;
  }
  // The patterns are loaded before SetupScene builds the board.
  if (Tesk::PatternLoader* loader = Tesk::PatternLoader::instance.get()) loader->LoadPatterns();
  builder->SetupScene(level);
  if (engine::Node* player = builder->activeCharacter.get())
    if (auto* controller = player->getComponent<Tesk::TeskCharacterController>()) controller->activate = true;
  if (engine::Node* panel = levelPanel.get()) panel->setActive(false);
}

// Before StartGame has run, a scene load changes nothing, so the first board is level 1. Later
// loads count up and undo the camera's travel, as the camera is kept too.
void Game2::afterSceneLoad() {
  if (instance.get() != this || !gameStarted) return;
  ++level;
  transform().setPosition(initialCameraPosition);
  showLevel();
  invoke("InitGame", kSetupDelay);
}

void Game2::ReachedGoal() {
  setLabel(world()->find("Text_LevelNumber"), "");
  if (engine::Node* panel = levelPanel.get()) panel->setActive(true);
  // Set before the board is cleared, so that Update doesn't take the missing player for a death.
  doingSetup = true;
  if (Tesk::BoardManager* builder = boardScript.get()) builder->ClearBoard();
  boardScript.reset();
  reload(kNextLevelDelay);
}

// Setting doingSetup on a loss makes the game-over panel appear once, not every frame.
void Game2::Update() {
  if (doingSetup) return;
  Tesk::BoardManager* builder = boardScript.get();
  if (builder && builder->activeCharacter) return;
  doingSetup = true;
  if (engine::Node* panel = gameOverPanel.get()) panel->transform().localPosition = glm::vec3(0);
}

void Game2::RestartGame() {
  if (engine::Node* panel = gameOverPanel.get()) panel->transform().localPosition = {0, kHiddenPanelY, 0};
  // The reload adds one, so 0 here becomes level 1.
  level = 0;
  gold = 0;
  if (Tesk::BoardManager* builder = boardScript.get()) builder->ClearBoard();
  boardScript.reset();
  reload(kRestartDelay);
  play(buttonClip);
}

void Game2::reload(float delay) { invoke("LoadGame2", delay); }

void Game2::LoadGame2() { world()->loadScene("Game2"); }

// Toggles: a time scale of 1 becomes 0, and one within 0.0001 of 0 becomes 1.
void Game2::Pause() {
  float& scale = world()->time().timeScale;
  scale = std::abs(scale) < 1e-4f ? 1.0f : 0.0f;
}

// With 15 gold and a potScore of 20 the label shows 35, while the floating text shows just the 20
// gained.
void Game2::SmashedPot(glm::vec3 position) {
  gold += potScore;
  setLabel(goldText.get(), std::to_string(gold));
  CreateFloatingText(position, std::to_string(potScore));
  play(pickup2);
}

void Game2::PickedUpCoin(glm::vec3 position) {
  gold += coinScore;
  setLabel(goldText.get(), std::to_string(gold));
  CreateFloatingText(position, std::to_string(coinScore));
  play(pickup1);
}

void Game2::CreateFloatingText(glm::vec3 position, const std::string& text) {
  Tesk::createFloatingText(floatingTextTemplate.get(), uiCanvas.get(), position, text);
}

// Stays silent when the clip or the audio source is unset.
void Game2::play(const std::shared_ptr<const engine::AudioClip>& clip) {
  if (clip && myAudio) myAudio->PlayOneShot(clip);
}
