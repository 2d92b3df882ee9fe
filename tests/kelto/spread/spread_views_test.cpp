// The promotion views: the bobbing icons that follow new records, the embedded cover panel, the
// promotion screen's opening and closing, and the two scene utilities.
#include <string>

#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_targets.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "kelto/spread/remove_after_some_time.h"
#include "kelto/spread/render_texture_consumer.h"
#include "kelto/spread/spread_button.h"
#include "kelto/spread/spread_controller.h"
#include "kelto/spread/spread_icon_button.h"
#include "kelto/spread/spread_view_controller.h"
#include "kelto/ui/loading_controller.h"
#include "spread_world.h"

namespace spread_test {
namespace {

using engine::LogLevel;
using KeltoKit::Spread::SpreadController;
using KeltoKit::Spread::SpreadIconButton;
using KeltoKit::Spread::SpreadViewController;

// Puts the promotion views into a booted app with app2 in force and app3 as its next answer, then
// drives them by frames and by set amounts of time. Picture widths serve as identity: 8 is app2's
// icon, 12 app3's, 16 a cover, and 0 means no decoded picture. Views wired by hand are mostly
// built under an inactive node and switched on once their references are set, so that enabling
// finds them complete. The last tests cover the off-screen render target and the timed removal of
// a node.
int widthOf(const engine::Image& image) { return image.sprite && image.sprite->pixels ? image.sprite->pixels->width : 0; }

class SpreadViewsTest : public SpreadWorld {
 protected:
  // The app promoting app2 (icons 8 pixels wide), whose follow answer is app3 (icon 12 wide,
  // cached already so that a view refreshed on its arrival can show it).
  void SetUp() override {
    servePicturesOf("app2");
    serve("spread/1.json", record("app3", 0));
    bootSpread(settings(record("app2", 1)));
    // The boot downloads must be over before a test begins, since the views read their pictures
    // from the cache.
    ASSERT_TRUE(settle());
    std::filesystem::create_directories(data / "spread");
    // Written straight into the cache and not served: 12 x 12 pixels of 4 bytes, 576 in all. A
    // download would begin only once the new record is known, too late for a view that refreshes
    // on the announcement.
    ASSERT_TRUE(engine::writePng(cacheFile("app3-icon.png"), 12, 12, std::vector<std::uint8_t>(12 * 12 * 4, 255)));
  }
  // Listeners added by these tests capture locals of the test body by reference, so they must be
  // gone before the event is raised again.
  void TearDown() override { SpreadManager::SpreadAppUpdated.remove(this); }

  // A menu panel: Spread/IconRoot/Icon and Spread/Cover/CoverImage.
  SpreadController& makeController() {
    engine::Node* root = world->createNode("Spread", &uiCanvas());
    // Kept inactive while the fields are filled in; otherwise the controller could be enabled with
    // its icon and cover references still empty.
    root->setActive(false);
    auto* controller = root->addComponent<SpreadController>();
    engine::Node* iconRoot = world->createNode("IconRoot", root);
    controller->spreadIconRoot = iconRoot->addComponent<engine::RectTransform>();
    controller->spreadIcon = world->createNode("Icon", iconRoot)->addComponent<engine::Image>();
    controller->coverRoot = world->createNode("Cover", root);
    controller->spreadCover = world->createNode("CoverImage", controller->coverRoot.get())->addComponent<engine::Image>();
    root->setActive(true);
    return *controller;
  }

  // Returns once app3's answer has been handled, so the announcement has been made by then.
  void follow() {
    spread().DoSpread();
    ASSERT_TRUE(settle());
  }
};

TEST_F(SpreadViewsTest, ANewRecordSwapsTheControllersIconAndSnapsItBackWhileTheBobGoesOn) {
  SpreadController& controller = makeController();
  step();
  EXPECT_EQ(widthOf(*controller.spreadIcon), 8);
  EXPECT_FALSE(controller.coverRoot->activeSelf()) << "the cover panel starts hidden";
  advance(0.25f);
  const float bobbed = controller.spreadIconRoot->anchoredPosition.y;
  EXPECT_GT(bobbed, 5) << "bobbing up";
  bool seen = false;
  // The checks sit inside the listener because settle() goes on stepping frames, and the bob would
  // have moved the icon off (0, 0) again by the time follow() returns. They hold only if the
  // controller's own handler has run first.
  SpreadManager::SpreadAppUpdated.add(this, [&] {
    seen = true;
    EXPECT_EQ(controller.spreadIconRoot->anchoredPosition, glm::vec2(0, 0));
    EXPECT_EQ(widthOf(*controller.spreadIcon), 12);
  });
  follow();
  // Without this, a listener that was never called would let its checks pass unnoticed.
  EXPECT_TRUE(seen);
  step(3);
  EXPECT_GT(controller.spreadIconRoot->anchoredPosition.y, 0) << "the bob goes on";
  advance(1.0f);
  // The top of the bob is 50, with 0.001 of room for float rounding, so the snap back must not
  // shift its range.
  EXPECT_LE(controller.spreadIconRoot->anchoredPosition.y, 50.001f);
}

TEST_F(SpreadViewsTest, AControllerThatIsDisabledNoLongerFollowsRecordsAndStopsBobbing) {
  SpreadController& controller = makeController();
  step();
  controller.node().setActive(false);
  // Read after the node is switched off, so the later comparison can be exact: no movement at all
  // is allowed.
  const float y = controller.spreadIconRoot->anchoredPosition.y;
  follow();
  // By now app3 is in force and its 12 wide icon is cached, so a controller still listening would
  // show 12.
  EXPECT_EQ(widthOf(*controller.spreadIcon), 8);
  advance(0.25f);
  EXPECT_EQ(controller.spreadIconRoot->anchoredPosition.y, y);
}

TEST_F(SpreadViewsTest, TheControllerShowsTheCoverOnViewAndFollowingSendsExactlyOneSpreadEvent) {
  SpreadController& controller = makeController();
  step();
  controller.DoView();
  EXPECT_TRUE(controller.coverRoot->activeSelf());
  EXPECT_EQ(widthOf(*controller.spreadCover), 16);
  EXPECT_EQ(spreadEvents(), std::vector<std::string>{eventOf("view", "app2")});
  // Drops the view event, so the checks below count only what DoSpread() causes. The event names
  // app2 because the next record has not arrived yet.
  host.clearCalls();
  controller.DoSpread();
  EXPECT_FALSE(controller.coverRoot->activeSelf());
  EXPECT_EQ(spreadEvents(), std::vector<std::string>{eventOf("spread", "app2")});
  EXPECT_EQ(host.callsOf("openURL").size(), 1u);
}

TEST_F(SpreadViewsTest, TheIconButtonBobsAndFollowsNewRecordsWithoutMoving) {
  engine::Node* root = world->createNode("IconButton", &uiCanvas());
  root->setActive(false);
  auto* button = root->addComponent<SpreadIconButton>();
  button->spreadIconRoot = root->addComponent<engine::RectTransform>();
  button->spreadIcon = world->createNode("Icon", root)->addComponent<engine::Image>();
  root->setActive(true);
  // No frame has run since activation, so the icon must be set on enabling.
  EXPECT_EQ(widthOf(*button->spreadIcon), 8);
  advance(0.25f);
  float before = 0;
  // Reads the height at the moment of the announcement, when the controller's icon would be back
  // at 0; a later reading could not tell a snap from an ordinary bob.
  SpreadManager::SpreadAppUpdated.add(this, [&] { before = button->spreadIconRoot->anchoredPosition.y; });
  follow();
  EXPECT_GT(before, 0) << "not snapped back";
  EXPECT_EQ(widthOf(*button->spreadIcon), 12);
}

TEST_F(SpreadViewsTest, AnIconWithoutItsPictureIsSwitchedOffNotDrawnAsABlankRectangle) {
  // The manager decodes from the cache on every call, so removing the file takes effect at once
  // without a restart.
  std::filesystem::remove(cacheFile("app2-icon.png"));
  SpreadController& controller = makeController();
  step();
  EXPECT_EQ(controller.spreadIcon->sprite, nullptr);
  EXPECT_FALSE(controller.spreadIcon->enabled());
  ASSERT_TRUE(engine::writePng(cacheFile("app2-icon.png"), 8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 255)));
  // Raised by hand with no new record: the event alone must make the view ask for its picture
  // again and switch the icon back on.
  SpreadManager::SpreadAppUpdated();
  EXPECT_TRUE(controller.spreadIcon->enabled());
  EXPECT_EQ(widthOf(*controller.spreadIcon), 8);
}

TEST_F(SpreadViewsTest, TheScreensControlsCannotBePressedUntilTheCoverHasGrownAndTheyHaveFadedIn) {
  spread().DoView();
  auto* screen = uiCanvas().getComponentInChildren<SpreadViewController>(true);
  ASSERT_NE(screen, nullptr);
  auto* follow = screen->spreadButton->getComponent<engine::Button>();
  EXPECT_EQ(screen->spreadCover->transform().localScale, glm::vec3(0.5f));
  EXPECT_FLOAT_EQ(screen->interfaceCanvasGroup->alpha, 0);
  world->time().timeScale = 0;  // the opening runs on real time
  // Just past the 0.35 s of growth. The steps are binary fractions that add up exactly: 0.375 +
  // 1.4375 = 1.8125, and 0.0625 more gives 1.875.
  advance(0.375f);
  EXPECT_EQ(screen->spreadCover->transform().localScale, glm::vec3(1)) << "grown after 0.35 s";
  EXPECT_FALSE(follow->Press());
  advance(1.4375f);  // 1.8125 s since opening
  EXPECT_GT(screen->interfaceCanvasGroup->alpha, 0.9f);
  // The controls are more than nine tenths visible here and still refuse the press, so the gate is
  // the end of the fade and not how visible they are.
  EXPECT_FALSE(follow->Press()) << "still fading in";
  EXPECT_TRUE(spreadEvents().size() == 1u);
  advance(0.0625f);  // 1.875 s
  EXPECT_FLOAT_EQ(screen->interfaceCanvasGroup->alpha, 1);
  const glm::vec3 pulse = screen->spreadButton->transform().localScale;
  EXPECT_GE(pulse.x, 0.9f);
  EXPECT_LT(pulse.x, 1.0f) << "the follow button pulses";
  EXPECT_TRUE(follow->Press());
  EXPECT_EQ(spreadEvents().back(), eventOf("spread", "app2"));
  step();
  EXPECT_EQ(uiCanvas().getComponentInChildren<SpreadViewController>(true), nullptr) << "following closes the screen";
  EXPECT_FALSE(spread().isSpreadViewing());
}

TEST_F(SpreadViewsTest, TheSpreadButtonOpensThePromotionScreen) {
  engine::Node* holder = world->createNode("Promo", &uiCanvas());
  holder->addComponent<KeltoKit::Spread::SpreadButton>();
  // The button is added after the SpreadButton and on a child node, so the search for it has to
  // wait for a frame; hence the step before the press.
  auto* button = world->createNode("Button", holder)->addComponent<engine::Button>();
  step();
  EXPECT_TRUE(button->Press());
  step();
  EXPECT_NE(uiCanvas().getComponentInChildren<SpreadViewController>(true), nullptr);
  EXPECT_TRUE(spread().isSpreadViewing());
}

TEST_F(SpreadViewsTest, ASpreadButtonWithoutAButtonSaysSoOnce) {
  engine::LogCapture log;
  world->createNode("Promo", &uiCanvas())->addComponent<KeltoKit::Spread::SpreadButton>();
  // Three frames with a single warning show that the complaint is not repeated every frame.
  step(3);
  EXPECT_EQ(log.count(LogLevel::Warning, "there is no button on its node or below it"), 1);
}

TEST_F(SpreadViewsTest, TheLoadingScreenShowsThePromotedAppsCoverOnceItHasOne) {
  auto makeLoading = [this] {
    engine::Node* screen = world->createNode("Loading");
    auto* loading = screen->addComponent<KeltoKit::Loading::LoadingController>();
    loading->coverImage = world->createNode("Cover", screen)->addComponent<engine::Image>();
    // This sprite has a path but no pixels, so widthOf() gives 0 for it and a width of 16 can only
    // be the promoted cover.
    loading->coverImage->sprite = std::make_shared<const engine::Sprite>(engine::Sprite{"sprites/template_cover.png"});
    loading->maxDuration = 100;
    return loading;
  };
  auto* shown = makeLoading();
  step();
  EXPECT_EQ(widthOf(*shown->coverImage), 16);
  // The app runs in English, so this is the cover the manager would pick.
  std::filesystem::remove(cacheFile("app2-cover-en.png"));
  auto* kept = makeLoading();
  step();
  ASSERT_TRUE(kept->coverImage->sprite);
  EXPECT_EQ(kept->coverImage->sprite->path, "sprites/template_cover.png") << "no cover yet: the template's stays";
}

class RenderTextureConsumerTest : public SpreadViewsTest {
 protected:
  void TearDown() override {
    SpreadViewsTest::TearDown();
    // The targets are shared by the whole process, so any left here would still exist in the next
    // test.
    engine::RenderTargets::shared().clear();
  }
};

TEST_F(RenderTextureConsumerTest, DrawsIntoATargetOfTheRectanglesSizeInScreenPixels) {
  engine::Node* canvasNode = world->createNode("Canvas");
  auto* canvas = canvasNode->addComponent<engine::Canvas>();
  canvas->referenceWidth = 1080;
  // With 0 only the width sets the scale: 1620 / 1080 = 1.5, whatever the height.
  canvas->matchWidthOrHeight = 0;
  canvas->setScreenSize(1620, 2880);
  ASSERT_FLOAT_EQ(canvas->scaleFactor(), 1.5f);
  auto* camera = world->createNode("OffscreenCamera")->addComponent<engine::Camera>();
  // Starts disabled, so finding it enabled later shows that the consumer did it.
  camera->setEnabled(false);
  engine::Node* view = world->createNode("View", canvasNode);
  view->setActive(false);
  auto* rect = view->addComponent<engine::RectTransform>();
  rect->sizeDelta = {300, 200};
  auto* image = view->addComponent<engine::RawImage>();
  auto* consumer = view->addComponent<KeltoKit::Utils::RenderTextureConsumer>();
  consumer->m_OffscreenCam = camera;
  view->setActive(true);
  EXPECT_TRUE(consumer->currentTarget().empty()) << "attached 0.01 s later";
  step();
  const std::string target = consumer->currentTarget();
  ASSERT_FALSE(target.empty());
  // 300 x 200 canvas units at scale 1.5 make 450 x 300 screen pixels.
  EXPECT_EQ(engine::RenderTargets::shared().size(target), glm::ivec2(450, 300));
  EXPECT_EQ(camera->targetTexture, target);
  EXPECT_EQ(image->texture, target);
  EXPECT_TRUE(camera->enabled());

  rect->sizeDelta = {101, 33};
  step(2);
  // 101 x 1.5 = 151.5 and 33 x 1.5 = 49.5; rounding to nearest would give 152 x 50.
  EXPECT_EQ(engine::RenderTargets::shared().size(consumer->currentTarget()), glm::ivec2(151, 49)) << "truncated";

  view->setActive(false);
  EXPECT_FALSE(engine::RenderTargets::shared().size(target));
  EXPECT_FALSE(camera->enabled());
  // Switching the view off must also clear the camera's target, or it would go on naming one that
  // has been released.
  EXPECT_TRUE(camera->targetTexture.empty());
}

TEST_F(SpreadViewsTest, RemoveAfterSomeTimeRemovesItsNodeAfterTheDelay) {
  engine::Node* effect = world->createNode("Effect");
  effect->addComponent<KeltoKit::Utils::RemoveAfterSomeTime>()->delay = 0.25f;
  // The reference turns false once the node is destroyed, where the raw pointer would dangle.
  engine::Ref<engine::Node> alive(effect);
  advance(0.25f);
  EXPECT_TRUE(alive);
  step(2);
  EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace spread_test
