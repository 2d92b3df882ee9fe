/*
 * Builds the world a menu test runs in and reads the menu's state back for its checks. The
 * constructor registers the test game, writes the app's assets and starts a first world. A test
 * then either boots the app's scenes itself or calls startManager and openMenu. Both ways must end
 * with menuRoot set, because page, menu, pages and shownPages go through it without a null check.
 */
#include "menu_fixture.h"

#include <stdexcept>

#include "engine/resources.h"
#include "kelto/core/game_settings.h"
#include "kelto/localization/localization_manager.h"
#include "kelto/save/game_save_manager.h"
#include "support/test_game.h"

namespace menu_test {

using KeltoKit::Manager::CategoryInfo;
using KeltoKit::Manager::GameSettings;
using KeltoKit::Manager::KeltoManager;
using KeltoKit::Manager::SwitcherType;

namespace {

// At this frame time the 90 steps of settle() are 1.5 seconds.
constexpr float kFrame = 1.0f / 60.0f;
// shownPages() joins keys in this order, so Main and List active together read "Main+List".
const char* const kPageKeys[] = {"Main", "Category", "List", "Setting", "Shop"};

}  // namespace

MenuTest::MenuTest() : AppWorld(kFrame) {
  testing_support::registerTestGame();
  testing_support::writeShippedAppWithTestGame(assets);
  // Made once and kept across restartWorld(), since it belongs to the fixture and not to a world.
  confirmTemplate_ = std::make_unique<engine::Node>("Confirm");
  confirmTemplate_->addComponent<WaitingConfirmDialog>();
  restartWorld();
}

// The world goes before the confirmation template the manager points to.
MenuTest::~MenuTest() {
  // Explicit because members of this class are destroyed before those of the AppWorld base, so the
  // template would otherwise go first.
  systems.reset();
  world.reset();
}

// The data is cleared before the new world starts, so nothing saved by an earlier case can be
// loaded. The dialog counter is static and would otherwise carry over, and menuRoot would point
// into the old world.
void MenuTest::restartWorld() {
  clearData();
  WaitingConfirmDialog::opened = 0;
  startWorld();
  menuRoot = nullptr;
}

void MenuTest::startManager(const std::vector<CategorySpec>& categories, Switches switches, bool localized) {
  auto settings = std::make_shared<GameSettings>();
  settings->mainSceneName.clear();  // stay in the test's world
  for (const CategorySpec& spec : categories) {
    CategoryInfo info;
    info.categoryName = spec.name;
    // Only the number of levels matters here: the entries stay default-constructed.
    info.levelObjects.resize(static_cast<std::size_t>(spec.levels));
    info.levelUnlockStep = spec.unlockStep;
    settings->gameCategory.push_back(info);
  }
  settings->switchers = {{SwitcherType::CATEGORY, switches.category}, {SwitcherType::LIST, switches.list}};
  settings->confirmRemoveAdsScreenTemplate = confirmTemplate_.get();

  engine::Node* node = world->createNode("KeltoManager");
  // The localization manager below is also created under this inactive node, so its fields are set
  // before it awakes too.
  node->setActive(false);  // the manager reads its settings when it awakes
  auto* created = node->addComponent<KeltoManager>();
  created->gameSettings = settings;
  created->UICanvas = world->createNode("UICanvas", node);
  if (localized) {
    auto* localization = world->createNode("LocalizationManager", node)->addComponent<KeltoKit::Localization::LocalizationManager>();
    localization->defaultyLanguage = KeltoKit::Localization::LocalizationManager::Language::ENGLISH;
    localization->localizationChineseSimplified = "localization/zh-Hans.json";
    localization->localizationOthers = "localization/en.json";
  }
  node->setActive(true);
  step();
  ASSERT_TRUE(KeltoManager::gameSaveManager());
}

// Needs a running manager. Values go to levels 0, 1, 2 and so on: five values fill levels 0 to 4
// and leave later ones untouched. The -1 is just the default passed with the lookup, overwritten
// at once.
void MenuTest::setLevelValues(int category, const std::vector<float>& values) {
  for (std::size_t level = 0; level < values.size(); ++level)
    KeltoManager::gameSaveManager()
        ->GetUserPref(manager().GetLevelName(category, static_cast<int>(level)), -1)
        .value = values[level];
}

void MenuTest::setUnlockProgress(int category, float progress) {
  KeltoManager::gameSaveManager()->GetUserPref("category-" + std::to_string(category), 0).value = progress;
}

void MenuTest::openMenu() {
  engine::Node* menuTemplate = world->resources().loadTemplate("templates/ui/menu/MainMenu.json");
  ASSERT_TRUE(menuTemplate);
  menuRoot = world->instantiate(*menuTemplate);
  step();
}

void MenuTest::settle() { step(90); }

// Tests each page's own active flag, so two pages active in the middle of a switch both appear;
// call settle() first to get one key.
std::string MenuTest::shownPages() const {
  std::string shown;
  for (const char* key : kPageKeys)
    if (page(key).activeSelf()) shown += (shown.empty() ? "" : "+") + std::string(key);
  return shown;
}

// Throws with the key, so a missing page fails the test by name and not through a null pointer.
engine::Node& MenuTest::page(const std::string& key) const {
  engine::Node* found = menuRoot->findChild(key);
  if (!found) throw std::runtime_error("the menu has no page " + key);
  return *found;
}

KeltoKit::UI::MainCanvasController& MenuTest::menu() const {
  return *menuRoot->getComponent<KeltoKit::UI::MainCanvasController>();
}

KeltoKit::UI::TweeningCanvasController& MenuTest::pages() const {
  return *menuRoot->getComponent<KeltoKit::UI::TweeningCanvasController>();
}

}  // namespace menu_test
