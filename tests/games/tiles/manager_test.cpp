// The level manager's log lines and events, the self-removing components and the grid settings
// read from XML.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/effects/particle_effect.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/reflection.h"
#include "games/tiles/floating_text.h"
#include "games/tiles/pattern_settings.h"
#include "games/tiles/tesk_manager.h"
#include "games/tiles/timed_destroy.h"
#include "tiles_fixture.h"

namespace tiles_test {
namespace {

using Tesk::TeskManager;

// Stands in for a game mode's handlers.
class ModeDouble : public engine::Component {
 public:
  // Handlers append in call order, so comparing the whole vector checks which handlers ran, their
  // arguments and their order at once.
  std::vector<std::string> calls;
  void Next() { calls.push_back("Next"); }
  void Lost(int lives) { calls.push_back("Lost " + std::to_string(lives)); }
  // Records x alone, cut to a whole number: raising {7, 0, 3} gives "Pot 7".
  void Pot(glm::vec3 at) { calls.push_back("Pot " + std::to_string(static_cast<int>(at.x))); }

  // Makes Next and Lost callable by name from an event's call list. Pot takes a position and is
  // bound separately, through positionHandler in SetUp.
  static void Reflect(engine::Reflection<ModeDouble>& r) {
    r.operation("Next", &ModeDouble::Next).operation("Lost", &ModeDouble::Lost);
  }
};

class ManagerTest : public TilesWorld {
 protected:
  // The base SetUp has to run first because both nodes are created in its world. The handler names
  // are registered before a test binds calls to them.
  void SetUp() override {
    TilesWorld::SetUp();
    engine::registerComponent<ModeDouble>("TilesModeDouble");
    Tesk::positionHandler<ModeDouble>("Pot", &ModeDouble::Pot);
    manager = world->createNode("Manager")->addComponent<TeskManager>();
    mode = world->createNode("Mode")->addComponent<ModeDouble>();
  }
  // Both pointers are non-owning; the components belong to nodes in the world.
  TeskManager* manager = nullptr;
  ModeDouble* mode = nullptr;
};

// raise is a plain function pointer, so the lambdas in the table can't capture anything and get
// the manager as an argument. line is the complete expected text, not a fragment.
struct LogCase {
  const char* name;
  void (*raise)(TeskManager&);
  const char* line;
};

class ManagerLogTest : public ManagerTest, public ::testing::WithParamInterface<LogCase> {};

// The capture starts after SetUp, so it holds what the operation itself logs. Exactly one line is
// allowed: an event with no calls bound must not add a warning. The size check is an ASSERT
// because the next lines index element 0.
TEST_P(ManagerLogTest, EachOperationWritesItsLineEvenWithNoEventBound) {
  engine::LogCapture capture;
  GetParam().raise(*manager);
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines()[0].level, engine::LogLevel::Info);
  EXPECT_EQ(capture.lines()[0].text, GetParam().line);
}

// The lambda at the end names the instances after the case, so a name must be unique and made of
// letters and digits. PlayerLifeLost passes 2 to show that the number reaches the text.
INSTANTIATE_TEST_SUITE_P(
    Operations, ManagerLogTest,
    ::testing::Values(LogCase{"EndLevel", [](TeskManager& m) { m.EndLevel(); }, "Go to next level"},
                      LogCase{"SmashPot", [](TeskManager& m) { m.SmashPot({1, 0, 2}); }, "Pot smashed"},
                      LogCase{"PickupCoin", [](TeskManager& m) { m.PickupCoin({1, 0, 2}); }, "Coin picked up"},
                      LogCase{"PlayerLifeLost", [](TeskManager& m) { m.PlayerLifeLost(2); },
                              "Player loses a life and now has 2 lives"},
                      LogCase{"PlayerDead", [](TeskManager& m) { m.PlayerDead(); }, "Player Dead"}),
    [](const auto& test) { return std::string(test.param.name); });

// Covers the ways of binding: a component with an empty third member, a component with that member
// left out, a node in place of a component, and a listener in code. The expected "Lost 1" and "Pot
// 7" hold the raised values, which proves that the bound calls pass them on.
TEST_F(ManagerTest, BoundCallsReceiveTheRaisedValues) {
  manager->nextLevelEvents.calls.push_back({mode, "Next", {}});
  manager->lifeLostEvents.calls.push_back({mode, "Lost"});
  // The target here is the node, so the handler has to be found among its components; the next
  // test binds the same handler to the component itself.
  manager->potSmashEvents.calls.push_back({&mode->node(), "Pot"});
  std::vector<glm::vec3> coins;
  // coins is captured by reference and has to be alive when PickupCoin raises the event.
  manager->coinPickupEvents.addListener(this, [&](const glm::vec3& at) { coins.push_back(at); });
  engine::LogCapture capture;
  manager->EndLevel();
  manager->PlayerLifeLost(1);
  manager->SmashPot({7, 0, 3});
  manager->PickupCoin({4, 0, 5});
  EXPECT_EQ(mode->calls, (std::vector<std::string>{"Next", "Lost 1", "Pot 7"}));
  EXPECT_EQ(coins, (std::vector<glm::vec3>{{4, 0, 5}}));
  EXPECT_EQ(capture.count(engine::LogLevel::Error), 0);
}

// The bad call is put first on purpose: "Pot 2" can be recorded only if the failed lookup of
// "Missing" doesn't end the loop over the calls.
TEST_F(ManagerTest, CallsThatReachNothingLogAndTheRestStillRun) {
  manager->potSmashEvents.calls.push_back({mode, "Missing"});
  manager->potSmashEvents.calls.push_back({mode, "Pot"});
  // With a null target the handler can't run, so calls holds no "Lost 1", and the skip is logged
  // as one error.
  manager->lifeLostEvents.calls.push_back({nullptr, "Lost"});
  engine::LogCapture capture;
  manager->SmashPot({2, 0, 0});
  manager->PlayerLifeLost(1);
  EXPECT_EQ(mode->calls, (std::vector<std::string>{"Pot 2"}));
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "handles \"Missing\""), 1);
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "\"Lost\" skipped: its target is gone"), 1);
}

// The first step gives the first manager a frame before a second exists, so which of them came
// first is not in doubt. The second step lets the removal take effect before the nodes are looked
// up by name.
TEST_F(ManagerTest, SecondManagerDestroysItsOwnNode) {
  step();
  world->createNode("Second")->addComponent<TeskManager>();
  step();
  EXPECT_EQ(TeskManager::instance.get(), manager);
  EXPECT_EQ(world->find("Second"), nullptr);
  EXPECT_NE(world->find("Manager"), nullptr);
}

TEST_F(ManagerTest, TimedDestroyRemovesItsNodeAfterTheDelay) {
  engine::Node* effect = world->createNode("Effect");
  effect->addComponent<Tesk::TimedDestroy>()->delay = 0.5f;
  // The Ref turns false once the node is destroyed, whereas the raw pointer would dangle and could
  // not be tested.
  engine::Ref<engine::Node> alive = effect;
  // With a delay of 0.5 s, 20 frames end short of it and the 7 that follow reach 0.54 s.
  step(20);  // 0.4 s
  EXPECT_TRUE(alive);
  step(7);
  EXPECT_FALSE(alive);
}

TEST_F(ManagerTest, FloatingTextShowsPlusTheTextAtTheScreenPointAndLeavesAfterItsClip) {
  engine::Node* eye = world->createNode("Camera");
  eye->tag = "MainCamera";
  eye->transform().localPosition = {0, 10, 0};
  // Pitched by 90 degrees from 10 units up, the camera looks straight down at the origin, so the
  // text's world point lies in view.
  eye->transform().setLocalEulerAngles({90, 0, 0});
  eye->addComponent<engine::Camera>();
  engine::Node* canvas = world->createNode("Canvas");
  canvas->addComponent<engine::Canvas>();

  // The template stays outside the world, owned by this pointer. What appears under the canvas is
  // a separate node, so the template survives when the shown text is removed.
  auto original = std::make_unique<engine::Node>("FloatingText");
  original->addComponent<engine::RectTransform>();
  auto* rise = original->addComponent<engine::Animator>();
  auto clip = std::make_shared<engine::AnimationClip>();
  // The last key, at 0.6 s, sets the clip's length and with it the time at which the text should
  // leave.
  clip->position = {{0, glm::vec3(0)}, {0.6f, glm::vec3(0, 50, 0)}};
  rise->states = {engine::AnimatorState{"Rise", 1, {engine::AnimatorMotion{"", clip}}}};
  original->addComponent<Tesk::FloatingText>()->animator = rise;
  engine::Node* label = original->adoptChild(std::make_unique<engine::Node>("Label"));
  label->addComponent<engine::RectTransform>();
  label->addComponent<engine::Text>();

  engine::Node* shown = Tesk::createFloatingText(original.get(), canvas, {0, 0, 0}, "5");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->parent(), canvas);
  EXPECT_EQ(shown->child(0)->getComponent<engine::Text>()->text, "+5");
  // The anchored position is in canvas units, so the camera's pixel coordinates are divided by the
  // canvas scale factor before comparing.
  const glm::vec3 screen = engine::Camera::main()->worldToScreenPoint({0, 0, 0});
  const float scale = canvas->getComponent<engine::Canvas>()->scaleFactor();
  const glm::vec2 placed = shown->getComponent<engine::RectTransform>()->anchoredPosition;
  EXPECT_NEAR(placed.x, screen.x / scale, 1e-3f);
  EXPECT_NEAR(placed.y, screen.y / scale, 1e-3f);

  engine::Ref<engine::Node> alive = shown;
  // 0.5 s lies inside the 0.6 s clip; 10 more frames make 0.7 s, past its end.
  step(25);  // 0.5 s
  EXPECT_TRUE(alive);
  step(10);
  EXPECT_FALSE(alive);
}

// A missing template is reported, not fatal: the caller gets null, one error is logged and the
// canvas gains no child.
TEST_F(ManagerTest, FloatingTextWithoutATemplateLogsAndShowsNothing) {
  engine::LogCapture capture;
  engine::Node* canvas = world->createNode("Canvas");
  EXPECT_EQ(Tesk::createFloatingText(nullptr, canvas, {0, 0, 0}, "5"), nullptr);
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "no floatingTextTemplate"), 1);
  EXPECT_EQ(canvas->childCount(), 0u);
}

// ---- grid settings

struct SettingsCase {
  const char* name;
  const char* xml;
  bool ok;
  // Compared only when ok is true, which is why the refused cases leave it empty.
  Tesk::PatternSettingsContainer expected;
  // A fragment to look for in the reported reason, used only for refused documents.
  const char* reason;
};

class SettingsTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsTest, ReadsWhatAStandardSerializerWritesAndRefusesTheRest) {
  const SettingsCase& c = GetParam();
  // The starting values are markers: a field still holding "keep" or 9 was not written by the
  // read.
  Tesk::PatternSettingsContainer read{"keep", "keep", 9, 9, 9};
  std::string reason;
  EXPECT_EQ(Tesk::readPatternSettings(c.xml, read, reason), c.ok) << reason;
  // A refused document must leave the caller's settings as they were, so the failing cases are
  // compared with the same starting values.
  const Tesk::PatternSettingsContainer& want = c.ok ? c.expected : Tesk::PatternSettingsContainer{"keep", "keep", 9, 9, 9};
  EXPECT_EQ(read.patternPath, want.patternPath);
  EXPECT_EQ(read.levelTilePath, want.levelTilePath);
  EXPECT_EQ(read.tiledSize, want.tiledSize);
  EXPECT_EQ(read.gridX, want.gridX);
  EXPECT_EQ(read.playerYOffset, want.playerYOffset);
  if (!c.ok) {
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
  }
}

// With gridX alone in the document, the result is {"keep", "keep", 9, 5, 9}: absent elements are
// not reset to defaults. Numbers use a point whatever the locale, so "2,5" is refused, not read as
// 2, and "inf" is refused although a C parser would accept it.
INSTANTIATE_TEST_SUITE_P(
    Documents, SettingsTest,
    ::testing::Values(
        SettingsCase{"Full",
                     "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                     "<PatternSettingsContainer xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                     "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
                     "  <patternPath>Patterns/</patternPath>\n  <levelTilePath>Tiles/</levelTilePath>\n"
                     "  <tiledSize>2.5</tiledSize>\n  <gridX>7</gridX>\n  <playerYOffset>0.75</playerYOffset>\n"
                     "</PatternSettingsContainer>",
                     true, {"Patterns/", "Tiles/", 2.5f, 7, 0.75f}, ""},
        SettingsCase{"AbsentElementsKeepTheirValues",
                     "<PatternSettingsContainer><gridX>5</gridX></PatternSettingsContainer>", true,
                     {"keep", "keep", 9, 5, 9}, ""},
        SettingsCase{"CommaIsNoDecimalMark",
                     "<PatternSettingsContainer><tiledSize>2,5</tiledSize></PatternSettingsContainer>", false, {},
                     "tiledSize is not a number"},
        SettingsCase{"WrongRoot", "<Settings><gridX>5</gridX></Settings>", false, {}, "not <PatternSettingsContainer>"},
        SettingsCase{"NotXml", "<PatternSettingsContainer>", false, {}, "not XML"},
        SettingsCase{"Infinity", "<PatternSettingsContainer><playerYOffset>inf</playerYOffset></PatternSettingsContainer>",
                     false, {}, "playerYOffset is not a number"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tiles_test
