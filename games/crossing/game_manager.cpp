/*
 * Runs one level from countdown to result. Start builds the level from a template and starts
 * Countdown, which sets Ready and so lets the cars drive. A call to GameWin or GameOver then ends
 * the race: the first to get through sets GameEnd in endRace, and later calls return at once.
 * Timed coroutines play out the ending and raise LevelComplete or LevelFail, which AutoplayFlow
 * listens for.
 */
#include "games/crossing/game_manager.h"

#include <string>

#include "engine/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/world.h"
#include "games/crossing/player_loadout.h"
#include "kelto/audio/audio_player.h"
#include "kelto/core/kelto_manager.h"
#include "kelto/events/game_event.h"

using KeltoKit::Audio::AudioPlayer;
using KeltoKit::Manager::GameEvent;
using KeltoKit::Manager::KeltoManager;

namespace {

constexpr float kCountdownSeconds = 2;
constexpr float kWinDelaySeconds = 1;
constexpr float kCrashViewDelaySeconds = 0.75f;
constexpr float kFailDelaySeconds = 2;
constexpr int kWinCoins = 10;

// Stays silent when either the clip or the AudioPlayer is absent, so callers need no checks of
// their own.
void playClip(const std::shared_ptr<const engine::AudioClip>& clip) {
  if (clip && AudioPlayer::IsInstanceExists()) AudioPlayer::instance()->PlaySFX(clip, 1.0f, false);
}

}  // namespace

// GameOver has two overloads, so the cast picks the one without arguments as the operation.
void GameManager::Reflect(engine::Reflection<GameManager>& r) {
  r.field("gameOverSkybox", &GameManager::gameOverSkybox)
      .field("gameCameraAnimation", &GameManager::gameCameraAnimation)
      .field("gameOverCamera", &GameManager::gameOverCamera)
      .field("transitionRotate", &GameManager::transitionRotate)
      .field("gameOverCarRoot", &GameManager::gameOverCarRoot)
      .field("GameOverUI", &GameManager::GameOverUI)
      .field("GameWinUI", &GameManager::GameWinUI)
      .field("Ready", &GameManager::Ready)
      .field("GameEnd", &GameManager::GameEnd)
      .field("CurrentLevelText", &GameManager::CurrentLevelText)
      .field("NextLevelText", &GameManager::NextLevelText)
      .field("Go", &GameManager::Go)
      .field("pauseButtonPath", &GameManager::pauseButtonPath)
      .field("first", &GameManager::first)
      .field("gameWinClip", &GameManager::gameWinClip)
      .field("carCrashClip1", &GameManager::carCrashClip1)
      .field("carHitEffect", &GameManager::carHitEffect)
      .field("Levels", &GameManager::Levels)
      .field("CategoryLevels", &GameManager::CategoryLevels)
      .field("coinBonusCategory", &GameManager::coinBonusCategory)
      .operation("GameWin", &GameManager::GameWin)
      .operation("GameOver", static_cast<void (GameManager::*)()>(&GameManager::GameOver))
      .operation("Restart", &GameManager::Restart)
      .operation("Home", &GameManager::Home);
}

void GameManager::Awake() {
  // The first manager to wake becomes the instance, and a later one removes its own node.
  if (!instance) {
    instance = this;
  } else if (instance.get() != this) {
    world()->destroy(&node());
  }
}

void GameManager::Start() {
  if (!KeltoManager::IsInstanceExists()) return;
  const int level = KeltoManager::instance()->level();
  showLevelNumbers(level);
  first = true;
  // Cleared before the level is built, because the cars drive as soon as they see Ready set.
  Ready = false;
  // On failure the main scene has already been requested, so no countdown may start.
  if (!buildLevel(level)) return;
  if (GameOverUI) GameOverUI->setActive(false);
  if (GameWinUI) GameWinUI->setActive(false);
  GameEnd = false;
  startCoroutine(Countdown());
}

const std::vector<engine::Ref<engine::Node>>& GameManager::levelTemplates() const {
  const int category = KeltoManager::instance()->category();
  // A category outside the list, or one without levels, falls back to the common Levels. The
  // result is a reference into this manager's own lists and must not be kept past a change to
  // them.
  if (category >= 0 && category < static_cast<int>(CategoryLevels.size())) {
    const auto& list = CategoryLevels[static_cast<std::size_t>(category)].Levels;
    if (!list.empty()) return list;
  }
  return Levels;
}

// A level without a template is a designer error: the player goes back to the main scene.
bool GameManager::buildLevel(int level) {
  const auto& templates = levelTemplates();
  // Entry 0 is left out: level 0 takes entry 1, so a list of 5 entries serves levels 0 to 3. A
  // negative level would wrap around in the conversion, hence the separate test for it below.
  const std::size_t entry = static_cast<std::size_t>(level) + 1;
  if (level < 0 || entry >= templates.size() || !templates[entry]) {
    engine::log::error(describe() + ": no level template for level " + std::to_string(level) + " (it uses entry " +
                       std::to_string(entry) + " of " + std::to_string(templates.size()) +
                       "); back to the main scene");
    ++levelsNotBuilt;
    world()->loadScene(KeltoManager::instance()->mainScene());
    return false;
  }
  world()->instantiate(*templates[entry]);
  return true;
}

void GameManager::showLevelNumbers(int level) {
  // Indices count from zero, so level index 0 shows 1 as the current level and 2 as the next.
  if (CurrentLevelText) CurrentLevelText->text = std::to_string(level + 1);
  if (NextLevelText) NextLevelText->text = std::to_string(level + 2);
}

engine::Task GameManager::Countdown() {
  co_await engine::WaitForSeconds{kCountdownSeconds};
  Ready = true;
  if (Go) Go->setActive(true);
}

void GameManager::GameWin() {
  if (GameEnd) return;
  // A computer car that reached the finish earlier has cleared first. GameOver must be called
  // before endRace here, because it returns when GameEnd is already set.
  if (!first) {
    GameOver();
    return;
  }
  endRace();
  // The coins are announced at once, while the level is completed only after the delay in
  // WinSequence.
  GameEvent::CurrencyCollected(coinsWithShopBonus(kWinCoins, coinBonusCategory), 0);
  startCoroutine(WinSequence());
}

engine::Task GameManager::WinSequence() {
  co_await engine::WaitForSeconds{kWinDelaySeconds};
  playClip(gameWinClip);
  // The level is completed before the event goes out, so listeners that move on to the next level
  // find that already done.
  if (KeltoManager::IsInstanceExists()) KeltoManager::instance()->CompleteLevel(1);
  GameEvent::LevelComplete();
}

void GameManager::GameOver() {
  if (GameEnd) return;
  endRace();
  startCoroutine(LossSequence());
}

// Shares the guard and the ending with the overload without a point, and adds an effect at the
// point and the camera animation.
void GameManager::GameOver(const glm::vec3& point) {
  if (GameEnd) return;
  endRace();
  if (carHitEffect) {
    engine::Transform& effect = world()->instantiate(*carHitEffect)->transform();
    effect.setPosition(point);
    effect.setRotation(glm::quat(1, 0, 0, 0));
  }
  if (gameCameraAnimation) gameCameraAnimation->Play();
  startCoroutine(LossSequence());
}

void GameManager::endRace() {
  // CarControl::mayDrive and the guards in GameWin and GameOver read this flag, so it stops the
  // player's driving and blocks a second result.
  GameEnd = true;
  if (pauseButtonPath.empty()) return;
  if (engine::Node* pause = world()->find(pauseButtonPath)) pause->setActive(false);
}

// The clip sounds at once, the game-over view follows after 0.75 s and LevelFail after another 2
// s, 2.75 s in all.
engine::Task GameManager::LossSequence() {
  playClip(carCrashClip1);
  co_await engine::WaitForSeconds{kCrashViewDelaySeconds};
  showGameOverView();
  co_await engine::WaitForSeconds{kFailDelaySeconds};
  GameEvent::LevelFail("");
}

void GameManager::showGameOverView() {
  if (gameOverSkybox) engine::RenderSettings::current().skybox = gameOverSkybox;
  if (gameOverCamera) gameOverCamera->setEnabled(true);
  if (transitionRotate) transitionRotate->PlayIn();
  if (!gameOverCarRoot) return;
  // Forces do not move a kinematic body, so clearing the flag hands the displayed car over to
  // physics.
  if (auto* body = gameOverCarRoot->getComponent<engine::Rigidbody>()) body->isKinematic = false;
}

// Loading the current scene again leads to a new Start, which builds the level that KeltoManager
// then reports.
void GameManager::Restart() { world()->loadScene(world()->sceneBuildIndex()); }

void GameManager::Home() { world()->loadScene("Menu"); }
