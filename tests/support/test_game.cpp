/*
 * Writes scenes, templates and settings as JSON text into an assets folder from which the app
 * manager can boot. Three set-ups share the same pieces: the test game alone, a bare localized
 * app, and the shipped framework assets with the test game put in. The scenes name their
 * components by class, so registerTestGame() registers the waiting screens under the names that
 * the templates carry. In the shipped set-up the copies come first, and the test game's files then
 * replace or join them.
 */
#include "support/test_game.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/reflection.h"
#include "kelto/register.h"
#include "support/shipped_assets.h"
#include "support/temp_folder.h"
#include "support/test_screens.h"

namespace testing_support {

namespace {

namespace fs = std::filesystem;

// Levels beyond this count reuse the templates in turn: level 4 gets Level1, as 4 % 3 is 1. The
// tests of the shipped set-up expect the same cycle of three.
constexpr int kLevelTemplates = 3;

std::string levelTemplatePath(int index) { return "templates/test_game/Level" + std::to_string(index) + ".json"; }
constexpr std::string_view kShopItemTemplate = "templates/test_game/ShopItem.json";
// Where the shop screen finds the game's stage of the active items (the car game's dressed car).
constexpr std::string_view kShopStageTemplate = "templates/shop/stage.json";

// The "ref" values are node paths from the top of the scene, so renaming a node here means
// changing the paths that lead to it.
constexpr std::string_view kBootScene = R"({"nodes": [{"name": "KeltoManager",
    "components": [{"class": "KeltoManager", "gameSettings": {"asset": "settings/KeltoSettings.json"},
                    "UICanvas": {"ref": "KeltoManager/UICanvas"}}],
    "children": [{"name": "UICanvas"}]}]})";
constexpr std::string_view kMainScene = R"({"nodes": [{"name": "Main", "components": [{"class": "DummyMain"}]}]})";
// A bare node without the "nodes" list around it, so that one scene can hold it alone and another
// can put the game canvas beside it.
constexpr std::string_view kGameNode = R"({"name": "Game",
    "components": [{"class": "DummyGame", "levelRoot": {"ref": "Game/Level"}}], "children": [{"name": "Level"}]})";

// The shipped assets the framework brings: everything but the real game's scenes and content.
const fs::path kFrameworkAssets[] = {"scenes/Boot.json", "scenes/Main.json", "settings", "templates/ui",
                                     "localization",     "sprites",          "audio"};

// File and node carry the same index, so a test can tell from a built node's name which template
// its level came from.
void writeLevelTemplates(const fs::path& assets) {
  for (int i = 0; i < kLevelTemplates; ++i)
    writeFile(assets / levelTemplatePath(i), R"({"name": "Level)" + std::to_string(i) + "\"}");
}

// An unreadable file fails the test and gives an empty string, which the JSON parser then rejects
// with an exception.
std::string readShipped(const fs::path& relative) {
  std::ifstream in(shippedAssets() / relative, std::ios::binary);
  if (!in) ADD_FAILURE() << "cannot read the shipped " << relative;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The shipped settings with every level template replaced by the test game's, in turn, the
// shop's item files written into it with the test game's item template in place of the game's,
// and no servers: tests never wait on the network.
std::string shippedSettingsWithTestLevels() {
  // ordered_json keeps the keys in the order of the shipped file when the settings are written out
  // again.
  nlohmann::ordered_json settings = nlohmann::ordered_json::parse(readShipped("settings/KeltoSettings.json"));
  for (const char* server : {"adsHostZhUrl", "adsHostEnUrl", "spreadHostZhUrl", "spreadHostEnUrl"}) settings.erase(server);
  for (auto& category : settings["gameCategory"]) {
    // Starts again for each category: one with five levels gets Level0, Level1, Level2, Level0,
    // Level1.
    int index = 0;
    // The whole entry becomes an object with the single key "asset"; nothing of the shipped entry
    // stays.
    for (auto& level : category["levelObjects"]) level = {{"asset", levelTemplatePath(index++ % kLevelTemplates)}};
  }
  for (auto& category : settings["shopItems"]) {
    for (auto& item : category["items"]) {
      // An item kept in its own file is read in first, because its "itemTemplate" is inside that
      // file and the next line has to find it. Items already written out in the settings skip this
      // step.
      if (item.contains("asset")) item = nlohmann::ordered_json::parse(readShipped(item["asset"].get<std::string>()));
      if (item.contains("itemTemplate")) item["itemTemplate"] = {{"asset", kShopItemTemplate}};
    }
  }
  return settings.dump(2);
}

}  // namespace

void registerTestGame() {
  KeltoKit::registerComponents();
  engine::registerComponent<WaitingConfirmDialog>("WaitingConfirmDialog");
  engine::registerComponent<WaitingDailyReward>("WaitingDailyReward");
  engine::registerComponent<WaitingSpinWheel>("WaitingSpinWheel");
}

void writeTestGame(const fs::path& assets) {
  writeFile(assets / "scenes/build.json", R"(["Boot", "Main", "Game"])");
  writeFile(assets / "scenes/Boot.json", kBootScene);
  writeFile(assets / "scenes/Main.json", kMainScene);
  writeFile(assets / "scenes/Game.json", R"({"nodes": [)" + std::string(kGameNode) + "]}");
  writeLevelTemplates(assets);
  writeFile(assets / "templates/test_game/Confirm.json",
            R"({"name": "Confirm", "components": [{"class": "WaitingConfirmDialog"}]})");
  writeFile(assets / "templates/test_game/Daily.json",
            R"({"name": "Daily", "components": [{"class": "WaitingDailyReward"}]})");
  writeTestGameSettings(assets);
}

void writeTestGameSettings(const fs::path& assets, int levels) {
  std::string list;
  // The comma goes before each entry but the first, so no count leaves a stray one: 4 levels give
  // Level0, Level1, Level2, Level0, and 0 levels give an empty list that is still valid JSON. Both
  // categories receive the same list.
  for (int i = 0; i < levels; ++i)
    list += std::string(i ? "," : "") + R"({"asset": ")" + levelTemplatePath(i % kLevelTemplates) + R"("})";
  writeFile(assets / "settings/KeltoSettings.json", R"({
    "gameCategory": [{"categoryName": "A", "levelObjects": [)" + list + R"(]},
                     {"categoryName": "B", "levelObjects": [)" + list + R"(]}],
    "currencies": [{"name": "coin"}, {"name": "key"}],
    "confirmUnlockLevelScreenTemplate": {"asset": "templates/test_game/Confirm.json"},
    "confirmRemoveAdsScreenTemplate": {"asset": "templates/test_game/Confirm.json"},
    "confirmSpinWheelScreenTemplate": {"asset": "templates/test_game/Confirm.json"},
    "dailyRewardScreenTemplate": {"asset": "templates/test_game/Daily.json"}
  })");
}

void writeLocalizedApp(const fs::path& assets, std::string_view settingsJson, bool localizationEnabled) {
  writeFile(assets / "settings/KeltoSettings.json", settingsJson);
  writeFile(assets / "scenes/build.json", R"(["Boot", "Main"])");
  writeFile(assets / "scenes/Main.json", R"({"nodes": [{"name": "MainRoot"}]})");
  writeFile(assets / "scenes/Boot.json", R"({"nodes": [{"name": "KeltoManager",
      "components": [{"class": "KeltoManager", "gameSettings": {"asset": "settings/KeltoSettings.json"},
                      "UICanvas": {"ref": "KeltoManager/UICanvas"}}],
      "children": [{"name": "UICanvas"},
                   {"name": "Localization", "components": [{"class": "LocalizationManager", "enabled": )" +
                                                   std::string(localizationEnabled ? "true" : "false") + R"(,
                       "defaultyLanguage": "ENGLISH", "localizationOthers": "localization/en.json"}]}]}]})");
  // A table already in place is kept, so a test may write its own texts before this call as well
  // as after it.
  if (!fs::exists(assets / "localization/en.json")) writeFile(assets / "localization/en.json", R"({"items": []})");
}

void writeShippedAppWithTestGame(const fs::path& assets) {
  // Has to come first: the "settings" folder brings the shipped settings file, and copying it
  // later would overwrite the test game's version written below.
  for (const fs::path& part : kFrameworkAssets) copyShipped(part, assets);
  writeFile(assets / "scenes/build.json", R"(["Boot", "Main", "Game"])");
  writeLevelTemplates(assets);
  // Of the templates only "templates/ui" is copied, so the item template and the stage that the
  // shop refers to need plain nodes in their places.
  writeFile(assets / kShopItemTemplate, R"({"name": "ShopItem"})");
  writeFile(assets / kShopStageTemplate, R"({"name": "ShopStage"})");
  writeFile(assets / "settings/KeltoSettings.json", shippedSettingsWithTestLevels());
  writeFile(assets / "scenes/Game.json",
            R"({"nodes": [)" + std::string(kGameNode) +
                R"(, {"name": "GameCanvas", "template": "templates/ui/game_canvas.json"}]})");
}

}  // namespace testing_support
