#pragma once
// A small game over the framework, for the framework's own tests: its level templates and game
// scene stand where a real game's would, so these tests need no real game.
#include <filesystem>
#include <string_view>

namespace testing_support {

// The framework's components and the test screens (support/test_screens.h), by their names.
void registerTestGame();

// The test game alone in `assets`: scene "Boot" (the app manager with its "UICanvas"), "Main"
// (the framework's DummyMain) and "Game" (DummyGame building the level below "Game/Level"), the
// level templates "templates/test_game/Level0.json" .. "Level2.json" (nodes "Level0" ..
// "Level2"), the waiting confirmation dialog "templates/test_game/Confirm.json" and daily reward
// screen "templates/test_game/Daily.json", and writeTestGameSettings().
void writeTestGame(const std::filesystem::path& assets);
// The settings asset: categories "A" and "B" of `levels` levels whose templates go Level0,
// Level1, Level2, Level0, ... (unlock step 5), currencies "coin" and "key", and the test screens
// as the unlock, remove-ads and spin-wheel confirmations and the daily reward screen.
void writeTestGameSettings(const std::filesystem::path& assets, int levels = 12);

// A bare app in `assets`: scene "Boot" (the app manager with its "UICanvas" and an English
// localization manager reading "localization/en.json", an empty table unless one is there;
// disabled when `localizationEnabled` is false), scene "Main" of an empty node, and
// `settingsJson` as the settings asset.
void writeLocalizedApp(const std::filesystem::path& assets, std::string_view settingsJson,
                       bool localizationEnabled = true);

// The shipped app with the test game in the real game's place: the framework's part of the
// shipped assets (the boot and main scenes, the settings asset, the UI templates, texts, sprites
// and sounds), the settings asset's levels made the test game's (as many, in the same
// categories), the shop's items written into the settings with the test game's item template
// "templates/test_game/ShopItem.json" in place of the game's, a plain node as the shop screen's
// stage of the active items ("templates/shop/stage.json", the game's dressed car), and a Game
// scene of the test game's DummyGame beside the shipped game canvas.
void writeShippedAppWithTestGame(const std::filesystem::path& assets);

}  // namespace testing_support
