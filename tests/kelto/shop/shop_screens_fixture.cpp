/*
 * Builds a complete shop around the screen tests: it writes the catalogue, texts and templates as
 * JSON assets, boots the app on them, and then puts up the shop screen. boot() must run before
 * openShop(), which loads a template and hands over sound clips that boot() prepared. The screen
 * helpers in turn read the screen that openShop() leaves in shopScreen, while the item and
 * currency helpers need just the booted app. Toasts are collected for the fixture's whole life,
 * across repeated boots.
 */
#include "shop_screens_fixture.h"

#include <vector>

#include "engine/resources.h"
#include "engine/ui/text.h"
#include "kelto/audio/audio_player.h"
#include "kelto/core/kelto_manager.h"
#include "kelto/events/game_event.h"
#include "kelto/register.h"
#include "kelto/shop/screens/category_controller.h"
#include "kelto/shop/screens/item_controller.h"
#include "kelto/shop/screens/preview_controller.h"
#include "kelto/shop/shop_manager.h"
#include "support/audio_test_support.h"
#include "support/test_game.h"

namespace kelto_shop_screens_test {

using KeltoKit::Manager::GameEvent;
using KeltoKit::Manager::KeltoManager;
using KeltoKit::Shop::CategoryController;
using KeltoKit::Shop::Item;
using KeltoKit::Shop::ItemController;

namespace {

// The default catalogue, whose order and numbers the tests rely on. The white paint is the only
// one with two attributes. The blue one asks for 99 logins, so it stays locked unless a test
// raises the count. The van and the truck share a price, so at 299 coins neither is affordable and
// at 300 both are. The perk costs 120, 142 and 164 at levels 1 to 3, from 100 + 20 * level + 0.5 *
// level * level with the fraction cut off.
constexpr std::string_view kShopItems = R"([
  {"name": "paints", "items": [
    {"id": "paint_white", "defaultItem": true, "itemTemplate": {"asset": "templates/Model_paint_white.json"},
     "attributes": [{"label": "ATTR_SPEED", "value": 0.5}, {"label": "ATTR_GRIP", "value": 0.25}]},
    {"kind": "ItemPurchasable", "id": "paint_red", "type": "PURCHASE", "cost": 1500,
     "itemTemplate": {"asset": "templates/Model_paint_red.json"}, "attributes": [{"label": "ATTR_SPEED", "value": 0.75}]},
    {"kind": "ItemPurchasable", "id": "paint_gold", "type": "IAP", "cost": 5000,
     "itemTemplate": {"asset": "templates/Model_paint_gold.json"}},
    {"kind": "ItemUnlockable", "id": "paint_blue", "type": "LOGINS", "threshold": 99,
     "itemTemplate": {"asset": "templates/Model_paint_blue.json"}},
    {"id": "paint_black", "itemTemplate": {"asset": "templates/Model_paint_black.json"}}]},
  {"name": "bodies", "items": [
    {"id": "body_box", "defaultItem": true, "itemTemplate": {"asset": "templates/Model_body_box.json"}},
    {"kind": "ItemPurchasable", "id": "body_van", "type": "PURCHASE", "cost": 300,
     "itemTemplate": {"asset": "templates/Model_body_van.json"}},
    {"kind": "ItemPurchasable", "id": "body_truck", "type": "PURCHASE", "cost": 300,
     "itemTemplate": {"asset": "templates/Model_body_truck.json"}}]},
  {"name": "perks", "items": [
    {"kind": "ItemUpgradable", "id": "perk_coins", "defaultItem": true, "currencyIndex": 0, "basePrice": 100,
     "scaleFactor": 0.5, "growAmount": 20, "maxLevel": 5, "itemTemplate": {"asset": "templates/Model_perk_coins.json"}}]}])";

// Must name each item of the catalogue above: boot() writes one template per id, and an item added
// there without an entry here would point to a file that doesn't exist.
constexpr const char* kModelIds[] = {"paint_white", "paint_red", "paint_gold", "paint_blue", "paint_black",
                                     "body_box",    "body_van",  "body_truck", "perk_coins"};

// Category names and item ids serve as text keys themselves. The values differ from their keys, so
// a label that shows a raw key is told apart from a translated one. A new item or category needs a
// line here to get a readable name.
constexpr std::string_view kTexts = R"({"items": [
  {"key": "paints", "value": "Paints"}, {"key": "bodies", "value": "Bodies"}, {"key": "perks", "value": "Perks"},
  {"key": "paint_white", "value": "White"}, {"key": "paint_red", "value": "Red"},
  {"key": "paint_gold", "value": "Gold"}, {"key": "paint_blue", "value": "Blue"},
  {"key": "paint_black", "value": "Black"}, {"key": "body_box", "value": "Box"}, {"key": "body_van", "value": "Van"},
  {"key": "body_truck", "value": "Truck"}, {"key": "perk_coins", "value": "Coin bonus"},
  {"key": "ATTR_SPEED", "value": "Speed"}, {"key": "ATTR_GRIP", "value": "Grip"},
  {"key": "ITEM_LEVEL", "value": "Level {0}"},
  {"key": "ACTIVATE", "value": "Use"}, {"key": "ACTIVATED", "value": "In use"},
  {"key": "UNLOCK", "value": "Buy"}, {"key": "UPGRADE", "value": "Upgrade"},
  {"key": "LOCALIZATION_KEY_NOT_ENOUGH_COIN", "value": "Not enough coins"},
  {"key": "LOCALIZATION_KEY_ALL_ITEM_UNLOCKED", "value": "Everything is unlocked"},
  {"key": "LOCALIZATION_KEY_NO_VIDEO", "value": "No video"},
  {"key": "LOCALIZATION_KEY_VIDEO_NOT_FINISH", "value": "Watch it to the end"}]})";

// References are paths that begin with the template's own root name, so renaming a node means
// changing each path through it. The selection mark and badge start hidden, and the question mark
// makes a label that was not filled in easy to spot.
constexpr std::string_view kTab = R"({"name": "Tab",
  "components": [{"class": "Image"}, {"class": "Button"},
    {"class": "ShopCategoryController", "image": {"ref": "Tab", "component": "Image"},
     "button": {"ref": "Tab", "component": "Button"}, "selectMark": {"ref": "Tab/Selected"},
     "notableMark": {"ref": "Tab/Badge"}}],
  "children": [{"name": "Selected", "active": false}, {"name": "Badge", "active": false},
               {"name": "Label", "components": [{"class": "Text", "text": "?"}]}]})";

// The three marks start visible, unlike those of the tab, so the controller has to hide the ones
// that don't apply. A mark it forgot would show up in a test.
constexpr std::string_view kEntry = R"({"name": "Entry",
  "components": [{"class": "Image"},
    {"class": "ItemController", "icon": {"ref": "Entry", "component": "Image"}, "activeMark": {"ref": "Entry/Active"},
     "lockedMark": {"ref": "Entry/Locked"}, "notableMark": {"ref": "Entry/Badge"},
     "levelLabel": {"ref": "Entry/Level", "component": "Text"}, "nameLabel": {"ref": "Entry/Name", "component": "Text"}}],
  "children": [{"name": "Active"}, {"name": "Locked"}, {"name": "Badge"},
               {"name": "Level", "components": [{"class": "Text", "text": "?"}]},
               {"name": "Name", "components": [{"class": "Text", "text": "?"}]}]})";

// The whole screen: tab and list roots, the preview panel and three stages. The panel's line
// templates sit under the inactive Parts node, so they can be copied without being seen
// themselves. The stages differ in what they follow: Stage is tied to paints, PlayerStage names no
// category, and CarStage loads its template by file path. The hidden Floor under the first stage
// is there to show that clearing a stage leaves foreign inactive children alone.
constexpr std::string_view kShop = R"({"name": "Shop",
  "components": [{"class": "ShopController", "categoryRoot": {"ref": "Shop/Tabs"},
    "categoryControllerTemplate": {"asset": "templates/ShopTab.json", "component": "ShopCategoryController"},
    "listRoot": {"ref": "Shop/List"},
    "itemControllerTemplate": {"asset": "templates/ShopEntry.json", "component": "ItemController"}}],
  "children": [
    {"name": "Tabs"}, {"name": "List"},
    {"name": "Preview", "components": [{"class": "PreviewController",
       "iconRoot": {"ref": "Shop/Preview/Icons"}, "labelRoot": {"ref": "Shop/Preview/Labels"},
       "valueRoot": {"ref": "Shop/Preview/Values"},
       "iconTemplate": {"ref": "Shop/Preview/Parts/Icon", "component": "Image"},
       "nameLabelTemplate": {"ref": "Shop/Preview/Parts/Name", "component": "Text"},
       "levelLabelTemplate": {"ref": "Shop/Preview/Parts/Level", "component": "Text"},
       "valueFillBarTemplate": {"ref": "Shop/Preview/Parts/Bar", "component": "FillBar"},
       "costGroup": {"ref": "Shop/Preview/Cost", "component": "CanvasGroup"},
       "costLabel": {"ref": "Shop/Preview/Cost/Label", "component": "Text"},
       "button": {"ref": "Shop/Preview/Button", "component": "Button"},
       "buttonLabel": {"ref": "Shop/Preview/Button/Label", "component": "Text"}}],
     "children": [
       {"name": "Icons"}, {"name": "Labels"}, {"name": "Values"},
       {"name": "Parts", "active": false, "children": [
         {"name": "Icon", "components": [{"class": "Image"}]},
         {"name": "Name", "components": [{"class": "Text"}]},
         {"name": "Level", "components": [{"class": "Text"}]},
         {"name": "Bar", "components": [{"class": "FillBar", "fill": {"ref": "Shop/Preview/Parts/Bar/Fill", "component": "Image"}}],
          "children": [{"name": "Fill", "components": [{"class": "Image", "type": "Filled"}]}]}]},
       {"name": "Cost", "components": [{"class": "CanvasGroup"}],
        "children": [{"name": "Label", "components": [{"class": "Text", "text": "?"}]}]},
       {"name": "Button", "components": [{"class": "Button"}],
        "children": [{"name": "Label", "components": [{"class": "Text", "text": "?"}]}]}]},
    {"name": "Stage", "components": [{"class": "ItemPreview", "itemRoot": {"ref": "Shop/Stage/ItemRoot"}, "categoryName": "paints"}],
     "children": [{"name": "ItemRoot", "children": [{"name": "Floor", "active": false}]}]},
    {"name": "PlayerStage", "components": [{"class": "PlayerPreview", "itemRoot": {"ref": "Shop/PlayerStage/ItemRoot"}}],
     "children": [{"name": "ItemRoot"}]},
    {"name": "CarStage", "components": [{"class": "ActiveItemsStage", "itemRoot": {"ref": "Shop/CarStage/ItemRoot"},
                                         "stageTemplate": "templates/Car.json"}],
     "children": [{"name": "ItemRoot"}]}]})";

}  // namespace

// 1/64 is a power of two and exact in a float, so adding it up frame by frame brings no rounding
// error. The components are registered here because the templates name them by class.
ShopScreensTest::ShopScreensTest() : AppWorld(1.0f / 64) {
  KeltoKit::registerComponents();
  GameEvent::ToastPoped.add(this, [this](const std::string& text) { toasts.push_back(text); });
}

// The event is static and its listener writes to this fixture's list, so it must go before the
// list does.
ShopScreensTest::~ShopScreensTest() { GameEvent::ToastPoped.remove(this); }

// Assets are written before the world starts, since the app reads its catalogue and texts while
// booting. An empty argument selects the default catalogue, and "[]" gives an app without a shop.
// A test may call this again to start over with a new world.
void ShopScreensTest::boot(std::string_view shopItemsJson, bool withAds) {
  // The model templates are bare named nodes: the stages are checked by node name, so nothing more
  // is needed.
  for (const char* id : kModelIds)
    writeAsset("templates/Model_" + std::string(id) + ".json", R"({"name": "Model_)" + std::string(id) + R"("})");
  writeAsset("templates/ShopTab.json", kTab);
  writeAsset("templates/ShopEntry.json", kEntry);
  writeAsset("templates/Shop.json", kShop);
  writeAsset("templates/Car.json", R"({"name": "Car"})");
  writeAsset("localization/en.json", kTexts);
  // The order of the currencies fixes their indices: 0 is the coin, 1 the key.
  testing_support::writeLocalizedApp(
      assets, R"({"currencies": [{"name": "coin"}, {"name": "key"}], "shopItems": )" +
                  std::string(shopItemsJson.empty() ? kShopItems : shopItemsJson) + "}");
  startWorld();
  // The first frame lets the app manager add the shop, the second gives the shop its own first
  // frame.
  bootApp(2);
  // An app without categories has no shop manager, so the check would fail there by design. A
  // failed ASSERT leaves only this function, and the calling test goes on.
  if (shopItemsJson != "[]") {
    ASSERT_TRUE(KeltoKit::Shop::ShopManager::instance()) << "the app manager added no shop manager";
  }

  // A player with known sources and clips, so a test can tell from the clip on sfx which sound was
  // played.
  engine::Node* player = world->createNode("AudioPlayer");
  auto* audio = player->addComponent<KeltoKit::Audio::AudioPlayer>();
  audio->musicAudioSource = world->createNode("Music", player)->addComponent<engine::AudioSource>();
  sfx = world->createNode("SFX", player)->addComponent<engine::AudioSource>();
  // The pool holds a single source, so a second effect needs the first to have ended. The clips
  // below last one second, and a test that expects two sounds in a row has to advance past that.
  audio->sfxAudioSourcePool.push_back(sfx);
  audio->bgmClip = audio_test::clipOf(60, "audio/bgm.ogg");
  audio->buttonClip = audio_test::clipOf(0.1f, "audio/click.wav");
  clipUnlock = audio_test::clipOf(1, "audio/unlock.wav");
  clipUpgrade = audio_test::clipOf(1, "audio/upgrade.wav");
  clipActivate = audio_test::clipOf(1, "audio/activate.wav");

  // The test's ads manager stands in for the app's own.
  engine::Node* adsNode = KeltoManager::adsManagerNode();
  ASSERT_TRUE(adsNode);
  // The app's own ads component is found by its interface, whatever its class. Two components
  // answering to that interface on one node would leave it open which one is asked.
  for (std::size_t i = 0; i < adsNode->componentCount(); ++i)
    if (dynamic_cast<KeltoKit::UI::IInGameAds*>(adsNode->component(i))) world->destroy(adsNode->component(i));
  // Lets the destruction take effect before the fake is added in the old one's place.
  step();
  // Without the flag the node is left with no ads component at all, which is the case of an app
  // that has no video to offer.
  if (withAds) ads = adsNode->addComponent<FakeVideoAds>();
}

// Needs the template and clips from boot(). The result is also kept in shopScreen, where the other
// helpers find it, so a second call turns them to the new screen.
KeltoKit::Shop::ShopController& ShopScreensTest::openShop() {
  engine::Node* shopTemplate = world->resources().loadTemplate("templates/Shop.json");
  // EXPECT, not ASSERT, because ASSERT can only be used in a function that returns void.
  EXPECT_TRUE(shopTemplate);
  shopScreen = world->instantiate(*shopTemplate)->getComponent<KeltoKit::Shop::ShopController>();
  auto* preview = shopScreen->node().findByPath("Preview")->getComponent<KeltoKit::Shop::PreviewController>();
  // The JSON gives the panel no clips, so they are set here, before the step that runs its first
  // frame.
  preview->clipUnlock = clipUnlock;
  preview->clipUpgrade = clipUpgrade;
  preview->clipActivate = clipActivate;
  step();  // the screen's first frame: the previews start and the current item is picked
  return *shopScreen;
}

// Goes through the categories' lists and returns the first match, so ids have to be unique across
// the catalogue. It asks the shop manager without a check and is of use only when a shop was
// booted.
Item& ShopScreensTest::item(std::string_view id) {
  for (const auto& [name, group] : KeltoKit::Shop::ShopManager::instance()->groupDictionary())
    for (Item* candidate : group)
      if (candidate->id == id) return *candidate;
  ADD_FAILURE() << "no shop item " << id;
  // A reference must refer to something even when the id is unknown: the failure is recorded and
  // the test continues on an empty, unbound item.
  static Item none;
  return none;
}

int ShopScreensTest::currency(int index) { return KeltoManager::instance()->GetCurrency(index); }

// The manager takes a change, not a balance, so the difference is passed: from 2000 to 1499 it is
// -501. Its arguments are the other way round, amount first and index second.
void ShopScreensTest::setCurrency(int index, int amount) {
  KeltoManager::instance()->UpdateCurrency(amount - currency(index), index);
}

// Only entries visible in the hierarchy count, so hidden ones that are still in the controller's
// list are left out.
std::vector<std::string> ShopScreensTest::listedIds() const {
  std::vector<std::string> ids;
  for (const auto& entry : shopScreen->itemControllers())
    if (entry && entry->node().activeInHierarchy()) ids.push_back(entry->item()->id);
  return ids;
}

// Reads the label's text, not the category's name, so the result shows whether the tab was
// translated.
std::vector<std::string> ShopScreensTest::tabNames() const {
  std::vector<std::string> names;
  for (const auto& tab : shopScreen->categoryControllers())
    if (tab) names.push_back(tab->node().findByPath("Label")->getComponent<engine::Text>()->text);
  return names;
}

// A tab counts only when its selected flag, its visible mark and its blocked button agree; one
// that is half switched is left out and shows up as a missing index. Empty slots are skipped but
// keep their place, so the indices match the controller list.
std::vector<int> ShopScreensTest::highlightedTabs() const {
  std::vector<int> highlighted;
  const auto& tabs = shopScreen->categoryControllers();
  for (std::size_t i = 0; i < tabs.size(); ++i)
    if (tabs[i] && tabs[i]->selected && tabs[i]->selectMark->activeSelf() && !tabs[i]->button->interactable)
      highlighted.push_back(static_cast<int>(i));
  return highlighted;
}

// Paths start below the screen's root, as in "Preview/Icons". A wrong path records a failure and
// returns the root, so the caller still holds a valid node.
engine::Node& ShopScreensTest::screen(std::string_view path) const {
  engine::Node* node = shopScreen->node().findByPath(path);
  if (!node) {
    ADD_FAILURE() << "no node " << path << " in the shop screen";
    return shopScreen->node();
  }
  return *node;
}

}  // namespace kelto_shop_screens_test
