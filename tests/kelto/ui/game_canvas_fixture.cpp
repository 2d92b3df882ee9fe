/*
 * Builds the world, app manager and test doubles that the in-game screen tests run on, and drives
 * them with game events, pointer clicks and answers to waiting dialogs. The constructor writes the
 * assets, makes the screen templates and starts a world; a test then calls startManager, and
 * openGame after it. The settings hold raw pointers to templates the fixture owns, so the
 * templates must outlive the world. The helpers look objects up afresh on each call and throw when
 * one is missing, which ends the test with a message instead of a null dereference.
 */
#include "game_canvas_fixture.h"

#include <stdexcept>

#include "engine/random.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "kelto/core/game_settings.h"
#include "kelto/events/game_event.h"
#include "kelto/localization/localization_manager.h"
#include "kelto/save/game_save_manager.h"
#include "kelto/ui/tweening_canvas_controller.h"
#include "support/test_game.h"

namespace game_canvas_test {

using KeltoKit::Manager::GameEvent;
using KeltoKit::Manager::GameSettings;
using KeltoKit::Manager::KeltoManager;
using KeltoKit::Manager::SwitcherType;

namespace {

// A power of two, so the frame time is exact in a float and 64 frames add up to exactly 1 s.
constexpr float kFrame = 1.0f / 64;
// This order is the order in which shownPages joins the keys.
const char* const kPageKeys[] = {"InGame", "Pause", "Win", "Lose"};

template <class T>
std::unique_ptr<engine::Node> screenTemplate(const std::string& name) {
  auto node = std::make_unique<engine::Node>(name);
  node->addComponent<T>();
  return node;
}

}  // namespace

// ---- test doubles ----------------------------------------------------------------------------

void FakeAds::finish(bool result) {
  ASSERT_TRUE(pending_) << "no ad is showing";
  // The call-back is taken out of pending_ before it runs, so one that shows another ad can store
  // its own call-back without losing it.
  std::exchange(pending_, nullptr)(result);
}

LevelEvents::LevelEvents() {
  // The handlers capture this and are keyed by it, so the object has to stay in place and the
  // destructor can remove them by the same key.
  GameEvent::ForwardLevel.add(this, [this] { list.push_back("ForwardLevel"); });
  GameEvent::RestartLevel.add(this, [this] { list.push_back("RestartLevel"); });
  GameEvent::LevelPaused.add(this, [this] { list.push_back("LevelPaused"); });
  GameEvent::LevelResumed.add(this, [this] { list.push_back("LevelResumed"); });
}

LevelEvents::~LevelEvents() {
  GameEvent::ForwardLevel.remove(this);
  GameEvent::RestartLevel.remove(this);
  GameEvent::LevelPaused.remove(this);
  GameEvent::LevelResumed.remove(this);
}

// ---- fixture ---------------------------------------------------------------------------------

GameCanvasTest::GameCanvasTest() : AppWorld(kFrame) {
  testing_support::registerTestGame();
  testing_support::writeShippedAppWithTestGame(assets);
  levelTemplate_ = std::make_unique<engine::Node>("Level");
  confirmSpinWheel_ = screenTemplate<WaitingConfirmDialog>("ConfirmSpinWheel");
  confirmRemoveAds_ = screenTemplate<WaitingConfirmDialog>("ConfirmRemoveAds");
  dailyReward_ = screenTemplate<WaitingDailyReward>("DailyReward");
  spinWheel_ = screenTemplate<WaitingSpinWheel>("SpinWheel");
  restartWorld();
}

// The world goes before the templates the manager points to.
GameCanvasTest::~GameCanvasTest() {
  // The world belongs to a base class, and base members are destroyed after those of this class.
  // Without the explicit resets the templates would go first.
  systems.reset();
  world.reset();
}

void GameCanvasTest::restartWorld() {
  clearData();
  startWorld();
  // The old pointer led to a component of the previous world; startManager sets it again when the
  // setup asks for ads.
  ads = nullptr;
}

void GameCanvasTest::startManager(GameSetup setup) {
  auto settings = std::make_shared<GameSettings>();
  for (int c = 0; c < 2; ++c) {
    KeltoKit::Manager::CategoryInfo info;
    info.categoryName = "C" + std::to_string(c);
    // Every level of both categories refers to the same empty node, so levels differ by index
    // only.
    info.levelObjects.assign(static_cast<std::size_t>(setup.levels), engine::Ref<engine::Node>(levelTemplate_.get()));
    info.levelUnlockStep = 0;
    info.unlimitLevel = setup.unlimited;
    settings->gameCategory.push_back(info);
  }
  // The position is the currency index: coin is 0 and key is 1, so win({{5, 1}}) reports five
  // keys.
  settings->currencies = {{"coin", std::make_shared<const engine::Sprite>(engine::Sprite{"sprites/coin.png"})},
                          {"key", std::make_shared<const engine::Sprite>(engine::Sprite{"sprites/key.png"})}};
  settings->switchers = {{SwitcherType::CATEGORY, setup.category}};
  if (setup.dailyReward) settings->dailyRewardSetting.rewardCurrencies = {{0, 50}};
  if (setup.spinWheel) settings->spinWheelSetting.rewardCurrencies = {{{0, 20}, 1}};
  settings->confirmSpinWheelScreenTemplate = confirmSpinWheel_.get();
  settings->confirmRemoveAdsScreenTemplate = confirmRemoveAds_.get();
  settings->dailyRewardScreenTemplate = dailyReward_.get();
  settings->spinWheelScreenTemplate = spinWheel_.get();

  engine::Node* node = world->createNode("KeltoManager");
  node->setActive(false);  // the manager reads its settings when it awakes
  auto* created = node->addComponent<KeltoManager>();
  created->gameSettings = settings;
  created->UICanvas = world->createNode("UICanvas", node);
  auto* localization =
      world->createNode("LocalizationManager", node)->addComponent<KeltoKit::Localization::LocalizationManager>();
  localization->defaultyLanguage = KeltoKit::Localization::LocalizationManager::Language::ENGLISH;
  localization->localizationOthers = "localization/en.json";
  localization->fontOthers = "fonts/latin.ttf";
  // Everything the manager and the localization need must be assigned above this line, because
  // activation is what awakes them.
  node->setActive(true);
  step();  // start step; the main scene loads at the end of the frame
  // A failed ASSERT leaves only this helper, not the test that called it. The same holds in
  // openGame.
  ASSERT_TRUE(KeltoManager::gameSaveManager());
  ASSERT_EQ(world->sceneName(), "Main");
  // The fake joins after the manager's start step, so its calls hold nothing from the start-up.
  // Without setup.ads the pointer stays null.
  if (setup.ads) ads = KeltoManager::adsManagerNode()->addComponent<FakeAds>();
}

void GameCanvasTest::openGame(int category, int level) {
  // The selection comes before the load, so it is already made when the scene's objects start.
  GameEvent::CategorySelected(category);
  GameEvent::LevelSelected(level);
  world->loadScene("Game");
  step(2);  // the load at the end of the first frame, the start steps in the second
  ASSERT_EQ(world->sceneName(), "Game");
}

void GameCanvasTest::win(const std::vector<std::pair<int, int>>& collected) {
  // Amounts first, then the completion, then the event: a LevelComplete listener runs when both
  // are already reported.
  for (auto [count, index] : collected) GameEvent::CurrencyCollected(count, index);
  manager().CompleteLevel(1);
  GameEvent::LevelComplete();
}

void GameCanvasTest::seedInterstitialDraw(bool zero) {
  // Tries seeds 0, 1, 2 and so on with a separate generator, so the shared one is touched only
  // once a seed fits. With zero false, a first draw of 1 or 2 fits. Call this right before the
  // code under test, since any other shared draw would use up the prepared value.
  for (std::uint32_t seed = 0;; ++seed) {
    engine::Random probe(seed);
    if ((probe.range(0, 3) == 0) == zero) {
      engine::Random::shared().seed(seed);
      return;
    }
  }
}

void GameCanvasTest::settle() { step(64); }

KeltoKit::UI::GameCanvasController& GameCanvasTest::game() const {
  auto* found = world->findObjectOfType<KeltoKit::UI::GameCanvasController>();
  if (!found) throw std::runtime_error("the scene has no GameCanvasController");
  return *found;
}

engine::Node& GameCanvasTest::canvas(const std::string& path) const {
  engine::Node* found = game().node().findByPath(path);
  if (!found) throw std::runtime_error("the game canvas has no " + path);
  return *found;
}

std::string GameCanvasTest::shownPages() const {
  std::string shown;
  const auto& pages = game().node().getComponent<KeltoKit::UI::TweeningCanvasController>()->tweeningCanvasDict();
  for (const char* key : kPageKeys) {
    auto it = pages.find(key);
    // A key without a page is skipped. With InGame and Pause active the result is "InGame+Pause";
    // with no active page it is empty.
    if (it != pages.end() && it->second->contentGroup->node().activeSelf())
      shown += (shown.empty() ? "" : "+") + std::string(key);
  }
  return shown;
}

bool GameCanvasTest::click(const std::string& path) {
  engine::Node& target = canvas(path);
  auto* rect = target.getComponent<engine::RectTransform>();
  if (!rect) throw std::runtime_error(path + " has no RectTransform");
  engine::Button* clicked = systems->uiEvents().clickAt(rect->worldRect().center());
  // The click goes by position, so a button lying over the target takes it and the answer is
  // false. The null check matters when nothing was hit and the target has no button: two nulls
  // would compare equal.
  return clicked && clicked == target.getComponent<engine::Button>();
}

std::vector<std::string> GameCanvasTest::screens() const {
  std::vector<std::string> names;
  engine::Node& canvasNode = *manager().UICanvas;
  for (std::size_t i = 0; i < canvasNode.childCount(); ++i) names.push_back(canvasNode.child(i)->name());
  return names;
}

template <class T>
T& GameCanvasTest::openScreen() const {
  T* found = manager().UICanvas->getComponentInChildren<T>();
  if (!found) throw std::runtime_error("no such screen is open");
  return *found;
}

void GameCanvasTest::answerDialog(bool confirmed) {
  openScreen<WaitingConfirmDialog>().answer(confirmed);
  // One frame runs after the answer, so the test sees what it sets off; the two close helpers do
  // the same.
  step();
}

void GameCanvasTest::closeDailyReward() {
  openScreen<WaitingDailyReward>().close();
  step();
}

void GameCanvasTest::closeSpinWheel() {
  openScreen<WaitingSpinWheel>().close();
  step();
}

}  // namespace game_canvas_test
