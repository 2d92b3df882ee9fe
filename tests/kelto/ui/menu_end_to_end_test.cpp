// The app's real boot and main scenes, played through the screen as a person would: pointer
// presses and releases on the buttons' positions, in Chinese and in English. The test game
// stands in for the car game, so a level entered is one of its levels.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/reflection_json.h"
#include "engine/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "kelto/audio/audio_manager.h"
#include "kelto/events/game_event.h"
#include "kelto/localization/localized_text.h"
#include "kelto/save/game_save_manager.h"
#include "kelto/ui/confirm_canvas_controller.h"
#include "kelto/ui/game_canvas_controller.h"
#include "game_canvas_fixture.h"
#include "menu_fixture.h"

namespace menu_test {
namespace {

using KeltoKit::Audio::AudioManager;
using KeltoKit::Localization::LocalizedText;
using KeltoKit::Manager::GameEvent;

class MenuEndToEnd : public MenuTest {
 protected:
  // Boots the app with the device in `language` and waits for the main menu.
  void boot(engine::SystemLanguage language) {
    engine::device().language = language;
    ASSERT_TRUE(world->loadSceneNow("Boot"));
    step(3);
    ASSERT_EQ(world->sceneName(), "Main");
    menuRoot = world->find("MainMenu");
    ASSERT_TRUE(menuRoot);
  }

  engine::Node& ui(const std::string& path) const {
    engine::Node* node = world->find(path);
    if (!node) throw std::runtime_error("no active node " + path);
    return *node;
  }
  std::string textOf(const std::string& path) const { return ui(path).getComponent<engine::Text>()->text; }

  // The texts of `table` ("localization/en.json" or "localization/zh-Hans.json") by key.
  std::map<std::string, std::string> table(const std::string& path) {
    std::map<std::string, std::string> texts;
    std::optional<engine::Json> loaded = world->resources().loadJson(path);
    if (!loaded) {
      ADD_FAILURE() << path << " does not load";
      return texts;
    }
    for (const auto& item : (*loaded)["items"]) texts[item["key"].get<std::string>()] = item["value"].get<std::string>();
    return texts;
  }

  // Every text that shows below `root` (active nodes only) is in the language of `texts`: no
  // raw key, and each localized label shows its key's text.
  void expectShownIn(const engine::Node& root, const std::map<std::string, std::string>& texts) {
    std::vector<engine::Text*> shown;
    root.getComponentsInChildren(shown);
    ASSERT_FALSE(shown.empty()) << root.path();
    for (engine::Text* text : shown)
      EXPECT_EQ(text->text.find("LOCALIZATION_KEY_"), std::string::npos) << text->node().path() << ": " << text->text;
    std::vector<LocalizedText*> labels;
    root.getComponentsInChildren(labels);
    for (LocalizedText* label : labels) {
      auto it = texts.find(label->key);
      ASSERT_NE(it, texts.end()) << label->key;
      EXPECT_EQ(label->node().getComponent<engine::Text>()->text, it->second) << label->node().path();
    }
  }

  // The open dialog on the manager's canvas (the only one), as a path for tap().
  std::string dialogPath() const {
    engine::Node& canvas = *manager().UICanvas;
    if (canvas.childCount() != 1) throw std::runtime_error(std::to_string(canvas.childCount()) + " dialogs are open");
    return canvas.child(0)->path();
  }

  // Presses and releases the pointer at a point of the node's rectangle (0..1 across and up).
  void tap(const std::string& path, glm::vec2 at = {0.5f, 0.5f}) {
    engine::Node& node = ui(path);
    const engine::Rect rect = node.getComponent<engine::RectTransform>()->worldRect();
    const glm::vec2 point = engine::rootCanvasOf(node)->canvasToScreen(rect.min() + at * rect.size());
    engine::Input::shared().pressPointer(point);
    step();
    engine::Input::shared().releasePointer();
    step();
  }
};

TEST_F(MenuEndToEnd, ThePlayerWalksFromTheMainPageIntoALevel) {
  struct Case {
    engine::SystemLanguage language;
    std::vector<std::string> texts;  // play, level label, category title, the two categories
  };
  const std::vector<Case> cases = {
      {engine::SystemLanguage::ChineseSimplified, {"开始游戏", "关卡 1-1", "选择赛道", "城市", "沙漠"}},
      {engine::SystemLanguage::English, {"Play", "Level 1-1", "Choose a Track", "City", "Desert"}},
      {engine::SystemLanguage::ChineseTraditional, {"Play", "Level 1-1", "Choose a Track", "City", "Desert"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texts[0]);
    restartWorld();
    boot(c.language);
    EXPECT_EQ(textOf("MainMenu/Main/Panel/Play/Label"), c.texts[0]);
    EXPECT_EQ(textOf("MainMenu/Main/Panel/LevelLabel"), c.texts[1]);

    tap("MainMenu/Main/Panel/Levels");
    settle();
    ASSERT_EQ(shownPages(), "Category");
    EXPECT_EQ(textOf("MainMenu/Category/Panel/Title"), c.texts[2]);
    EXPECT_EQ(textOf("MainMenu/Category/Panel/Buttons/CategoryButton1/Name"), c.texts[3]);
    EXPECT_EQ(textOf("MainMenu/Category/Panel/Buttons/CategoryButton2/Name"), c.texts[4]);

    tap("MainMenu/Category/Panel/Buttons/CategoryButton2");
    settle();
    ASSERT_EQ(shownPages(), "List");
    EXPECT_EQ(ui("MainMenu/List/Panel/Grid").childCount(), 12u);

    tap("MainMenu/List/Panel/Grid/LevelButton2");  // locked: nothing happens
    step(3);
    EXPECT_EQ(world->sceneName(), "Main");

    tap("MainMenu/List/Panel/Grid/LevelButton1");
    step(3);
    EXPECT_EQ(world->sceneName(), "Game");
    EXPECT_EQ(manager().category(), 1);
    EXPECT_EQ(manager().level(), 0);
  }
}

TEST_F(MenuEndToEnd, EveryShownTextIsInTheDeviceLanguage) {
  struct Case {
    engine::SystemLanguage language;
    std::string table;
  };
  const std::vector<Case> cases = {{engine::SystemLanguage::ChineseSimplified, "localization/zh-Hans.json"},
                                   {engine::SystemLanguage::English, "localization/en.json"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    restartWorld();
    boot(c.language);
    const std::map<std::string, std::string> texts = table(c.table);
    GameEvent::CategorySelected(1);  // the list page shows this category
    for (const char* key : {"Main", "Category", "List", "Setting", "Shop"}) {
      SCOPED_TRACE(key);
      pages().SwitchCanvas(key);
      settle();
      ASSERT_EQ(shownPages(), key);
      expectShownIn(*menuRoot, texts);
    }

    menu().StartGame();
    step(3);
    ASSERT_EQ(world->sceneName(), "Game");
    engine::Node* gameCanvas = world->find("GameCanvas");
    ASSERT_TRUE(gameCanvas);
    expectShownIn(*gameCanvas, texts);
    gameCanvas->getComponent<KeltoKit::UI::GameCanvasController>()->PauseLevel();
    settle();
    ASSERT_TRUE(world->find("GameCanvas/Pause/Window/Title"));
    expectShownIn(*gameCanvas, texts);
  }
}

TEST_F(MenuEndToEnd, AVideoMarkedLevelAsksToUnlockAndOnlyAConfirmationEntersIt) {
  boot(engine::SystemLanguage::English);
  setLevelValues(1, {1, 1, 1, 1, 1});  // level 6 of the second category is the next one
  tap("MainMenu/Main/Panel/Levels");
  settle();
  tap("MainMenu/Category/Panel/Buttons/CategoryButton2");
  settle();
  ASSERT_TRUE(world->find("MainMenu/List/Panel/Grid/LevelButton6/Video"));

  tap("MainMenu/List/Panel/Grid/LevelButton6");
  settle();
  ASSERT_NE(ui(dialogPath()).getComponent<KeltoKit::UI::ConfirmCanvasController>(), nullptr);
  EXPECT_EQ(textOf(dialogPath() + "/Content/Window/Title"), "Unlock levels");
  tap(dialogPath() + "/Content/Window/CancelButton");
  settle();
  EXPECT_EQ(manager().UICanvas->childCount(), 0u);
  EXPECT_EQ(world->sceneName(), "Main");
  EXPECT_EQ(shownPages(), "List");
  EXPECT_TRUE(manager().IsLevelLocked(5));

  // The unlock promises a video: the confirm button plays one, and only a watched one unlocks.
  auto* ads = KeltoKit::Manager::KeltoManager::adsManagerNode()->addComponent<game_canvas_test::FakeAds>();
  ads->rewardedReady = true;
  tap("MainMenu/List/Panel/Grid/LevelButton6");
  settle();
  tap(dialogPath() + "/Content/Window/ConfirmButton");
  settle();
  EXPECT_TRUE(manager().IsLevelLocked(5)) << "not before the video";
  ads->finish(true);
  settle();
  EXPECT_EQ(world->sceneName(), "Game");
  EXPECT_EQ(manager().category(), 1);
  EXPECT_EQ(manager().level(), 5);
  EXPECT_FALSE(manager().IsLevelLocked(5));
}

// The boot scene places the toast and the message dialog on a canvas of their own, drawn above
// the manager's dialogs, and they stay through scene loads.
TEST_F(MenuEndToEnd, ToastsAndMessagesShowOnTopInEveryScene) {
  boot(engine::SystemLanguage::English);
  KeltoKit::Manager::KeltoManager::gameSaveManager()->setNoAds(true);
  tap("MainMenu/Main/Panel/Tools/NoAds");
  step(30);
  EXPECT_EQ(textOf("NoticeCanvas/Toast/Content/Box/Text"), "Ads are already removed");
  EXPECT_EQ(manager().UICanvas->childCount(), 0u) << "no offer for a player without ads";
  const std::vector<engine::Canvas*> canvases = engine::canvasesInDrawingOrder(*world);
  ASSERT_FALSE(canvases.empty());
  EXPECT_EQ(canvases.back(), engine::rootCanvasOf(ui("NoticeCanvas/Toast")));
  step(3 * 60);
  EXPECT_EQ(world->find("NoticeCanvas/Toast/Content"), nullptr) << "hidden after its two seconds";

  menu().StartGame();
  step(3);
  ASSERT_EQ(world->sceneName(), "Game");
  GameEvent::ToastPoped("In the game");
  GameEvent::MessagePoped("A title", "Some info");
  step(30);
  EXPECT_EQ(textOf("NoticeCanvas/Toast/Content/Box/Text"), "In the game");
  EXPECT_EQ(textOf("NoticeCanvas/MessageDialog/Content/Window/Title"), "A title");
  EXPECT_EQ(textOf("NoticeCanvas/MessageDialog/Content/Window/Info"), "Some info");
}

TEST_F(MenuEndToEnd, TheSettingsPageSetsAndStoresTheVolumes) {
  boot(engine::SystemLanguage::English);
  tap("MainMenu/Main/Panel/Tools/Settings");
  settle();
  ASSERT_EQ(shownPages(), "Setting");
  EXPECT_EQ(textOf("MainMenu/Setting/Panel/Music/Label"), "Music");

  tap("MainMenu/Setting/Panel/Music/Slider", {0.25f, 0.5f});
  tap("MainMenu/Setting/Panel/Sound/Slider", {0.75f, 0.5f});
  EXPECT_NEAR(store->getFloat("PREF_KEY_MUSIC_VOLUME", 99), -60, 0.5);
  EXPECT_NEAR(store->getFloat("PREF_KEY_SFX_VOLUME", 99), -20, 0.5);
  EXPECT_NEAR(AudioManager::instance()->musicValue, -60, 0.5);

  tap("MainMenu/Setting/Panel/Music/Icon");  // on to off
  EXPECT_EQ(store->getFloat("PREF_KEY_MUSIC_VOLUME", 99), -80);
  tap("MainMenu/Setting/Panel/Music/Icon");  // back on, at the default volume
  EXPECT_EQ(store->getFloat("PREF_KEY_MUSIC_VOLUME", 99), 0);

  tap("MainMenu/Setting/Panel/Back");
  settle();
  EXPECT_EQ(shownPages(), "Main");
}

TEST_F(MenuEndToEnd, TheShopPlaceholderLeadsBack) {
  boot(engine::SystemLanguage::English);
  tap("MainMenu/Main/Panel/Tools/Shop");
  settle();
  ASSERT_EQ(shownPages(), "Shop");
  EXPECT_EQ(textOf("MainMenu/Shop/Panel/Title"), "Shop");
  tap("MainMenu/Shop/Panel/Back");
  settle();
  EXPECT_EQ(shownPages(), "Main");
}

}  // namespace
}  // namespace menu_test
