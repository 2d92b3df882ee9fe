/*
 * Checks how the settings record is read from JSON and how its switches answer afterwards. The
 * file tests write a settings file into a temporary assets folder and load it through the engine's
 * resources, getting either a filled record or null with an error in the log. The remaining tests
 * mostly build the record in memory. In both cases the switch list counts once Init has run, so
 * Init comes before the switch queries.
 */
#include "kelto/core/game_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/resources.h"
#include "support/shipped_assets.h"
#include "support/temp_folder.h"

namespace KeltoKit::Manager {
namespace {

// Provides the few assets a settings file may point to: one sprite and two templates. A reference
// to anything else, such as sprites/missing.png, makes the load fail.
class GameSettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::writeFile(folder_.path() / "sprites" / "coin.png", "png");
    testing_support::writeFile(folder_.path() / "templates" / "Dialog.json", R"({"name": "Dialog"})");
    testing_support::writeFile(folder_.path() / "templates" / "Level1.json", R"({"name": "Level1"})");
  }

  // Overwrites the one settings file and reads it through new resources. A second call in the same
  // test ends the first call's resources and with them its templates, so read what you need from
  // one result before loading again. Returns null when the file is refused.
  std::shared_ptr<GameSettings> load(const std::string& json) {
    testing_support::writeFile(folder_.path() / "settings" / "KeltoSettings.json", json);
    // Fresh each time: the cache would answer the first file. Templates live as long as it.
    resources_.emplace(folder_.path());
    return resources_->loadRecord<GameSettings>("settings/KeltoSettings.json");
  }

  // The folder is declared before the resources, so it is removed after them and their files exist
  // as long as they do.
  testing_support::TempFolder folder_;
  std::optional<engine::Resources> resources_;
};

TEST_F(GameSettingsFile, MissingFieldsKeepTheDefaults) {
  // An empty object is a valid file: it loads, and the defaults come from the record itself.
  auto settings = load("{}");
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->mainSceneName, "Main");
  EXPECT_EQ(settings->gameSceneName, "Game");
  EXPECT_TRUE(settings->adsHostZhUrl.empty() && settings->adsHostEnUrl.empty()) << "no server unless named";
  EXPECT_TRUE(settings->spreadHostZhUrl.empty() && settings->spreadHostEnUrl.empty());
  EXPECT_TRUE(settings->gameCategory.empty());
  EXPECT_FALSE(settings->confirmUnlockLevelScreenTemplate);
}

// Reads the shipped file as plain JSON, so the texts are checked just as they are written there.
// The top-level domain .invalid is reserved and never belongs to a real host, so a lookup of such
// a name finds no server.
TEST(ShippedGameSettings, NameOnlyPlaceholderServersSoANormalRunNeverWaitsOnTheNetwork) {
  std::ifstream file(testing_support::shippedAssets() / "settings/KeltoSettings.json");
  const nlohmann::json shipped = nlohmann::json::parse(file);
  for (const char* server : {"adsHostZhUrl", "adsHostEnUrl", "spreadHostZhUrl", "spreadHostEnUrl"}) {
    // Must stop the test when the key is absent, because indexing a const JSON object with a
    // missing key is undefined.
    ASSERT_TRUE(shipped.contains(server)) << server;
    EXPECT_TRUE(shipped[server].get<std::string>().ends_with(".invalid/config") ||
                shipped[server].get<std::string>().ends_with(".invalid/next"))
        << server << ": " << shipped[server];
  }
}

TEST_F(GameSettingsFile, ReadsEveryKindOfField) {
  // Covers nested lists, asset references, enums and a null. A switch type may be given by name or
  // by number: "DEBUG" and 1 are both accepted, and 1 turns out to be LIST in the checks below.
  auto settings = load(R"({
    "gameId": "crossing", "mainSceneName": "Menu", "adsChannel": "desktop",
    "confirmUnlockLevelScreenTemplate": {"asset": "templates/Dialog.json"},
    "gameCategory": [{"categoryName": "City", "levelObjects": [{"asset": "templates/Level1.json"}],
                      "levelUnlockStep": 3, "unlimitLevel": true}],
    "switchers": [{"type": "DEBUG", "value": true}, {"type": 1, "value": true}],
    "currencies": [{"name": "coin", "icon": "sprites/coin.png"}, {"name": "key", "icon": null}],
    "dailyRewardSetting": {"rewardCurrencies": [{"currencyIndex": 0, "count": 100}]},
    "spinWheelSetting": {"rewardCurrencies": [{"currencyIndex": 1, "count": 2, "weight": 30}]},
    "marketInfo": {"marketId": "store", "marketPackage": "com.store"}
  })");
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->mainSceneName, "Menu");
  ASSERT_TRUE(settings->confirmUnlockLevelScreenTemplate);
  // The template was named by path in the file; its name comes from the JSON behind that path,
  // which shows that the reference was resolved.
  EXPECT_EQ(settings->confirmUnlockLevelScreenTemplate->name(), "Dialog");
  ASSERT_EQ(settings->gameCategory.size(), 1u);
  EXPECT_EQ(settings->gameCategory[0].levelUnlockStep, 3);
  EXPECT_TRUE(settings->gameCategory[0].unlimitLevel);
  ASSERT_EQ(settings->gameCategory[0].levelObjects.size(), 1u);
  EXPECT_EQ(settings->gameCategory[0].levelObjects[0]->name(), "Level1");
  ASSERT_EQ(settings->currencies.size(), 2u);
  ASSERT_TRUE(settings->currencies[0].icon);
  EXPECT_EQ(settings->currencies[0].icon->path, "sprites/coin.png");
  // A null icon is accepted and leaves the reference empty, unlike a path to a file that does not
  // exist.
  EXPECT_FALSE(settings->currencies[1].icon);
  EXPECT_EQ(settings->spinWheelSetting.rewardCurrencies.at(0).weight, 30);
  EXPECT_EQ(settings->spinWheelSetting.rewardCurrencies.at(0).currencyIndex, 1);
  EXPECT_EQ(settings->marketInfo.marketPackage, "com.store");

  // Takes the loaded switch list into use; the queries below depend on it.
  settings->Init();
  EXPECT_TRUE(settings->IsSwitcherOn(SwitcherType::DEBUG));
  EXPECT_TRUE(settings->IsSwitcherOn(SwitcherType::LIST));
  // CATEGORY is not in the list, and an unlisted type counts as off.
  EXPECT_FALSE(settings->IsSwitcherOn(SwitcherType::CATEGORY));
}

// One bad value anywhere costs the whole record; no half-filled settings come back. The message
// carries the path to the value, for example gameCategory[0].levelUnlockStep, where 0 is the
// position in the list.
TEST_F(GameSettingsFile, BadFieldsFailTheWholeFileWithOneError) {
  // One capture spans the four loads, so each check looks for a text that just one of them can
  // produce.
  engine::LogCapture capture;
  EXPECT_FALSE(load(R"({"gameCategory": [{"levelUnlockStep": "five"}]})"));
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "gameCategory[0].levelUnlockStep: expected a whole number"), 1);
  EXPECT_FALSE(load(R"({"switchers": [{"type": "TURBO"}]})"));
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "\"TURBO\" is not a known name"), 1);
  EXPECT_FALSE(load(R"({"currencies": [{"name": "coin", "icon": "sprites/missing.png"}]})"));
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "no asset file \"sprites/missing.png\""), 1);
  EXPECT_FALSE(load(R"({"colour": 3})"));
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "no field \"colour\""), 1);
}

// One refused file. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores.
struct UnreadableSettings {
  const char* name;
  std::string json;
  const char* reason;  // the whole line after "settings/KeltoSettings.json: " starts with this
};

class GameSettingsUnreadable : public GameSettingsFile, public ::testing::WithParamInterface<UnreadableSettings> {};

TEST_P(GameSettingsUnreadable, FailsTheFileWithOneErrorNamingIt) {
  engine::LogCapture capture;
  EXPECT_FALSE(load(GetParam().json));
  // Counts lines of every level, so an extra warning fails the test too. It has to stop here on a
  // mismatch, since the next checks index the first line.
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines()[0].level, engine::LogLevel::Error);
  const std::string expected = std::string("settings/KeltoSettings.json: ") + GetParam().reason;
  // Searching backwards from position 0 can match just at the start, so the result is 0 when the
  // line begins with the expected text and npos otherwise.
  EXPECT_EQ(capture.lines()[0].text.rfind(expected, 0), 0u) << capture.lines()[0].text;
}

// Each row goes past a limit or a type. 1e400 is beyond the largest double, about 1.8e308.
// 4294967296 is 2 to the power of 32, too big for a 32-bit field. The 300 brackets exceed the 256
// levels allowed. The last kind is a number where a text belongs.
INSTANTIATE_TEST_SUITE_P(
    Table, GameSettingsUnreadable,
    ::testing::Values(
        UnreadableSettings{"NumberBeyondDouble", R"({"gameCategory": [{"levelUnlockStep": 1e400}]})",
                           "cannot be read: number overflow parsing '1e400'"},
        UnreadableSettings{"WholeNumberBeyondItsField",
                           R"({"dailyRewardSetting": {"rewardCurrencies": [{"currencyIndex": 0, "count": 4294967296}]}})",
                           "dailyRewardSetting.rewardCurrencies[0].count: 4294967296 is out of range"},
        UnreadableSettings{"NumberWhereATextIs", R"({"gameId": 5})", "gameId: expected a text, found a whole number"},
        UnreadableSettings{"NestedTooDeep", R"({"switchers": )" + std::string(300, '[') + std::string(300, ']') + "}",
                           "nested deeper than 256 levels"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(GameSettings, ARepeatedSwitchTypeBeyondTheKnownNamesIsReportedByNumber) {
  GameSettings settings;
  // No enumerator is known for 200, so the error cannot give a name and falls back to the number.
  // The first entry still counts, hence the switch is on.
  const auto unknown = static_cast<SwitcherType>(200);
  settings.switchers = {{unknown, true}, {unknown, false}};
  engine::LogCapture capture;
  settings.Init();
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "switch type 200 is listed twice"), 1);
  EXPECT_TRUE(settings.IsSwitcherOn(unknown));
}

TEST(GameSettings, RepeatedSwitchTypeStopsInitAndKeepsEarlierEntries) {
  GameSettings settings;
  // Init takes the entries in order: LIST on, DEBUG off, then the second DEBUG is an error and
  // ends the pass. RATE comes after it and stays off although it is listed as on.
  settings.switchers = {{SwitcherType::LIST, true}, {SwitcherType::DEBUG, false}, {SwitcherType::DEBUG, true},
                        {SwitcherType::RATE, true}};
  engine::LogCapture capture;
  settings.Init();
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "DEBUG"), 1);
  EXPECT_TRUE(settings.IsSwitcherOn(SwitcherType::LIST));
  EXPECT_FALSE(settings.IsSwitcherOn(SwitcherType::DEBUG));  // the first DEBUG entry stays
  EXPECT_FALSE(settings.IsSwitcherOn(SwitcherType::RATE));   // never reached
}

// Without any entry both queries answer false; a missing switch is not an error.
TEST(GameSettings, UnlistedSwitchIsOff) {
  GameSettings settings;
  settings.Init();
  EXPECT_FALSE(settings.IsSwitcherOn(SwitcherType::DEBUG));
  EXPECT_FALSE(settings.IsFeatureOn(SwitcherType::DEBUG));
}

// A switch whose feature depends on a table. In each row the two flags are opposite, so an answer
// taken from the wrong source gives the wrong value.
struct DerivedSwitchCase {
  SwitcherType type;
  bool listedValue;  // what the switch list says
  bool tableFilled;  // whether the shop / reward table has content
};

class DerivedSwitches : public ::testing::TestWithParam<DerivedSwitchCase> {};

TEST_P(DerivedSwitches, FollowTheirTablesNotTheSwitchList) {
  const DerivedSwitchCase& c = GetParam();
  GameSettings settings;
  settings.switchers = {{c.type, c.listedValue}};
  // The three tables are filled together whichever type is tested; just the one named by the row
  // is queried.
  if (c.tableFilled) {
    // A single category counts as content even though its last field is empty.
    settings.shopItems = {Shop::ItemCategory{"skins", nullptr, {}}};
    settings.dailyRewardSetting.rewardCurrencies = {RewardCurrency{0, 10}};
    settings.spinWheelSetting.rewardCurrencies = {SpinRewardCurrency{{0, 10}, 5}};
  }
  settings.Init();
  // The two queries part ways here: IsFeatureOn goes by the table, while IsSwitcherOn still
  // repeats the list. Code that asks whether to offer the shop or a reward gets different answers
  // from them.
  EXPECT_EQ(settings.IsFeatureOn(c.type), c.tableFilled);
  EXPECT_EQ(settings.IsSwitcherOn(c.type), c.listedValue);
}

// Each type appears twice: listed as on with an empty table, and listed as off with a filled one.
INSTANTIATE_TEST_SUITE_P(Table, DerivedSwitches,
                         ::testing::Values(DerivedSwitchCase{SwitcherType::DAILY_REWARD, true, false},
                                           DerivedSwitchCase{SwitcherType::DAILY_REWARD, false, true},
                                           DerivedSwitchCase{SwitcherType::SPIN_WHEEL, true, false},
                                           DerivedSwitchCase{SwitcherType::SPIN_WHEEL, false, true},
                                           DerivedSwitchCase{SwitcherType::SHOP, true, false},
                                           DerivedSwitchCase{SwitcherType::SHOP, false, true}));

}  // namespace
}  // namespace KeltoKit::Manager
