// The localization manager: the language rule, loading the table at start, lookups, the font,
// broken tables, and the app's own two tables.
#include "kelto/localization/localization_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/device.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "kelto/core/constants.h"
#include "kelto/register.h"
#include "support/app_world.h"
#include "support/temp_folder.h"

namespace {

using KeltoKit::Localization::LocalizationManager;
using Language = LocalizationManager::Language;

// Both tables hold HELLO with different values, so a single lookup tells which of them was loaded.
constexpr const char* kChinese = R"({"items": [{"key": "HELLO", "value": "你好"}]})";
// "version" and "note" are extra keys that loading has to ignore.
constexpr const char* kEnglish = R"({"version": 3, "items": [{"key": "HELLO", "value": "Hello", "note": "greeting"},
                                                             {"key": "BYE", "value": "Bye"}]})";

// The device language is shared by the whole process, so the fixture saves it before a test can
// change it and puts it back at the end. Otherwise a case that sets Chinese would leak into later
// tests.
class LocalizationManagerTest : public ::testing::Test {
 protected:
  LocalizationManagerTest() : savedLanguage(engine::device().language) {
    write("localization/zh.json", kChinese);
    write("localization/en.json", kEnglish);
  }
  ~LocalizationManagerTest() override { engine::device().language = savedLanguage; }

  void write(const std::string& path, const std::string& text) {
    testing_support::writeFile(assets.path() / path, text);
  }

  // A manager with both tables and fonts set, not started yet.
  LocalizationManager& manager(Language language) {
    // Adding the component does not load a table; that waits for the first step. The fields can
    // therefore still be set here, and a test can change them again before it calls start().
    auto* m = world.createNode("LocalizationManager")->addComponent<LocalizationManager>();
    m->defaultyLanguage = language;
    m->localizationChineseSimplified = "localization/zh.json";
    m->localizationOthers = "localization/en.json";
    // No font files are written: the tests only compare the path that font() gives.
    m->fontChinese = "fonts/chinese.ttf";
    m->fontOthers = "fonts/latin.ttf";
    return *m;
  }
  void start() { world.step(1.0f / 60.0f); }

  engine::SystemLanguage savedLanguage;
  // Declared before the world, which reads this path while it is constructed. Members are
  // destroyed in reverse, so the world is gone before the folder is.
  testing_support::TempFolder assets;
  engine::World world{engine::WorldSettings{.assetsRoot = assets.path()}};
};

TEST_F(LocalizationManagerTest, DesignerSettingOrDeviceDecidesTableAndFont) {
  struct Case {
    Language setting;
    engine::SystemLanguage device;
    bool chinese;
  };
  // A setting other than NONE wins over the device: ENGLISH on a Simplified Chinese device stays
  // English. With NONE the device decides, and Traditional Chinese counts as not Chinese, so it
  // gets the other table and the other font.
  const Case cases[] = {{Language::ENGLISH, engine::SystemLanguage::ChineseSimplified, false},
                        {Language::CHINESE, engine::SystemLanguage::English, true},
                        {Language::NONE, engine::SystemLanguage::ChineseSimplified, true},
                        {Language::NONE, engine::SystemLanguage::ChineseTraditional, false},
                        {Language::NONE, engine::SystemLanguage::English, false}};
  for (const Case& c : cases) {
    // Set before start(), because the table is picked and loaded during that step.
    engine::device().language = c.device;
    LocalizationManager& m = manager(c.setting);
    start();
    // Packs both inputs into one number for the failure message: setting 2 with device 5 would
    // print 205.
    SCOPED_TRACE(static_cast<int>(c.setting) * 100 + static_cast<int>(c.device));
    EXPECT_EQ(m.isChinese(), c.chinese);
    EXPECT_EQ(m.GetLocalizedValue("HELLO"), c.chinese ? "你好" : "Hello");
    EXPECT_EQ(m.font(), c.chinese ? "fonts/chinese.ttf" : "fonts/latin.ttf");
    // The next case makes its manager in the same world, so this one is taken out first.
    world.destroy(&m.node());
  }
}

// Following the device, only Simplified Chinese counts as Chinese; a bare "zh" is Simplified.
TEST_F(LocalizationManagerTest, ADeviceLocaleIsChineseWhenItIsSimplifiedChinese) {
  // The region or script after "zh" decides: CN, SG and Hans are Simplified, while TW, HK and Hant
  // are Traditional and use the other table.
  const std::pair<const char*, bool> cases[] = {
      {"zh", true},      {"zh_CN", true},  {"zh_SG", true},   {"zh_Hans", true},
      {"zh_TW", false},  {"zh_HK", false}, {"zh_Hant", false}, {"en_US", false},
  };
  for (const auto& [locale, chinese] : cases) {
    // Going through the tag parser tests the parsing and the manager's rule together, from locale
    // text to looked-up value.
    engine::device().language = engine::parseLanguageTag(locale);
    LocalizationManager& m = manager(Language::NONE);
    start();
    EXPECT_EQ(m.isChinese(), chinese) << locale;
    EXPECT_EQ(m.GetLocalizedValue("HELLO"), chinese ? "你好" : "Hello") << locale;
    world.destroy(&m.node());
  }
}

TEST_F(LocalizationManagerTest, LookupGivesTheKeyUntilLoadedAndForMissingKeys) {
  LocalizationManager& m = manager(Language::ENGLISH);
  // Nothing has stepped the world yet, so the table is still unread and a lookup has only the key
  // to give back.
  EXPECT_FALSE(m.isReady());
  EXPECT_EQ(m.GetLocalizedValue("HELLO"), "HELLO");
  start();
  EXPECT_TRUE(m.isReady()) << "keys other than items, key and value are ignored";
  EXPECT_EQ(m.GetLocalizedValue("HELLO"), "Hello");
  EXPECT_EQ(m.GetLocalizedValue("BYE"), "Bye");
  EXPECT_EQ(m.GetLocalizedValue("MISSING"), "MISSING");
}

TEST_F(LocalizationManagerTest, UnsetTableLeavesTheManagerNotReady) {
  LocalizationManager& m = manager(Language::CHINESE);
  // Only the Chinese path is cleared. The English table is still set, so this also shows that the
  // manager does not fall back to the other language.
  m.localizationChineseSimplified.clear();
  // The capture has to exist before start(), since the warning is logged while the manager starts.
  engine::LogCapture capture;
  start();
  EXPECT_FALSE(m.isReady());
  EXPECT_EQ(m.GetLocalizedValue("HELLO"), "HELLO");
  EXPECT_TRUE(capture.has(engine::LogLevel::Warning, "no localization table"));
}

TEST_F(LocalizationManagerTest, BrokenTableIsOneErrorLineAndNoTable) {
  struct Case {
    const char* text;  // nullptr: no file
    const char* error;
  };
  // One fault per case: a duplicate key, cut-off JSON, no "items" array, an item without a value,
  // and no file at all. A fault rejects the whole table, so in the first case HELLO gives neither
  // "Hi" nor "Hello" but the key itself.
  const Case cases[] = {
      {R"({"items": [{"key": "HELLO", "value": "Hi"}, {"key": "HELLO", "value": "Hello"}]})",
       "the key \"HELLO\" appears twice"},
      {"{\"items\": [", "not JSON"},
      {R"({"entries": []})", "array \"items\""},
      {R"({"items": [{"key": "HELLO"}]})", "items[0] needs a text \"key\" and a text \"value\""},
      {nullptr, "localization/bad.json"}};
  for (const Case& c : cases) {
    // All cases share one path. Without the removal, the last case, which writes nothing, would
    // find the table of the case before it.
    std::filesystem::remove(assets.path() / "localization/bad.json");
    if (c.text) write("localization/bad.json", c.text);
    LocalizationManager& m = manager(Language::ENGLISH);
    // With the setting ENGLISH the manager reads localizationOthers, so this is the path that gets
    // loaded.
    m.localizationOthers = "localization/bad.json";
    // A fresh capture for each case lets the count of error lines start from zero.
    engine::LogCapture capture;
    start();
    EXPECT_FALSE(m.isReady()) << c.error;
    EXPECT_EQ(m.GetLocalizedValue("HELLO"), "HELLO") << c.error;
    EXPECT_EQ(capture.count(engine::LogLevel::Error), 1) << c.error;
    EXPECT_TRUE(capture.has(engine::LogLevel::Error, "localization/bad.json")) << "names the file: " << c.error;
    EXPECT_TRUE(capture.has(engine::LogLevel::Error, c.error)) << c.error;
    world.destroy(&m.node());
  }
}

TEST_F(LocalizationManagerTest, DesignerFieldsLoadFromAFile) {
  // The template names its component by class, so the class must be registered before the template
  // is loaded.
  KeltoKit::registerComponents();
  write("templates/Localization.json", R"({"components": [{"class": "LocalizationManager",
    "defaultyLanguage": "CHINESE", "localizationChineseSimplified": "localization/zh.json",
    "localizationOthers": "localization/en.json", "fontChinese": "fonts/chinese.ttf", "fontOthers": "fonts/latin.ttf"}]})");
  engine::Node* prefab = world.resources().loadTemplate("templates/Localization.json");
  ASSERT_NE(prefab, nullptr);
  auto* m = world.instantiate(*prefab)->getComponent<LocalizationManager>();
  ASSERT_NE(m, nullptr);
  // The file stores the language as text; this checks that it became the enum value.
  EXPECT_EQ(m->defaultyLanguage, Language::CHINESE);
  start();
  EXPECT_EQ(m->GetLocalizedValue("HELLO"), "你好");
  EXPECT_EQ(m->font(), "fonts/chinese.ttf");
}

// The app's tables hold every key the framework looks up, in both languages.
TEST(AppLocalizationTables, HoldTheFrameworksKeys) {
  using KeltoKit::Manager::Constants;
  const std::string keys[] = {Constants::LOCALIZATION_KEY_LEVEL_LABEL,
                              Constants::LOCALIZATION_KEY_LEVEL_LABEL_WITHOUT_CATEGORY,
                              Constants::LOCALIZATION_KEY_ALREADY_NO_ADS,
                              Constants::LOCALIZATION_KEY_NO_VIDEO,
                              Constants::LOCALIZATION_KEY_VIDEO_NOT_FINISH,
                              Constants::LOCALIZATION_KEY_NOT_ENOUGH_COIN,
                              Constants::LOCALIZATION_KEY_ALL_ITEM_UNLOCKED,
                              "LOCALIZATION_KEY_CATEGORY_CITY",
                              "LOCALIZATION_KEY_CATEGORY_DESERT"};
  engine::World world({.assetsRoot = testing_support::shippedAssets()});
  for (Language language : {Language::CHINESE, Language::ENGLISH}) {
    auto* m = world.createNode("LocalizationManager")->addComponent<LocalizationManager>();
    m->defaultyLanguage = language;
    m->localizationChineseSimplified = "localization/zh-Hans.json";
    m->localizationOthers = "localization/en.json";
    world.step(1.0f / 60.0f);
    // Stops here when the table did not load, because each lookup would then return its key and
    // all the keys would be reported as absent.
    ASSERT_TRUE(m->isReady()) << static_cast<int>(language);
    // A missing key comes back unchanged, so a result that differs from the key proves that the
    // table has an entry for it.
    for (const std::string& key : keys) EXPECT_NE(m->GetLocalizedValue(key), key) << key;
    std::string label = m->GetLocalizedValue(Constants::LOCALIZATION_KEY_LEVEL_LABEL);
    // Translations must keep the placeholders: the full label needs both {0} and {1}, the one
    // without a category at least {0}.
    EXPECT_NE(label.find("{0}"), std::string::npos);
    EXPECT_NE(label.find("{1}"), std::string::npos);
    EXPECT_NE(m->GetLocalizedValue(Constants::LOCALIZATION_KEY_LEVEL_LABEL_WITHOUT_CATEGORY).find("{0}"),
              std::string::npos);
    world.destroy(&m->node());
  }
}

}  // namespace
