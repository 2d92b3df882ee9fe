/*
 * Boots the app with generated daily reward and spin wheel screens and gives tests short ways to
 * read them. Both templates are built as JSON text, written as assets and named in the settings,
 * so the screens open through the app manager's own path. bootRewards has to run before the other
 * helpers, which work on the running app. The screen accessors search the UI canvas anew on each
 * call and give null when the screen is not there, while the cell and sector helpers need their
 * screen open.
 */
#include "rewards_world.h"

#include <stdexcept>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "kelto/save/game_save_manager.h"
#include "kelto/shop/shop_manager.h"

namespace rewards_test {
namespace {

using KeltoKit::Manager::KeltoManager;

// The panel component for the template `root`. It fades the node at root/Content, so
// panel("Daily") needs a child "Content" with a CanvasGroup under "Daily".
std::string panel(const std::string& root) {
  return R"({"class": "TweeningCanvas", "contentGroup": {"ref": ")" + root + R"(/Content", "component": "CanvasGroup"}})";
}

// Builds the cells and the list of references to them in one loop, so that itemControllers[d] is
// the cell of day d. References are paths from the template's root: renaming a node means changing
// the paths that lead to it.
std::string dailyTemplate() {
  std::string cells, refs;
  for (int day = 0; day < 7; ++day) {
    // Must match the nesting below, where "Cells" is a child of "Daily" and holds "Day0" to
    // "Day6".
    const std::string path = "Daily/Cells/Day" + std::to_string(day);
    refs += std::string(day ? ", " : "") + R"({"ref": ")" + path + R"(", "component": "DailyRewardItemController"})";
    // Each count starts as "?", so a test that expects an empty text also proves that the screen
    // wrote it.
    cells += std::string(day ? ", " : "") + R"({"name": "Day)" + std::to_string(day) + R"(",
        "components": [{"class": "DailyRewardItemController",
            "itemIcon": {"ref": ")" + path + R"(/Icon", "component": "Image"},
            "itemCount": {"ref": ")" + path + R"(/Count", "component": "Text"},
            "radient": {"ref": ")" + path + R"(/Glow"}, "claimMark": {"ref": ")" + path + R"(/Mark"}}],
        "children": [{"name": "Glow", "components": [{"class": "Image"}]},
                     {"name": "Icon", "components": [{"class": "Image"}]},
                     {"name": "Count", "components": [{"class": "Text", "text": "?"}]},
                     {"name": "Mark", "components": [{"class": "Image"}]}]})";
  }
  // The normal button starts out not interactable, the state the fade-in test relies on until the
  // fade has finished.
  return R"({"name": "Daily",
      "components": [{"class": "DailyRewardController", "itemControllers": [)" + refs + R"(],
          "tweeningCanvas": {"ref": "Daily", "component": "TweeningCanvas"},
          "buttonsClaim": {"ref": "Daily/Content/Buttons"},
          "buttonExBackground": {"ref": "Daily/Content/Buttons/ExBackground"},
          "labelClaimed": {"ref": "Daily/Content/Claimed"},
          "buttonNormal": {"ref": "Daily/Content/Buttons/Normal", "component": "CanvasGroup"}}, )" +
         panel("Daily") + R"(],
      "children": [{"name": "Content", "components": [{"class": "CanvasGroup"}],
                    "children": [{"name": "Buttons", "children": [
                                     {"name": "Normal", "components": [{"class": "CanvasGroup", "interactable": false},
                                                                       {"class": "Button"}]},
                                     {"name": "ExBackground", "components": [{"class": "Image"}]}]},
                                 {"name": "Claimed", "components": [{"class": "Text", "text": "Claimed"}]}]},
                   {"name": "Cells", "children": [)" + cells + R"(]}]})";
}

// The wheel's counterpart, with references collected in sector order. Here the items are plain
// nodes without a component of their own, so picture and count are found by searching below them.
std::string wheelTemplate() {
  std::string sectors, refs;
  for (int sector = 0; sector < 8; ++sector) {
    const std::string name = "Sector" + std::to_string(sector);
    refs += std::string(sector ? ", " : "") + R"({"ref": "Wheel/Root/)" + name + R"("})";
    // Icon and Count share the parent "Prize", so hiding that one node hides both.
    sectors += std::string(sector ? ", " : "") + R"({"name": ")" + name + R"(", "children": [
        {"name": "Prize", "children": [{"name": "Icon", "components": [{"class": "Image"}]},
                                       {"name": "Count", "components": [{"class": "Text", "text": "?"}]}]}]})";
  }
  return R"({"name": "Wheel",
      "components": [{"class": "SpinWheelController", "wheelRoot": {"ref": "Wheel/Root"}, "items": [)" + refs + R"(],
          "tweeningCanvas": {"ref": "Wheel", "component": "TweeningCanvas"},
          "ButtonWithVideo": {"ref": "Wheel/Content/Video", "component": "Button"},
          "ButtonWithTicket": {"ref": "Wheel/Content/Ticket", "component": "Button"}}, )" +
         panel("Wheel") + R"(],
      "children": [{"name": "Content", "components": [{"class": "CanvasGroup"}],
                    "children": [{"name": "Video", "components": [{"class": "Button"}]},
                                 {"name": "Ticket", "components": [{"class": "Button"}]}]},
                   {"name": "Root", "children": [)" + sectors + R"(]}]})";
}

// Gives "" for a missing node, for a picture that is hidden itself or through a parent, and for an
// image without a sprite, so tests need not tell these apart.
std::string pictureOf(engine::Node* node) {
  auto* image = node ? node->getComponentInChildren<engine::Image>() : nullptr;  // active only
  return image && image->sprite ? image->sprite->path : "";
}

}  // namespace

// Templates and sprites are written before the boot, because the settings refer to them by path.
// The one ultraReward switch sets both the calendar and the wheel.
void RewardsWorld::bootRewards(const RewardsSetup& setup) {
  writeAsset("templates/Daily.json", dailyTemplate());
  writeAsset("templates/Wheel.json", wheelTemplate());
  // Starts with a comma because it continues a list of settings that bootWithScreens begins.
  std::string more = R"(, "dailyRewardScreenTemplate": {"asset": "templates/Daily.json"},
      "spinWheelScreenTemplate": {"asset": "templates/Wheel.json"},
      "dailyRewardSetting": {"rewardCurrencies": )" + setup.dailyTable + R"(, "ultraRewardFromShopItems": )" +
                     (setup.ultraReward ? "true" : "false") + R"(},
      "spinWheelSetting": {"rewardCurrencies": )" + setup.wheelTable + R"(, "ultraRewardFromShopItems": )" +
                     (setup.ultraReward ? "true" : "false") + "}";
  if (setup.shop) {
    // The sprite files only have to exist; their content is not an image.
    for (const char* name : {"gold", "silver", "bronze"})
      writeAsset(std::string("sprites/") + name + ".png", "not decoded by the logic");
    // The order matters: tests count on gold, silver, bronze as the order in which locked items
    // are offered.
    more += R"(, "shopItems": [{"name": "paints", "items": [
        {"kind": "Item", "id": "gold", "sprite": "sprites/gold.png"},
        {"kind": "Item", "id": "silver", "sprite": "sprites/silver.png"},
        {"kind": "Item", "id": "bronze", "sprite": "sprites/bronze.png"}]}])";
  }
  bootWithScreens(more);
  step();  // the shop binds its items at its start
}

KeltoKit::GameSave::PlayerLog& RewardsWorld::playerLog() { return KeltoManager::gameSaveManager()->GetPlayerLog(); }

// Writes the log directly, so no event is raised and no currency is granted. The other date merely
// has to differ from kToday. Call it before opening the screen whose state it prepares.
void RewardsWorld::setClaims(int claims, bool lastToday) {
  playerLog().claimTimes = claims;
  playerLog().claimDate = lastToday ? kToday : "2026-01-01";
}

KeltoKit::Rewards::DailyRewardController* RewardsWorld::daily() {
  return uiCanvas().getComponentInChildren<KeltoKit::Rewards::DailyRewardController>();
}
KeltoKit::Rewards::SpinWheelController* RewardsWorld::wheel() {
  return uiCanvas().getComponentInChildren<KeltoKit::Rewards::SpinWheelController>();
}
KeltoKit::UI::RewardScreenController* RewardsWorld::rewardScreen() {
  return uiCanvas().getComponentInChildren<KeltoKit::UI::RewardScreenController>();
}

// Needs a boot with the shop switched on. An unknown id throws, so a misspelt name fails the test
// at once instead of passing on a null pointer.
KeltoKit::Shop::Item& RewardsWorld::item(const std::string& id) {
  for (const auto& candidate : KeltoKit::Shop::ShopManager::instance()->GetCategoryByName("paints")->items)
    if (candidate->id == id) return *candidate;
  throw std::out_of_range("no shop item " + id);
}

KeltoKit::Rewards::DailyRewardItemController& RewardsWorld::cell(int day) {
  // Valid only while the calendar is open; at() throws for a day outside the list.
  return *daily()->itemControllers.at(static_cast<std::size_t>(day));
}
std::string RewardsWorld::cellPicture(int day) {
  engine::Image& icon = *cell(day).itemIcon;
  // Looks at the icon node's own switch, not at its parents, so a picture counts as shown even if
  // something above it is inactive.
  return icon.node().activeSelf() && icon.sprite ? icon.sprite->path : "";
}
std::string RewardsWorld::cellCount(int day) { return cell(day).itemCount->text; }
bool RewardsWorld::cellGlows(int day) { return cell(day).radient->activeSelf(); }
bool RewardsWorld::cellMarked(int day) { return cell(day).claimMark->activeSelf(); }

std::string RewardsWorld::sectorPicture(int sector) { return pictureOf(wheel()->items.at(static_cast<std::size_t>(sector)).get()); }
std::string RewardsWorld::sectorCount(int sector) {
  // Passing true includes inactive nodes, so the count can be read even when the prize is hidden;
  // the picture lookup skips those.
  return wheel()->items.at(static_cast<std::size_t>(sector))->getComponentInChildren<engine::Text>(true)->text;
}

}  // namespace rewards_test
