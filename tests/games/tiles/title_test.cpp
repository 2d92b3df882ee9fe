// The tile game's title on the shipped scene "TilesTitle": its buttons open the modes the build
// lists and hide the others, and the way back from a mode (the button put on its menu panel, or
// the escape key) ends the mode and shows the title again.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/ui/button.h"
#include "games/tiles/game2.h"
#include "games/tiles/pattern_settings.h"
#include "games/tiles/title/back_to_title.h"
#include "games/tiles/title/register_title.h"
#include "games/tiles/title/scene_button.h"
#include "tiles_fixture.h"

namespace tiles_test {
namespace {

constexpr const char* kTitle = "TilesTitle";

struct ModeCase {
  const char* button;
  const char* scene;
};
constexpr ModeCase kModes[] = {{"RunnerButton", "Game1"}, {"BoardButton", "Game2"}, {"FloorsButton", "Game3"}};

class TitleTest : public TilesWorld {
 protected:
  void SetUp() override {
    TilesWorld::SetUp();
    registerTilesTitle();
    Tesk::PatternSettings::tiledSize = 2;
    Tesk::PatternSettings::gridX = 7;
    capture.emplace();
    ASSERT_TRUE(world->loadSceneNow(kTitle));
    step();
  }
  void TearDown() override {
    world->time().timeScale = 1;
    // The modes visited draw from the shared generator; later tests expect it as a fresh run has it.
    engine::Random::shared().seed(engine::Random::kDefaultSeed);
    capture.reset();
    TilesWorld::TearDown();
  }
  bool inBuild(const std::string& scene) {
    const auto& scenes = world->buildScenes();
    return std::find(scenes.begin(), scenes.end(), scene) != scenes.end();
  }
  // Presses the Button of the active node `path` and steps into the scene it asked for.
  void press(const std::string& path) {
    engine::Node* node = world->find(path);
    ASSERT_NE(node, nullptr) << path;
    auto* button = node->getComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << path;
    ASSERT_TRUE(button->Press()) << path;
    step(2);
  }
  void expectNoErrors() {
    for (const auto& line : capture->lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
  }

  std::optional<engine::LogCapture> capture;
};

TEST_F(TitleTest, EachButtonOpensItsModeAndAModeOutsideTheBuildIsHidden) {
  ASSERT_TRUE(inBuild(kTitle));
  int shown = 0;
  for (const ModeCase& mode : kModes) {
    SCOPED_TRACE(mode.button);
    ASSERT_EQ(world->sceneName(), kTitle);
    engine::Node* node = world->find(std::string("UI/ModePanel/") + mode.button);
    if (!inBuild(mode.scene)) {
      EXPECT_EQ(node, nullptr) << "hidden";
      EXPECT_TRUE(capture->has(engine::LogLevel::Info, std::string("\"") + mode.scene + "\" is not in scenes/build.json"));
      continue;
    }
    ++shown;
    press(std::string("UI/ModePanel/") + mode.button);
    EXPECT_EQ(world->sceneName(), mode.scene);
    ASSERT_TRUE(Tesk::BackToTitle::instance);
    Tesk::BackToTitle::instance->ReturnToTitle();
    step(2);
  }
  EXPECT_GE(shown, 2) << "the runner and the board levels are built";
  EXPECT_EQ(world->sceneName(), kTitle);
  EXPECT_EQ(world->findObjectsOfType<Tesk::BackToTitle>().size(), 1u) << "a title loaded again keeps one way back";
  expectNoErrors();
}

TEST_F(TitleTest, AButtonForASceneNotInTheBuildIsHiddenWithALine) {
  engine::Node* node = world->createNode("Extra", world->find("UI/ModePanel"));
  node->setActive(false);  // its field set before it wakes, as a scene file does
  node->addComponent<engine::Button>();
  node->addComponent<Tesk::SceneButton>()->sceneName = "Game9";
  node->setActive(true);
  EXPECT_FALSE(node->activeSelf());
  EXPECT_EQ(capture->count(engine::LogLevel::Info, "\"Game9\" is not in scenes/build.json; its button is hidden"), 1);
}

TEST_F(TitleTest, TheMenuPanelsBackButtonEndsTheModeAndShowsTheTitle) {
  press("UI/ModePanel/BoardButton");
  ASSERT_EQ(world->sceneName(), "Game2");
  ASSERT_TRUE(Game2::instance);
  engine::Node* back = world->find("UI/MenuPanel/BackButton");
  ASSERT_NE(back, nullptr) << "the menu panel offers the way back";
  EXPECT_TRUE(back->activeInHierarchy());
  EXPECT_EQ(world->find("BackToTitle/BackButton"), nullptr) << "the template itself stays hidden";
  press("UI/MenuPanel/BackButton");
  EXPECT_EQ(world->sceneName(), kTitle);
  EXPECT_FALSE(Game2::instance) << "the mode object kept across its reloads is gone";
  EXPECT_EQ(world->findAllWithTag("MainCamera").size(), 1u);
  ASSERT_NE(world->find("UI/ModePanel/BoardButton"), nullptr);
  press("UI/ModePanel/BoardButton");
  ASSERT_EQ(world->sceneName(), "Game2");
  ASSERT_TRUE(Game2::instance);
  EXPECT_EQ(Game2::instance->level, 1) << "a new visit starts the mode afresh";
  expectNoErrors();
}

// The floor climb shows its menu over a dim that fades away before play, not on a panel, so it
// gets no back button; the escape key still leads back.
TEST_F(TitleTest, AModeWithoutAMenuPanelSaysSoAndEscapeStillLeadsBack) {
  world->loadScene("Game3");
  step(2);
  ASSERT_EQ(world->sceneName(), "Game3");
  EXPECT_EQ(capture->count(engine::LogLevel::Info, "\"Game3\" has no MenuPanel; the escape key is its way back"), 1);
  EXPECT_EQ(world->find("BackButton"), nullptr);
  engine::Input::shared().pressKey("escape");
  step(2);
  engine::Input::shared().releaseKey("escape");
  EXPECT_EQ(world->sceneName(), kTitle);
  expectNoErrors();
}

TEST_F(TitleTest, EscapeInAPausedModeReturnsToARunningTitle) {
  press("UI/ModePanel/BoardButton");
  ASSERT_EQ(world->sceneName(), "Game2");
  Game2::instance->StartGame();
  step(60);
  Game2::instance->Pause();
  ASSERT_EQ(world->time().timeScale, 0);
  engine::Input::shared().pressKey("escape");
  step(2);
  engine::Input::shared().releaseKey("escape");
  EXPECT_EQ(world->sceneName(), kTitle);
  EXPECT_EQ(world->time().timeScale, 1);
  EXPECT_FALSE(Game2::instance);
  step(60);  // the mode's delayed level set-up must not follow it into the title
  EXPECT_EQ(world->sceneName(), kTitle);
  expectNoErrors();
}

TEST_F(TitleTest, EscapeOnTheTitleItselfDoesNotReloadIt) {
  world->createNode("Marker");  // a reload would take it away
  engine::Input::shared().pressKey("escape");
  step(2);
  engine::Input::shared().releaseKey("escape");
  EXPECT_EQ(world->sceneName(), kTitle);
  EXPECT_NE(world->find("Marker"), nullptr);
  EXPECT_EQ(world->findObjectsOfType<Tesk::BackToTitle>().size(), 1u);
}

}  // namespace
}  // namespace tiles_test
