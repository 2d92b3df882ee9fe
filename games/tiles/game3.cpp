/*
 * Runs a climb from the title to game over. The title holds until the pattern library is ready,
 * then the menu appears over an introductory floor with the player on it. Each later floor is
 * built in the other of two containers and slid in while the old one slides out; halfway through
 * the player is moved across, and when the slide ends the old pieces are cleared. Two physics
 * steps later the player is grounded and gets its controls. These stages share the container
 * index, the list of laid pieces and the board length, so their order matters.
 */
#include "games/tiles/game3.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/device.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/stored_settings.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "games/tiles/argument_event.h"
#include "games/tiles/board_recipe.h"
#include "games/tiles/bullet.h"
#include "games/tiles/floating_text.h"
#include "games/tiles/level_tiles.h"
#include "games/tiles/pattern.h"
#include "games/tiles/pattern_loader.h"
#include "games/tiles/pattern_settings.h"
#include "games/tiles/tesk_ai_controller.h"
#include "games/tiles/tesk_object_pool.h"
#include "games/tiles/utilities/screen_fader.h"

using Tesk::PatternSettings;

namespace {
namespace floors {

constexpr float kFloorYaw = 180;  // every floor piece is turned about the vertical axis

// Depth-first search by exact name, the root included. The first match in child order wins, and
// null means there is none.
engine::Node* findStartSymbol(engine::Node& root) {
  if (root.name() == "Start_Symbol") return &root;
  for (std::size_t i = 0; i < root.childCount(); ++i)
    if (engine::Node* found = findStartSymbol(*root.child(i))) return found;
  return nullptr;
}

Tesk::TeskCharacterController* controllerOf(engine::Node* character) {
  return character ? character->getComponent<Tesk::TeskCharacterController>() : nullptr;
}

void setShown(engine::Node* node, bool shown) {
  if (node) node->setActive(shown);
}

engine::AudioSystem* audio() { return engine::AudioSystem::current(); }

// Reads 0 when there is no audio system, in which case setMasterVolume does nothing.
float masterVolume() { return audio() ? audio()->masterVolume() : 0; }

void setMasterVolume(float volume) {
  if (audio()) audio()->setMasterVolume(volume);
}

// The tween runs to a whole position, so y and z are held at their values at this call: a moveY
// cut short by it stays at the height it had reached. moveY and moveZ treat their other axes the
// same way.
engine::Tween& moveX(engine::Node& node, float x, float seconds) {
  engine::TweenManager::shared().kill(engine::Ref<engine::Object>(&node));  // the newest move wins
  glm::vec3 to = node.transform().localPosition;
  to.x = x;
  return engine::TweenManager::shared().moveLocal(node, to, seconds);
}

engine::Tween& moveY(engine::Node& node, float y, float seconds) {
  engine::TweenManager::shared().kill(engine::Ref<engine::Object>(&node));  // the newest move wins
  glm::vec3 to = node.transform().localPosition;
  to.y = y;
  return engine::TweenManager::shared().moveLocal(node, to, seconds);
}

engine::Tween& moveZ(engine::Node& node, float z, float seconds) {
  engine::TweenManager::shared().kill(engine::Ref<engine::Object>(&node));  // the newest move wins
  glm::vec3 to = node.transform().localPosition;
  to.z = z;
  return engine::TweenManager::shared().moveLocal(node, to, seconds);
}

}  // namespace floors
}  // namespace

// NextLevel schedules MoveCharacter by its string name, so the name registered here and the one
// used there must stay alike.
void Game3::Reflect(engine::Reflection<Game3>& r) {
  using G = Game3;
  r.field("screenFader", &G::screenFader)
      .field("gameTitle", &G::gameTitle)
      .field("mainMenuOverlay", &G::mainMenuOverlay)
      .field("settingsButton", &G::settingsButton)
      .field("textBestFloorMainMenu", &G::textBestFloorMainMenu)
      .field("textFloor", &G::textFloor)
      .field("hearts", &G::hearts)
      .field("individualHearts", &G::individualHearts)
      .field("tapToStartButton", &G::tapToStartButton)
      .field("gameOverMenu", &G::gameOverMenu)
      .field("gameSettingsMenu", &G::gameSettingsMenu)
      .field("textCurrentFloor", &G::textCurrentFloor)
      .field("textBestFloor", &G::textBestFloor)
      .field("patternContainers", &G::patternContainers)
      .field("characterTemplate", &G::characterTemplate)
      .field("initialCharacterRotation", &G::initialCharacterRotation)
      .field("floorText", &G::floorText)
      .field("volumeSlider", &G::volumeSlider)
      .field("goldText", &G::goldText)
      .field("uiCanvas", &G::uiCanvas)
      .field("floatingTextTemplate", &G::floatingTextTemplate)
      .field("coinPickupAudioClip", &G::coinPickupAudioClip)
      .field("potSmashAudioClip", &G::potSmashAudioClip)
      .field("myAudio", &G::myAudio)
      .field("debugText", &G::debugText)
      .field("movementStyle", &G::movementStyle)
      .field("flipVerticalInput", &G::flipVerticalInput)
      .field("flipHorizontalInput", &G::flipHorizontalInput)
      .field("minBoardLength", &G::minBoardLength)
      .field("easyDifficultyIndex", &G::easyDifficultyIndex)
      .field("mediumDifficultyIndex", &G::mediumDifficultyIndex)
      .field("floorIntervalTillBoss", &G::floorIntervalTillBoss)
      .operation("StartGame", &G::StartGame)
      .operation("NextLevel", &G::NextLevel)
      .operation("PlayerLifeLost", &G::PlayerLifeLost)
      .operation("PlayerDead", &G::PlayerDead)
      .operation("ShowSettings", &G::ShowSettings)
      .operation("HideSettings", &G::HideSettings)
      .operation("ResetHighscore", &G::ResetHighscore)
      .operation("SetGameVolume", &G::SetGameVolume)
      .operation("RestartGame", &G::RestartGame)
      .operation("MoveCharacter", &G::MoveCharacter);
}

void Game3::declarePositionHandlers() {
  Tesk::positionHandler<Game3>("SmashedPot", &Game3::SmashedPot);
  Tesk::positionHandler<Game3>("PickedUpCoin", &Game3::PickedUpCoin);
}

void Game3::Start() {
  // Must come before the muting below, or the later fade in would rise to 0. Only a negative value
  // is replaced, so a level that is already set is kept.
  if (initialAudioListenerSound < 0) initialAudioListenerSound = floors::masterVolume();
  floors::setMasterVolume(0);
  if (engine::Node* title = gameTitle.get())
    floors::moveY(*title, 0, kTitleDropDuration).setEase(engine::Ease::OutElastic, 20, 0.625f);
  if (Tesk::PatternLoader* loader = Tesk::PatternLoader::instance.get()) loader->LoadPatterns();
  if (engine::Camera* camera = engine::Camera::main()) initialCameraPosition = camera->node().transform().position();
  const engine::DeviceInfo& screen = engine::device();
  // The casts prevent integer division, which would turn a portrait screen's ratio into 0.
  const float aspect = static_cast<float>(screen.screenWidth) / static_cast<float>(screen.screenHeight);
  // Scales the camera padding by how far the screen departs from the reference shape: a reference
  // of 0.6 on a screen of 0.5 multiplies both limits by 1.2. The fields are changed in place, so
  // running this twice would scale them twice.
  camPadXMax *= widthToHeightRatio / aspect;
  camPadXMin *= widthToHeightRatio / aspect;
  setLabel(floorText.get(), "FLOOR " + std::to_string(floor));
  // Passing 0 only reads: a stored best of 0 or more is returned before anything is written.
  setLabel(textBestFloorMainMenu.get(), "BEST " + std::to_string(GetHighScore(0)));
  setLabel(goldText.get(), "0");
  // The flips are static members of the controller class and outlive this object, so their former
  // values are kept for OnDestroy to put back.
  flipVerticalBefore_ = Tesk::TeskCharacterController::flipVerticalInput;
  flipHorizontalBefore_ = Tesk::TeskCharacterController::flipHorizontalInput;
  flipsTaken_ = true;
  Tesk::TeskCharacterController::flipVerticalInput = flipVerticalInput;
  Tesk::TeskCharacterController::flipHorizontalInput = flipHorizontalInput;
  setLabel(debugText.get(), PatternSettings::patternPath);
  if (engine::Slider* slider = volumeSlider.get())
    slider->addValueListener(this, [this](float volume) { SetGameVolume(volume); });
}

void Game3::OnDestroy() {
  // An object destroyed before Start has saved no flips, and must not write its unset copies over
  // the shared ones.
  if (!flipsTaken_) return;
  Tesk::TeskCharacterController::flipVerticalInput = flipVerticalBefore_;
  Tesk::TeskCharacterController::flipHorizontalInput = flipHorizontalBefore_;
}

// Two gates stand before the menu: the title's minimum time, then a loaded library with a known
// path. Both are polled each frame, and patternsLoaded makes showGameMenu run once.
void Game3::Update() {
  if (minGameTitleDisplayTime >= 0) {
    minGameTitleDisplayTime -= time().deltaTime;
    return;
  }
  if (patternsLoaded) return;
  const Tesk::PatternLoader* loader = Tesk::PatternLoader::instance.get();
  if (!loader || !loader->patternsLoaded || PatternSettings::patternPath.empty()) return;
  patternsLoaded = true;
  showGameMenu();
}

// Lays the floor before setting up the camera, the order NextLevel keeps too, and ends by bringing
// back the sound that Start muted.
void Game3::showGameMenu() {
  layIntroductoryFloor();
  SetupCamera();
  if (engine::Node* title = gameTitle.get())
    floors::moveY(*title, 250, kTitleRaiseDuration).setEase(engine::Ease::InBack, 2).setDelay(kTitleRaiseDelay);
  overlayTo(0, kOverlayFadeDuration, true);
  fadeSoundIn(kSoundFadeIn);
}

// Gives null past the end of the list as well as for an unset entry, so callers have one thing to
// test.
engine::Node* Game3::container(int index) const {
  return index < static_cast<int>(patternContainers.size()) ? patternContainers[static_cast<std::size_t>(index)].get() : nullptr;
}

void Game3::layIntroductoryFloor() {
  Tesk::PatternLoader* loader = Tesk::PatternLoader::instance.get();
  engine::Node* intro = loader ? loader->GetIntroductoryPattern() : nullptr;
  if (!intro || !container(currentPatternContainer)) {
    engine::log::error(describe() + (intro ? ": no pattern container" : ": the library has no introductory piece") +
                       "; the menu shows no floor");
    return;
  }
  engine::Node* piece = layPiece(*intro);
  if (!activeCharacter) createPlayer(*piece);
}

// Puts a copy of a library piece at the far edge of the current floor. newPatternStartZ carries
// that edge, in grid rows, from one call to the next, so the order of calls is the order along the
// board.
engine::Node* Game3::layPiece(engine::Node& original) {
  const auto* pattern = original.getComponent<Tesk::Pattern>();
  Tesk::PatternStrip laying{newPatternStartZ, +1};
  // A piece without a Pattern counts as one row deep.
  const float row = laying.place(pattern ? pattern->gridZ : 1);
  newPatternStartZ = laying.edge;
  engine::Node* piece = world()->instantiate(original, container(currentPatternContainer));
  piece->setName(original.name());
  piece->transform().localPosition = {0, 0, row * PatternSettings::tiledSize};
  piece->transform().setLocalEulerAngles({0, floors::kFloorYaw, 0});
  std::vector<Tesk::LevelTiles*> tiles;
  piece->getComponentsInChildren(tiles, true);
  for (Tesk::LevelTiles* tile : tiles) tile->Initialize();
  spawnedPatterns.push_back(piece);
  // The two lists run in parallel, and ClearPrevPattern erases the same index from both, so a
  // piece without a Pattern still needs its 0 here.
  spawnedPatternEntrances.push_back(pattern ? pattern->topEntrances : 0);
  return piece;
}

// The piece must already be in place, since the player's world position comes from its start
// marker. On failure activeCharacter stays unset, which the methods that use it check for.
void Game3::createPlayer(engine::Node& startPiece) {
  engine::Node* marker = floors::findStartSymbol(startPiece);
  if (!characterTemplate || !marker) {
    engine::log::error(describe() + (characterTemplate ? ": the introductory piece has no Start_Symbol" : ": no characterTemplate") +
                       "; the floor has no player");
    return;
  }
  engine::Node* player = world()->instantiate(*characterTemplate, container(currentPatternContainer));
  player->transform().setLocalEulerAngles(initialCharacterRotation);
  player->transform().setPosition(marker->transform().position() + glm::vec3(0, PatternSettings::playerYOffset, 0));
  if (Tesk::TeskCharacterController* controller = floors::controllerOf(player)) {
    controller->movementStyle = movementStyle;
    controller->lives = playerLives;
    controller->activate = false;  // StartGame switches it on
  }
  activeCharacter = player;
  // Progress along the board is measured from here; ClearPrevPattern takes the value anew for each
  // later floor.
  initialCharacterZPosition = player->transform().position().z;
}

void Game3::StartGame() {
  if (engine::Node* title = gameTitle.get())
    floors::moveY(*title, 500, kTitleLeaveDuration).setEase(engine::Ease::InElastic, 20, 0.625f);
  if (Tesk::TeskCharacterController* controller = floors::controllerOf(activeCharacter.get())) controller->activate = true;
  floors::setShown(tapToStartButton.get(), false);
  floors::setShown(settingsButton.get(), false);
  floors::setShown(textBestFloorMainMenu.get(), false);
  floors::setShown(textFloor.get(), true);
  floors::setShown(hearts.get(), true);
}

void Game3::NextLevel() {
  engine::Node* old = container(currentPatternContainer);
  // Alternates between 0 and 1, and comes before CreateFloor because that builds into the current
  // container.
  currentPatternContainer = (currentPatternContainer + 1) % 2;
  engine::Node* next = container(currentPatternContainer);
  if (!old || !next) {
    engine::log::error(describe() + ": two pattern containers are needed for a floor change; the climb stops here");
    return;
  }
  // Runs before the floor number goes up, so the board is chosen with the number of the floor
  // being left: leaving floor 1 passes 1 to chooseBoard.
  CreateFloor();
  // Keeps LateUpdate from steering the camera while the floors slide.
  interFloorTransition = true;
  SetupCamera();
  ++floor;
  std::vector<engine::AudioSource*> sounds;
  old->getComponentsInChildren(sounds, true);
  for (engine::AudioSource* sound : sounds) sound->Stop();
  // CreateFloor placed the new floor at plus this distance. It travels to 0 while the old one goes
  // from 0 to minus the distance, and the equal duration and easing keep the two moving as one.
  const float slide = patternTransitionAmount * PatternSettings::tiledSize;
  floors::moveZ(*old, -slide, interFloorTransitionDuration).setEase(engine::Ease::InOutBack, 1);
  engine::Ref<engine::Node> leaving = old;
  floors::moveZ(*next, 0, interFloorTransitionDuration).setEase(engine::Ease::InOutBack, 1).onComplete([this, leaving] {
    ClearPrevPattern(leaving.get());
  });
  // With a slide of 1 second the player changes floors after 0.5, while both are still moving.
  invoke("MoveCharacter", interFloorTransitionDuration / 2);
}

// Expects the current container to exist, which NextLevel has checked. Its starting offset must
// equal the slide distance used there.
void Game3::CreateFloor() {
  engine::Node* target = container(currentPatternContainer);
  Tesk::PatternLoader* loader = Tesk::PatternLoader::instance.get();
  target->transform().localPosition = {0, 0, patternTransitionAmount * PatternSettings::tiledSize};
  // Each floor starts its strip at row 0. If the library is unusable the length stays 0, and
  // LateUpdate tests for that before dividing by it.
  newPatternStartZ = 0;
  if (!loader || !loader->usable()) {
    engine::log::error(describe() + ": no usable pattern library; the new floor is empty");
    return;
  }
  const Tesk::BoardRecipe recipe{minBoardLength, easyDifficultyIndex, mediumDifficultyIndex, floorIntervalTillBoss};
  for (engine::Node* piece : Tesk::chooseBoard(*loader, floor, recipe))
    if (piece) layPiece(*piece);  // an empty entry is a kind the library lacks (the loader warned)
}

// Runs in the middle of the slide, so the marker's position is that of the moment. The player is
// put there first and parented afterwards, and the floor carries it the rest of the way.
void Game3::MoveCharacter() {
  engine::Node* player = activeCharacter.get();
  engine::Node* floorRoot = container(currentPatternContainer);
  if (!player || !floorRoot) return;
  // The start marker of the new floor; the world origin when the floor has none.
  const engine::Node* start = floors::findStartSymbol(*floorRoot);
  const glm::vec3 base = start ? start->transform().position() : glm::vec3(0);
  player->transform().setPosition(base + glm::vec3(0, PatternSettings::playerYOffset, 0));
  player->setParent(floorRoot, true);  // rides with the sliding floor until it lands
  // LateUpdate is idle during the slide, so the camera is returned to the start of its range here.
  if (engine::Camera* camera = engine::Camera::main()) camera->node().transform().setPosition(minCameraPosition);
  setLabel(floorText.get(), "FLOOR " + std::to_string(floor));
}

// Removes the pieces under the given container and drops entries whose piece is already gone. It
// then resets the progress and starts the countdown to land; without a player there is no landing.
void Game3::ClearPrevPattern(engine::Node* old) {
  Tesk::TeskObjectPool* pool = Tesk::TeskObjectPool::instance.get();
  // Goes backwards so that erasing an entry does not shift the ones still to be visited.
  for (std::size_t i = spawnedPatterns.size(); i-- > 0;) {
    engine::Node* piece = spawnedPatterns[i].get();
    if (piece && piece->parent() != old) continue;
    if (piece) {
      std::vector<Tesk::TeskAIController*> enemies;
      piece->getComponentsInChildren(enemies, true);
      for (Tesk::TeskAIController* enemy : enemies) world()->destroy(&enemy->node());
      // Searches the whole world, not just this piece, and hands bullets back to the pool instead
      // of destroying them. Those already due for destruction are passed over.
      for (Tesk::Bullet* bullet : world()->findObjectsOfType<Tesk::Bullet>())
        if (pool && !bullet->destroyRequested()) pool->ReleaseObject(&bullet->node());
      std::vector<Tesk::GroundCollider*> markers;
      piece->getComponentsInChildren(markers, true);
      for (Tesk::GroundCollider* marker : markers) marker->occupied = false;
      std::vector<Tesk::LevelTiles*> tiles;
      piece->getComponentsInChildren(tiles, true);
      // Must precede the destruction of the piece, while its tiles can still be reached.
      for (Tesk::LevelTiles* tile : tiles) tile->releaseVisual();
      world()->destroy(piece);
    }
    spawnedPatterns.erase(spawnedPatterns.begin() + static_cast<std::ptrdiff_t>(i));
    spawnedPatternEntrances.erase(spawnedPatternEntrances.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Without the reset the camera would begin the new floor at the old floor's progress and drift
  // back from there.
  currBoardProgressRate = 0;
  prevBoardProgressRate = 0;
  interFloorTransition = false;
  engine::Node* player = activeCharacter.get();
  if (!player) return;
  // Taken now that the slide is over; in MoveCharacter the position still included the floor's
  // remaining offset.
  initialCharacterZPosition = player->transform().position().z;
  landingSteps_ = 2;
}

// ClearPrevPattern sets the count to 2: the first physics step lowers it to 1 and returns, the
// second reaches 0 and lands. At 0 the method stays idle until the next floor change.
void Game3::FixedUpdate() {
  if (landingSteps_ == 0 || --landingSteps_ > 0) return;
  land();
}

// Takes the start cell under the player and hands the player back its controls.
void Game3::land() {
  Tesk::TeskCharacterController* controller = floors::controllerOf(activeCharacter.get());
  if (!controller) return;
  // The flag is set first so that CheckGround runs with it, and control comes last, after the
  // ground has been checked.
  controller->setFirstParent = true;
  controller->CheckGround();
  controller->activate = true;
}

// Moves the camera between its two end positions by the share of the board the player has covered.
// It stands still during a slide, when the floor fits the view, and when the board has no length.
void Game3::LateUpdate() {
  engine::Node* player = activeCharacter.get();
  engine::Camera* camera = engine::Camera::main();
  if (!player || !camera || !floorOverflowsCameraBounds || interFloorTransition || newPatternStartZ == 0) return;
  // A player 10 units past the start on a board of 20 rows of size 2 is at 10 / 40 = 0.25. Being
  // behind the start counts as 0.
  const float progress = std::max(0.0f, player->transform().position().z - initialCharacterZPosition) /
                         (newPatternStartZ * PatternSettings::tiledSize);
  // Each frame closes part of the gap: from 0 towards 0.25 with a weight of 0.1 gives 0.025, so
  // the camera trails the player and then settles.
  const float rate = glm::mix(prevBoardProgressRate, progress, time().deltaTime * kFollowRate);
  currBoardProgressRate = rate;
  prevBoardProgressRate = rate;
  camera->node().transform().setPosition(glm::mix(minCameraPosition, maxCameraPosition, std::clamp(rate, 0.0f, 1.0f)));
}

// Hides the heart whose index equals the lives left, for 2 and 1. Other counts change nothing; the
// heart at index 0 goes in PlayerDead, which hides them all.
void Game3::PlayerLifeLost(int currentLives) {
  const int heart = currentLives == 2 ? 2 : currentLives == 1 ? 1 : -1;
  if (heart < 0 || heart >= static_cast<int>(individualHearts.size())) return;
  floors::setShown(individualHearts[static_cast<std::size_t>(heart)].get(), false);
}

void Game3::PlayerDead() {
  for (const auto& heart : individualHearts) floors::setShown(heart.get(), false);
  setLabel(textCurrentFloor.get(), std::to_string(floor));
  // Also stores this floor as the new best when it is higher, so this is where a run is recorded.
  setLabel(textBestFloor.get(), std::to_string(GetHighScore(floor)));
  if (engine::Node* panel = gameOverMenu.get()) floors::moveX(*panel, 0, kPanelDuration).setEase(engine::Ease::OutBack, 2);
  overlayTo(0.5f, kPanelDuration, false);
}

// Returns the larger of the stored best and the given score, writing only when the score is
// higher: with 7 stored, a 7 leaves the store alone, while a 9 is saved and returned.
int Game3::GetHighScore(int currentScore) {
  engine::StoredSettings& stored = engine::StoredSettings::shared();
  const int best = stored.getInt(kHighscoreKey, 0);
  if (best >= currentScore) return best;
  stored.setInt(kHighscoreKey, currentScore);
  stored.save();  // atomic: a crash mid-write keeps the old file whole
  return currentScore;
}

// The start button is hidden along with the title, so the game cannot be started by it while the
// panel is open; HideSettings brings both back.
void Game3::ShowSettings() {
  if (engine::Node* panel = gameSettingsMenu.get()) floors::moveX(*panel, 0, kPanelDuration).setEase(engine::Ease::OutBack, 2);
  overlayTo(0.5f, kPanelDuration, false);
  floors::setShown(gameTitle.get(), false);
  floors::setShown(tapToStartButton.get(), false);
}

void Game3::HideSettings() {
  if (engine::Node* panel = gameSettingsMenu.get())
    floors::moveX(*panel, kHiddenSettingsX, kPanelDuration).setEase(engine::Ease::OutBack, 2);
  overlayTo(0, kPanelDuration, true);
  floors::setShown(gameTitle.get(), true);
  floors::setShown(tapToStartButton.get(), true);
}

// Writes the store directly, because GetHighScore can raise the best but not lower it.
void Game3::ResetHighscore() {
  engine::StoredSettings& stored = engine::StoredSettings::shared();
  stored.setInt(kHighscoreKey, 0);
  stored.save();
  setLabel(textBestFloorMainMenu.get(), "BEST 0");
}

void Game3::SetGameVolume(float currentVolume) { floors::setMasterVolume(currentVolume); }

void Game3::RestartGame() {
  if (Tesk::ScreenFader* fader = screenFader.get()) {
    fader->EndScene("Game3");
  } else {
    engine::log::error(describe() + ": no screenFader; \"Game3\" reloads at once");
    world()->loadScene("Game3");
  }
  fadeSoundOut(kSoundFadeOut);
}

// A full-screen dim under the panels: shown from transparent black when it rises, hidden once
// it has faded out when `deactivateAtEnd`.
void Game3::overlayTo(float alpha, float seconds, bool deactivateAtEnd) {
  engine::Image* overlay = mainMenuOverlay.get();
  if (!overlay) return;
  // A rising dim begins fully transparent, while a falling one begins at whatever alpha is on
  // screen.
  if (!deactivateAtEnd) {
    overlay->color = {0, 0, 0, 0};
    overlay->node().setActive(true);
  }
  // The lambdas may run after the overlay is gone, so they hold a reference they can test instead
  // of a bare pointer.
  engine::Ref<engine::Image> target = overlay;
  // An unfinished fade would drive the same alpha as the new one. Setting the overlay as the
  // tween's target below is what ties a fade to it for this call.
  engine::TweenManager::shared().kill(engine::Ref<engine::Object>(overlay));
  engine::Tween& tween = engine::TweenManager::shared()
                             .to([target] { return target ? target->color.a : 0.0f; },
                                 [target](float a) {
                                   if (target) target->color.a = a;
                                 },
                                 alpha, seconds)
                             .setEase(engine::Ease::InOutExpo)
                             .setTarget(engine::Ref<engine::Object>(overlay));
  if (deactivateAtEnd) tween.onComplete([target] {
    if (target) target->node().setActive(false);
  });
}

// A fade still running is stopped first, since two at once would overwrite each other's volume.
void Game3::fadeSoundIn(float seconds) {
  if (soundFade_) stopCoroutine(soundFade_);
  soundFade_ = startCoroutine(soundFade(seconds, true));
}

void Game3::fadeSoundOut(float seconds) {
  if (soundFade_) stopCoroutine(soundFade_);
  // Takes the present volume as the starting point, so a fade in that is interrupted at 0.3 goes
  // down from 0.3 without a jump.
  initialAudioListenerSound = floors::masterVolume();
  soundFade_ = startCoroutine(soundFade(seconds, false));
}

engine::Task Game3::soundFade(float seconds, bool in) {
  const float from = in ? 0 : initialAudioListenerSound;
  const float to = in ? initialAudioListenerSound : 0;
  // Here t is the share of the fade that has passed: over 2 seconds with frames of 0.5 it takes 0,
  // 0.25, 0.5 and 0.75. The loop ends before using 1, so the exact end level is set after it.
  for (float t = 0; t < 1; t += time().deltaTime / seconds) {
    floors::setMasterVolume(glm::mix(from, to, t));
    co_await engine::NextFrame{};
  }
  floors::setMasterVolume(to);
  // Only a fade in moves the slider, to show the level reached; on the way out it would be set to
  // 0.
  if (engine::Slider* slider = volumeSlider.get(); slider && in) slider->setValue(to);
  // Zero means that no fade is running, which fadeSoundIn and fadeSoundOut test before stopping
  // one.
  soundFade_ = 0;
}

// Adds to the same gold total as PickedUpCoin, which takes the same steps with its own score and
// sound.
void Game3::SmashedPot(glm::vec3 position) {
  gold += potScore;
  setLabel(goldText.get(), std::to_string(gold));
  CreateFloatingText(position, "+" + std::to_string(potScore));
  play(potSmashAudioClip);
}

void Game3::PickedUpCoin(glm::vec3 position) {
  gold += coinScore;
  setLabel(goldText.get(), std::to_string(gold));
  CreateFloatingText(position, "+" + std::to_string(coinScore));
  play(coinPickupAudioClip);
}

void Game3::CreateFloatingText(glm::vec3 position, const std::string& text) {
  Tesk::createFloatingText(floatingTextTemplate.get(), uiCanvas.get(), position, text);
}

// Labels are optional: a missing node, or one without a Text, is passed over, so callers need not
// check.
void Game3::setLabel(engine::Node* label, const std::string& text) {
  if (auto* shown = label ? label->getComponent<engine::Text>() : nullptr) shown->text = text;
}

// Stays silent when the clip or the audio source is unset.
void Game3::play(const std::shared_ptr<const engine::AudioClip>& clip) {
  if (clip && myAudio) myAudio->PlayOneShot(clip);
}
