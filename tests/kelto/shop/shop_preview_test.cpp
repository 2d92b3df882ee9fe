// The shop's preview panel (lines, cost group, button state and its charging actions), the stage
// previews of the active items, the shop badge, RemoveChildrenByType, and the screens without a
// shop.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "kelto/save/game_save.h"
#include "kelto/shop/item_upgradable.h"
#include "kelto/shop/screens/category_controller.h"
#include "kelto/shop/screens/item_controller.h"
#include "kelto/shop/screens/notable_mark.h"
#include "kelto/shop/screens/preview_controller.h"
#include "kelto/shop/screens/ui_tools.h"
#include "kelto/ui/fill_bar.h"
#include "shop_screens_fixture.h"

namespace kelto_shop_screens_test {
namespace {

using KeltoKit::Shop::ItemController;
using KeltoKit::Shop::PreviewController;
using Strings = std::vector<std::string>;

// Reads the panel as a player would see it: what is shown, written and pressable. The helpers
// search the open screen at each call, so openShop() has to come first.
class PreviewTest : public ShopScreensTest {
 protected:
  PreviewController& preview() { return *screen("Preview").getComponent<PreviewController>(); }
  // Raises the selection event directly, without a list entry being pressed, so an item of a
  // category that isn't listed at the moment can be previewed too.
  void select(const std::string& id) { ItemController::ItemSelected(item(id)); }

  // The shown (active) children of `path` below the screen.
  std::vector<engine::Node*> shownChildren(const std::string& path) {
    // Replaced lines are hidden at once but stay children until the frame ends, so a plain child
    // count would mix old and new lines.
    std::vector<engine::Node*> shown;
    engine::Node& root = screen(path);
    for (std::size_t i = 0; i < root.childCount(); ++i)
      if (root.child(i)->activeSelf()) shown.push_back(root.child(i));
    return shown;
  }
  // Nodes without a text are skipped. The value column can hold texts as well as bars, so this and
  // bars() each pick out their own kind.
  Strings texts(const std::string& path) {
    Strings found;
    for (engine::Node* node : shownChildren(path))
      if (auto* text = node->getComponent<engine::Text>()) found.push_back(text->text);
    return found;
  }
  std::vector<float> bars() {
    std::vector<float> found;
    for (engine::Node* node : shownChildren("Preview/Values"))
      if (auto* bar = node->getComponent<KeltoKit::UI::FillBar>()) found.push_back(bar->fill->fillAmount());
    return found;
  }
  Strings names(const std::string& path) {
    Strings found;
    for (engine::Node* node : shownChildren(path)) found.push_back(node->name());
    return found;
  }
  // These accessors dereference the panel's references unchecked, so a test that clears one must
  // take what it needs beforehand.
  engine::Button& button() { return *preview().button; }
  std::string buttonText() { return preview().buttonLabel->text; }
  float costAlpha() { return preview().costGroup->alpha; }
  std::string costText() { return preview().costLabel->text; }
  // A green channel below one half counts as red, which leaves the exact shade free to change.
  bool costIsRed() { return preview().costLabel->color.g < 0.5f; }
};

TEST_F(PreviewTest, TheButtonCostAndLinesFollowTheSelectedItemsKindAndState) {
  // One selection and the whole panel expected for it. An empty cost means both a hidden group and
  // an empty label.
  struct Case {
    const char* name;
    std::string id;
    int coins;
    int level;  // set in the upgradable's record; 0: as it is
    std::string key;
    bool pressable;
    std::string cost;  // empty: the cost group is hidden
    bool red;
    size_t icons;
    Strings labels, values;
    std::vector<float> bars;
  };
  // The upgrade costs come from 100 + 20 * level + 0.5 * level * level: level 3 gives 164.5, cut
  // to 164, so 163 coins are one short. An item that is too dear keeps its button pressable and
  // only turns the cost red, because the press is what brings up the refusal. At the highest level
  // there is nothing left to buy, so the cost goes away and the button is off.
  const std::vector<Case> cases = {
      {"active item", "paint_white", 0, 0, "In use", false, "", false, 2, {"Speed", "Grip"}, {}, {0.5f, 0.25f}},
      {"owned item, not active", "paint_black", 0, 0, "Use", true, "", false, 0, {}, {}, {}},
      {"for sale, affordable", "paint_red", 2000, 0, "Buy", true, "1,500", false, 1, {"Speed"}, {}, {0.75f}},
      {"for sale, too dear", "paint_red", 1499, 0, "Buy", true, "1,500", true, 1, {"Speed"}, {}, {0.75f}},
      {"bought in the store", "paint_gold", 2000, 0, "Buy", true, "5,000", true, 0, {}, {}, {}},
      {"unlockable not reached", "paint_blue", 2000, 0, "", false, "", false, 0, {}, {}, {}},
      {"upgradable at level 3, too dear", "perk_coins", 163, 3, "Upgrade", true, "164", true, 1, {"Coin bonus"}, {"+3%"}, {}},
      {"upgradable at level 1", "perk_coins", 2000, 1, "Upgrade", true, "120", false, 1, {"Coin bonus"}, {"+1%"}, {}},
      {"upgradable at its highest level", "perk_coins", 2000, 5, "Upgrade", false, "", false, 1, {"Coin bonus"}, {"+5%"}, {}},
  };
  boot();
  openShop();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A plain item has no price or condition of its own, so ownership is set by hand to reach the
    // state between locked and active.
    if (c.id == "paint_black") item(c.id).SetEnable(true, false);
    if (c.level) item(c.id).save()->level = c.level;
    // Coins are set before selecting, because the panel is filled on selection and a currency
    // change alone doesn't redraw it.
    setCurrency(0, c.coins);
    select(c.id);
    EXPECT_EQ(preview().item(), &item(c.id));
    EXPECT_EQ(buttonText(), c.key);
    EXPECT_EQ(button().interactable, c.pressable);
    EXPECT_EQ(costAlpha(), c.cost.empty() ? 0.0f : 1.0f);
    EXPECT_EQ(costText(), c.cost);
    // The colour is compared only while the cost is visible; a hidden label may keep the colour of
    // an earlier case.
    if (!c.cost.empty()) {
      EXPECT_EQ(costIsRed(), c.red);
    }
    EXPECT_EQ(shownChildren("Preview/Icons").size(), c.icons);
    EXPECT_EQ(texts("Preview/Labels"), c.labels);
    EXPECT_EQ(texts("Preview/Values"), c.values);
    EXPECT_EQ(bars(), c.bars);
    step();  // the lines of this case are freed before the next
  }
}

TEST_F(PreviewTest, OpeningAndListingACategoryPreviewTheCurrentItemAtTheFramesEnd) {
  boot();
  openShop();
  step();
  EXPECT_EQ(preview().item(), &item("paint_white"));
  EXPECT_EQ(buttonText(), "In use");
  // Tabs follow the catalogue's order, so index 2 is perks, after paints and bodies.
  auto& perks = *shopScreen->categoryControllers()[2];
  perks.Start();
  perks.Open();
  // Opening a category hands its current item to the preview by the end of the frame, so the panel
  // is read after a step.
  step();
  EXPECT_EQ(preview().item(), &item("perk_coins"));
  EXPECT_EQ(buttonText(), "Upgrade");
}

TEST_F(PreviewTest, APanelWithoutAButtonStillShowsTheAttributesAndHidesTheCost) {
  boot();
  openShop();
  setCurrency(0, 2000);
  // The reference is taken before the pointer is cleared, since button() would then dereference
  // null. The opened item is in use, which leaves its button off, so it is switched on to give a
  // known state.
  engine::Button& detached = button();
  detached.interactable = true;
  preview().button = nullptr;
  // A marker text: if the panel still wrote to the label without its button, these words would be
  // gone.
  preview().buttonLabel->text = "as designed";
  select("paint_red");
  EXPECT_EQ(texts("Preview/Labels"), Strings{"Speed"});
  EXPECT_EQ(bars(), std::vector<float>{0.75f});
  // The item is affordable and would normally show 1,500, so the hidden cost is due to the missing
  // button alone.
  EXPECT_EQ(costAlpha(), 0.0f);
  EXPECT_EQ(costText(), "");
  EXPECT_EQ(buttonText(), "as designed");
  EXPECT_TRUE(detached.interactable) << "left alone";
}

TEST_F(PreviewTest, UnlockBuysTheItemWithItsSoundAndThenOffersToActivateIt) {
  boot();
  openShop();
  setCurrency(0, 2000);
  select("paint_red");
  // One button serves for buying and activating: the action depends on the item's state at the
  // press. The first press charges 2000 - 1500 = 500 and stops at owned; putting the item to use
  // takes a second.
  ASSERT_TRUE(button().Press());
  EXPECT_EQ(currency(0), 500);
  EXPECT_TRUE(item("paint_red").unlocked());
  EXPECT_FALSE(item("paint_red").active());
  EXPECT_EQ(sfx->clip, clipUnlock);
  EXPECT_EQ(buttonText(), "Use");
  EXPECT_EQ(costAlpha(), 0.0f);

  advance(1.1f);  // the sound has ended, so the next one finds the source free
  ASSERT_TRUE(button().Press());
  EXPECT_TRUE(item("paint_red").active());
  EXPECT_FALSE(item("paint_white").active());
  EXPECT_EQ(sfx->clip, clipActivate);
  EXPECT_EQ(buttonText(), "In use");
  EXPECT_FALSE(button().interactable);
  EXPECT_TRUE(toasts.empty());
}

TEST_F(PreviewTest, ARefusedChargeToastsAndChangesNothing) {
  // The panel is drawn with one balance and pressed with another, so the charge itself must check
  // the coins again.
  struct Case {
    const char* name;
    std::string id;
    int coinsShown, coinsWhenPressed;
  };
  // Both pressed balances are one coin below the price: 1,500 for the paint and 120 for the perk
  // at level 1.
  const std::vector<Case> cases = {
      {"purchase", "paint_red", 2000, 1499},
      {"upgrade", "perk_coins", 2000, 119},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each pass starts from an empty save, otherwise the balance and item states of the purchase
    // case would carry over into the upgrade case.
    clearData();
    boot();
    openShop();
    setCurrency(0, c.coinsShown);
    select(c.id);
    setCurrency(0, c.coinsWhenPressed);  // a currency change alone leaves the panel as it is
    // The list belongs to the fixture and outlives a boot, so toasts from the previous pass are
    // dropped here.
    toasts.clear();
    ASSERT_TRUE(button().Press());
    EXPECT_EQ(toasts, Strings{"Not enough coins"});
    EXPECT_EQ(currency(0), c.coinsWhenPressed);
    // The perk is its category's default and thus unlocked from the start, while the paint must
    // stay locked. Both records begin at level 1.
    EXPECT_EQ(item(c.id).unlocked(), c.id == "perk_coins");
    EXPECT_EQ(item(c.id).save()->level, 1);
    // Each boot makes a new source, so a null clip shows that no effect was played through it.
    EXPECT_EQ(sfx->clip, nullptr) << "no sound for a refused charge";
  }
}

TEST_F(PreviewTest, UpgradeChargesTheLevelsCostAndShowsTheNextLevel) {
  boot();
  openShop();
  setCurrency(0, 1000);
  select("perk_coins");
  ASSERT_TRUE(button().Press());
  // 1000 - 120 = 880. The panel then refills for level 2, whose cost is 100 + 40 + 2 = 142.
  EXPECT_EQ(currency(0), 880);
  EXPECT_EQ(itemAs<KeltoKit::Shop::ItemUpgradable>("perk_coins").level(), 2);
  EXPECT_EQ(sfx->clip, clipUpgrade);
  EXPECT_EQ(texts("Preview/Values"), Strings{"+2%"});
  EXPECT_EQ(costText(), "142");
  EXPECT_EQ(buttonText(), "Upgrade");
}

TEST_F(PreviewTest, TheStagesShowTheActiveItemsTemplates) {
  boot();
  openShop();
  step();  // the item preview's first frame
  EXPECT_EQ(names("Stage/ItemRoot"), Strings{"Model_paint_white"});
  // The count includes the inactive floor, which names() leaves out: one model and one floor.
  EXPECT_EQ(screen("Stage/ItemRoot").childCount(), 2u) << "its hidden floor stays";
  // This stage has no category and waits for an item to change, so the paint that was active on
  // opening doesn't appear on it.
  EXPECT_EQ(names("PlayerStage/ItemRoot"), Strings{});

  item("paint_red").SetEnable(true, false);
  item("paint_red").Activate();
  // Read before a step: the new model stands in and the old one is already hidden, though still a
  // child. The step below frees it and brings the count back to two.
  EXPECT_EQ(names("Stage/ItemRoot"), Strings{"Model_paint_red"});
  EXPECT_EQ(names("PlayerStage/ItemRoot"), Strings{"Model_paint_red"});
  step();
  EXPECT_EQ(screen("Stage/ItemRoot").childCount(), 2u);

  item("body_van").Activate();
  EXPECT_EQ(names("Stage/ItemRoot"), Strings{"Model_paint_red"}) << "another category";
  EXPECT_EQ(names("PlayerStage/ItemRoot"), Strings{"Model_body_van"});

  item("paint_black").SetEnable(true, false);  // a change of an item that is not active
  EXPECT_EQ(names("PlayerStage/ItemRoot"), Strings{"Model_body_van"});
}

TEST_F(PreviewTest, TheActiveItemsStageIsMadeAgainWhenAnActiveItemChanges) {
  boot();
  openShop();
  // Requires exactly one shown car and gives null for an empty stage, so a failure is reported
  // without touching a missing node.
  auto car = [this] {
    std::vector<engine::Node*> shown = shownChildren("CarStage/ItemRoot");
    EXPECT_EQ(shown.size(), 1u);
    return shown.empty() ? nullptr : shown.front();
  };
  engine::Node* first = car();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->name(), "Car");
  item("paint_black").SetEnable(true, false);  // not active: the car stays
  EXPECT_EQ(car(), first);
  item("paint_black").Activate();
  engine::Node* second = car();
  // Compared before the step, while the old node still exists; once it is freed, a new car could
  // be given the same address.
  EXPECT_NE(second, first);
  step();
  EXPECT_EQ(screen("CarStage/ItemRoot").childCount(), 1u) << "the old car is freed";
  // Hiding and showing the screen stands for closing and reopening it.
  shopScreen->node().setActive(false);
  shopScreen->node().setActive(true);
  EXPECT_NE(car(), second) << "made again on every opening";
}

TEST_F(PreviewTest, AStageWhoseTemplateIsMissingStaysEmptyAndSaysSoOnce) {
  boot();
  engine::LogCapture log;
  // The removal has to sit between boot(), which writes the file, and openShop(), which makes the
  // stage. Activating the black paint then asks for the stage a second time, and the log must
  // still hold a single line.
  std::filesystem::remove(assets / "templates/Car.json");
  openShop();
  item("paint_black").Activate();
  EXPECT_TRUE(shownChildren("CarStage/ItemRoot").empty());
  EXPECT_EQ(log.count(engine::LogLevel::Error, "no template \"templates/Car.json\"; the stage stays empty"), 1);
}

TEST_F(PreviewTest, TheShopBadgeShowsWhileTheShopIsNotable) {
  boot();
  engine::Node* badge = world->createNode("Badge");
  // The badge starts inactive so that each activation in the loop is the moment the mark looks at
  // the shop.
  badge->setActive(false);
  auto* image = badge->addComponent<engine::Image>();
  badge->addComponent<KeltoKit::Shop::UI::NotableMark>();
  // Going up to 300 and back to 0 shows that the mark is switched off again as well as on.
  for (int coins : {0, 300, 0}) {
    SCOPED_TRACE(coins);
    setCurrency(0, coins);
    badge->setActive(true);
    EXPECT_EQ(image->enabled(), coins >= 300) << "a van is affordable";
    badge->setActive(false);
  }
}

TEST_F(PreviewTest, WithoutAShopTheScreensShowNothing) {
  // An empty list keeps the app from adding a shop manager, and boot() skips its check for one in
  // this case.
  boot("[]");
  engine::Node* badge = world->createNode("Badge");
  auto* image = badge->addComponent<engine::Image>();
  badge->setActive(false);
  badge->addComponent<KeltoKit::Shop::UI::NotableMark>();
  badge->setActive(true);
  EXPECT_FALSE(image->enabled());
  // The screen is still made from its full template, so its controllers and stages all have to
  // start with no shop to ask.
  openShop();
  step();
  EXPECT_TRUE(shopScreen->categoryControllers().empty());
  EXPECT_TRUE(shopScreen->itemControllers().empty());
  EXPECT_EQ(shopScreen->currentItem(), nullptr);
  EXPECT_EQ(names("Stage/ItemRoot"), Strings{});
  EXPECT_EQ(names("CarStage/ItemRoot"), Strings{});
}

TEST_F(PreviewTest, RemoveChildrenByTypeTakesEveryNodeWithTheTypeOnTheRootOrItsActiveDescendants) {
  boot();
  // A carries the image itself and C only through its child C1, while B has one but is inactive.
  // The search should therefore take A with its child A1, and C1 out of C, and leave B and C.
  engine::Node* root = world->createNode("Root");
  engine::Node* a = world->createNode("A", root);
  a->addComponent<engine::Image>();
  world->createNode("A1", a)->addComponent<engine::Text>();
  engine::Node* b = world->createNode("B", root);
  b->addComponent<engine::Image>();
  b->setActive(false);
  engine::Node* c = world->createNode("C", root);
  c->addComponent<engine::Text>();
  world->createNode("C1", c)->addComponent<engine::Image>();

  KeltoKit::Shop::UITools::RemoveChildrenByType<engine::Image>(*root);
  EXPECT_FALSE(a->activeSelf()) << "hidden at once";
  step();
  // Hidden nodes are freed at the end of the frame, so the children are counted after the step.
  ASSERT_EQ(root->childCount(), 2u);
  EXPECT_EQ(root->child(0), b) << "an inactive node is not searched";
  EXPECT_EQ(root->child(1), c);
  EXPECT_EQ(c->childCount(), 0u);

  c->addComponent<engine::Image>();
  // The node passed in is searched too, in spite of the function's name: C has an image by now and
  // is removed from its parent, leaving B alone.
  KeltoKit::Shop::UITools::RemoveChildrenByType<engine::Image>(*c);  // the root itself has one
  step();
  EXPECT_EQ(root->childCount(), 1u);
}

}  // namespace
}  // namespace kelto_shop_screens_test
