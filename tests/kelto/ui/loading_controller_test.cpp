// The loading screen: the cover pops in and the top part and the bar slide into view on real
// time; the bar and percentage count game time, and the first scene is loaded once, on the
// first frame past maxDuration.
#include "kelto/ui/loading_controller.h"

#include <string>

#include "ui_world.h"

namespace {

using KeltoKit::Loading::LoadingController;

class LoadingControllerTest : public ui_test::UiWorld {
 protected:
  void SetUp() override {
    writeAsset("scenes/build.json", R"(["First", "Loading"])");
    writeAsset("scenes/First.json", R"({"nodes": [{"name": "FirstRoot"}]})");
    startWorld();
    engine::Node* screen = world->createNode("Loading");
    world->keepAcrossScenes(screen);  // so that the test can look at it after the load
    loading = screen->addComponent<LoadingController>();
    loading->topObject = world->createNode("Top", screen)->addComponent<engine::RectTransform>();
    loading->topObject->anchoredPosition = {5, 250};
    loading->coverImage = world->createNode("Cover", screen)->addComponent<engine::Image>();
    engine::Node* bar = world->createNode("Bar", screen);
    bar->addComponent<engine::RectTransform>()->anchoredPosition = {0, -600};
    loading->progressSlider = bar->addComponent<engine::Slider>();
    loading->progressText = world->createNode("Percent", bar)->addComponent<engine::Text>();
  }
  const std::string& percent() { return loading->progressText->text; }
  // Frames of 0.25 s: the timer hits 5 s exactly.
  void quarters(int count) {
    for (int i = 0; i < count; ++i) world->step(0.25f);
  }

  LoadingController* loading = nullptr;
};

TEST_F(LoadingControllerTest, CoverPopsInThenTopAndBarSlideIntoView) {
  world->time().timeScale = 0;  // the opening runs on real time
  step();
  engine::Transform& cover = loading->coverImage->transform();
  EXPECT_FLOAT_EQ(cover.localScale.x, 0.5f + 0.5f * engine::evaluate(engine::Ease::OutBack, ui_test::kFrame, 0.35f));
  step(21);  // 0.344 s
  EXPECT_NE(cover.localScale, glm::vec3(1));
  step();  // 0.359 s: the pop has ended
  EXPECT_EQ(cover.localScale, glm::vec3(1));
  EXPECT_FLOAT_EQ(loading->topObject->anchoredPosition.y, 250) << "the slide waits for the cover";
  advance(0.5f + ui_test::kFrame);
  EXPECT_EQ(loading->topObject->anchoredPosition, glm::vec2(5, -250));
  EXPECT_FLOAT_EQ(loading->progressSlider->node().getComponent<engine::RectTransform>()->anchoredPosition.y, 0);
  EXPECT_EQ(percent(), "0%") << "a time scale of 0 holds the loading";
}

TEST_F(LoadingControllerTest, CountsUpToMaxDurationAndLoadsTheFirstSceneOnceOnTheFrameAfter) {
  int loads = 0;
  world->onSceneLoaded([&loads](const std::string&) { ++loads; });
  quarters(1);
  EXPECT_EQ(percent(), "5%");
  EXPECT_FLOAT_EQ(loading->progressSlider->value(), 0.05f);
  quarters(19);  // the timer is at 5 s, not past it
  EXPECT_EQ(percent(), "100%");
  EXPECT_EQ(loads, 0);
  quarters(1);  // 5.25 s
  EXPECT_EQ(percent(), "105%");
  EXPECT_FLOAT_EQ(loading->progressSlider->value(), 1);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(world->sceneName(), "First");
  quarters(4);
  EXPECT_EQ(loads, 1) << "loaded once";
  EXPECT_EQ(percent(), "105%") << "done: it counts no more";
}

}  // namespace
