// The currency label: shows the balance with its format and icon when enabled, follows
// GameEvent::CurrencyUpdated with a shrink-and-grow of its text on real time, shows reports that
// arrive during that animation at once, and keeps its template look without the app manager.
#include "kelto/ui/currency_label.h"

#include <string>

#include "kelto/events/game_event.h"
#include "ui_world.h"

namespace {

using KeltoKit::Currency::UI::CurrencyLabel;
using KeltoKit::Manager::GameEvent;

class CurrencyLabelTest : public ui_test::UiWorld {
 protected:
  // A label for `index` below the UI canvas: an icon, then the amount text "?".
  CurrencyLabel& makeLabel(int index, engine::Node* parent) {
    auto node = std::make_unique<engine::Node>("Label");
    auto* label = node->addComponent<CurrencyLabel>();
    label->currencyIndex = index;
    auto icon = std::make_unique<engine::Node>("Icon");
    icon->addComponent<engine::Image>();
    node->adoptChild(std::move(icon));
    auto amount = std::make_unique<engine::Node>("Amount");
    amount->addComponent<engine::Text>()->text = "?";
    node->adoptChild(std::move(amount));
    world->adopt(std::move(node), parent);
    return *label;
  }
  engine::Text& text(CurrencyLabel& label) { return *label.node().getComponentInChildren<engine::Text>(); }
  float scale(CurrencyLabel& label) { return text(label).transform().localScale.x; }
};

TEST_F(CurrencyLabelTest, ShowsTheBalanceAndTheCurrencyIconWhenEnabled) {
  bootWithScreens();
  manager().UpdateCurrency(120, 0);
  CurrencyLabel& label = makeLabel(0, &uiCanvas());
  EXPECT_EQ(text(label).text, "120");
  auto* icon = label.node().getComponentInChildren<engine::Image>();
  ASSERT_TRUE(icon->sprite);
  EXPECT_EQ(icon->sprite->path, "sprites/coin.png");

  label.node().setActive(false);
  manager().UpdateCurrency(1000, 0);
  label.node().setActive(true);
  EXPECT_EQ(text(label).text, "1120") << "refreshed on enable; F0 prints no group separators";
}

TEST_F(CurrencyLabelTest, UpdateShrinksShowsTheNewAmountAndGrowsBack) {
  bootWithScreens();
  manager().UpdateCurrency(120, 0);
  CurrencyLabel& label = makeLabel(0, &uiCanvas());
  world->time().timeScale = 0;  // real time drives the animation

  manager().UpdateCurrency(30, 0);
  EXPECT_EQ(text(label).text, "120");
  step(2);  // 0.031 s
  EXPECT_LT(scale(label), 1);
  EXPECT_GT(scale(label), 0.5f);
  EXPECT_EQ(text(label).text, "120");
  step(2);  // 0.0625 s: the shrink has ended
  EXPECT_FLOAT_EQ(scale(label), 0.5f);
  EXPECT_EQ(text(label).text, "150");
  step(5);  // the grow has ended one frame after the shrink plus 0.05 s
  EXPECT_FLOAT_EQ(scale(label), 1);
}

TEST_F(CurrencyLabelTest, ReportsDuringTheAnimationAreShownAtOnceAndTheLatestStays) {
  struct Case {
    const char* when;
    int framesBeforeSecondReport;
  };
  bootWithScreens();
  for (const Case& c : {Case{"while shrinking", 1}, Case{"while growing", 5}}) {
    SCOPED_TRACE(c.when);
    CurrencyLabel& label = makeLabel(0, &uiCanvas());
    const int before = manager().GetCurrency(0);
    manager().UpdateCurrency(30, 0);
    step(c.framesBeforeSecondReport);
    manager().UpdateCurrency(20, 0);
    EXPECT_EQ(text(label).text, std::to_string(before + 50));
    advance(0.5f);
    EXPECT_EQ(text(label).text, std::to_string(before + 50));
    EXPECT_FLOAT_EQ(scale(label), 1) << "no second animation";
    world->destroy(&label.node());
    step();
  }
}

TEST_F(CurrencyLabelTest, ReportsForOtherCurrenciesAreIgnored) {
  bootWithScreens();
  CurrencyLabel& label = makeLabel(1, &uiCanvas());
  GameEvent::CurrencyUpdated(55, 0);
  step(2);
  EXPECT_EQ(text(label).text, "0");
  EXPECT_FLOAT_EQ(scale(label), 1);
}

TEST_F(CurrencyLabelTest, FormatAppliesToTheAmountAsAFloat) {
  bootWithScreens();
  manager().UpdateCurrency(1234, 1);
  CurrencyLabel& label = makeLabel(1, &uiCanvas());
  label.currencyFormat = "x{0:N1}";
  label.Setup();
  EXPECT_EQ(text(label).text, "x1,234.0");
}

TEST_F(CurrencyLabelTest, WithoutTheAppManagerTheTemplateLookStays) {
  startWorld();
  CurrencyLabel& label = makeLabel(0, nullptr);
  EXPECT_EQ(text(label).text, "?");
  EXPECT_EQ(label.node().getComponentInChildren<engine::Image>()->sprite, nullptr);
}

}  // namespace
