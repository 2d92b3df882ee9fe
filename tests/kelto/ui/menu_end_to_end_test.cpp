// The app's real boot and main scenes, played through the screen as a person would: pointer
// presses and releases on the buttons' positions, in Chinese and in English.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "kelto/audio/audio_manager.h"
#include "menu_fixture.h"

namespace menu_test {
namespace {

using KeltoKit::Audio::AudioManager;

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
