/*
 * Checks device detection from three sides: the per-app identifier, the language read from locale
 * variables, and the folder for persistent data. The language and folder tests steer the engine
 * through real environment variables, which a guard object clears at first and puts back at the
 * end. The data path is state of the whole process as well, so the folder tests reset it with an
 * empty path after changing variables and again in teardown. The identifier and tag parser are
 * also called directly, which keeps their expected values independent of the machine.
 */
#include "engine/device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <regex>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Sets environment variables for one test and puts the previous values back afterwards.
class ScopedEnvironment {
 public:
  // Clears the named variables, so a test starts without values from the developer's shell. An
  // absent variable is saved as nullopt, which keeps it distinct from one that is set but empty.
  explicit ScopedEnvironment(std::vector<const char*> names) {
    for (const char* name : names) {
      const char* value = std::getenv(name);
      // The value is copied before unsetenv, since getenv's pointer may not outlive that call. A
      // name listed twice keeps its first entry, because emplace does not overwrite.
      saved_.emplace(name, value ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }
  // A copy would restore the variables as soon as the first of the two objects died, in the middle
  // of a test.
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  // Does not save anything, so a name that was not given to the constructor would keep its new
  // value after the test.
  void set(const char* name, const char* value) { ::setenv(name, value, 1); }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(DeviceUniqueId, IsStablePerAppAndDiffersBetweenApps) {
  // The id depends on the machine running the test, so its form and its relation to other ids are
  // checked, not its value.
  const std::string id = detectDevice("Crossing").uniqueId;
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
  EXPECT_EQ(detectDevice("Crossing").uniqueId, id);
  EXPECT_NE(detectDevice("Tiles").uniqueId, id);
}

TEST(DeviceUniqueId, HashNeverChanges) {
  // Values worked out independently; a save file written under an id must stay readable.
  EXPECT_EQ(makeUniqueId("0123456789abcdef0123456789abcdef", "Crossing"), "516d8c3dd0f23a75270ac79e04c40b06");
  EXPECT_EQ(makeUniqueId("", ""), "af63c74c8601c8dd789ea7398d40a86a");
}

TEST(DeviceUniqueId, MachineAndAppNameDoNotRunTogether) {
  // Joined without a separator, both pairs would give "abc" and so the same id.
  EXPECT_NE(makeUniqueId("ab", "c"), makeUniqueId("a", "bc"));
  EXPECT_NE(makeUniqueId("machine-1", "App"), makeUniqueId("machine-2", "App"));
}

TEST(DeviceLanguage, ParseLanguageTagTable) {
  // A script subtag outranks the region: zh-Hans-HK is simplified although zh_HK is traditional.
  // The language part must match as a whole, so zhx is unknown.
  const std::pair<const char*, SystemLanguage> cases[] = {
      {"zh_CN", SystemLanguage::ChineseSimplified},
      {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
      {"zh_SG", SystemLanguage::ChineseSimplified},
      {"zh_Hans", SystemLanguage::ChineseSimplified},
      {"zh-Hans-HK", SystemLanguage::ChineseSimplified},
      {"zh-cn", SystemLanguage::ChineseSimplified},
      {"zh_TW", SystemLanguage::ChineseTraditional},
      {"zh_HK.Big5", SystemLanguage::ChineseTraditional},
      {"zh_MO", SystemLanguage::ChineseTraditional},
      {"zh_Hant", SystemLanguage::ChineseTraditional},
      {"zh-Hant-CN", SystemLanguage::ChineseTraditional},
      {"zh", SystemLanguage::ChineseSimplified},
      {"zh.UTF-8", SystemLanguage::ChineseSimplified},
      {"zh_US", SystemLanguage::Chinese},
      {"en", SystemLanguage::English},
      {"en_GB.UTF-8@euro", SystemLanguage::English},
      {"en-US", SystemLanguage::English},
      {"C", SystemLanguage::English},
      {"C.UTF-8", SystemLanguage::English},
      {"POSIX", SystemLanguage::English},
      {"", SystemLanguage::English},
      {"ja_JP.eucJP", SystemLanguage::Japanese},
      {"ko_KR", SystemLanguage::Korean},
      {"fr_CA", SystemLanguage::French},
      {"de_DE", SystemLanguage::German},
      {"es_MX", SystemLanguage::Spanish},
      {"ru_RU", SystemLanguage::Russian},
      {"pt_BR", SystemLanguage::Unknown},
      {"_CN", SystemLanguage::Unknown},
      {"zhx_CN", SystemLanguage::Unknown},
  };
  for (const auto& [tag, expected] : cases) EXPECT_EQ(parseLanguageTag(tag), expected) << '"' << tag << '"';
}

struct LocaleEnvironmentCase {
  std::vector<std::pair<const char*, const char*>> variables;
  SystemLanguage expected;
};

TEST(DeviceLanguage, DetectedFromTheFirstSetLocaleVariable) {
  // An empty variable is skipped, and a LANGUAGE list counts by its first entry. A language
  // without an enumerator gives Unknown, while no variables at all give English.
  const LocaleEnvironmentCase cases[] = {
      {{{"LANGUAGE", "zh_TW:en"}, {"LC_ALL", "fr_FR"}, {"LANG", "de_DE"}},
       SystemLanguage::ChineseTraditional},
      {{{"LANGUAGE", ""}, {"LC_ALL", "ja_JP.UTF-8"}, {"LANG", "en_US"}}, SystemLanguage::Japanese},
      {{{"LC_MESSAGES", "ko_KR"}, {"LANG", "de_DE"}}, SystemLanguage::Korean},
      {{{"LANG", "zh_CN.UTF-8"}}, SystemLanguage::ChineseSimplified},
      {{{"LANG", "pt_PT"}}, SystemLanguage::Unknown},
      {{}, SystemLanguage::English},
  };
  for (const LocaleEnvironmentCase& testCase : cases) {
    // Built anew per case; otherwise LC_MESSAGES from the third case would still hide LANG in the
    // fourth.
    ScopedEnvironment environment({"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"});
    for (const auto& [name, value] : testCase.variables) environment.set(name, value);
    EXPECT_EQ(detectDevice("App").language, testCase.expected)
        << (testCase.variables.empty() ? "no variables" : testCase.variables.front().second);
  }
}

class DeviceDataPath : public ::testing::Test {
 protected:
  // The environment guard does not undo an override, so it is dropped here before it can reach the
  // next test.
  void TearDown() override { setPersistentDataPath({}); }
  ScopedEnvironment environment_{{"KELTO_DATA_DIR", "XDG_DATA_HOME", "HOME"}};
};

TEST_F(DeviceDataPath, AnOverrideWinsOverTheEnvironment) {
  environment_.set("KELTO_DATA_DIR", "/from/environment");
  setPersistentDataPath("/tmp/override");
  EXPECT_EQ(persistentDataPath(), "/tmp/override");
}

TEST_F(DeviceDataPath, DefaultFollowsTheEnvironmentAfterAReset) {
  struct Case {
    const char* keltoDataDir;
    const char* xdgDataHome;
    const char* expected;
  };
  // KELTO_DATA_DIR is used as it stands, while the other two sources get a keltokit subfolder. An
  // empty value counts as unset, and a relative XDG_DATA_HOME is passed over for HOME.
  const Case cases[] = {
      {"/data/kelto", "/xdg", "/data/kelto"},
      {nullptr, "/xdg", "/xdg/keltokit"},
      {"", "/xdg", "/xdg/keltokit"},
      {nullptr, nullptr, "/home/player/.local/share/keltokit"},
      {nullptr, "relative/xdg", "/home/player/.local/share/keltokit"},
  };
  environment_.set("HOME", "/home/player");
  for (const Case& testCase : cases) {
    ::unsetenv("KELTO_DATA_DIR");
    ::unsetenv("XDG_DATA_HOME");
    if (testCase.keltoDataDir) environment_.set("KELTO_DATA_DIR", testCase.keltoDataDir);
    if (testCase.xdgDataHome) environment_.set("XDG_DATA_HOME", testCase.xdgDataHome);
    // Without this reset the default found in the first case, /data/kelto, would be returned for
    // the later ones too.
    setPersistentDataPath({});
    EXPECT_EQ(persistentDataPath(), testCase.expected);
  }
}

TEST_F(DeviceDataPath, TheDefaultIsReadOnceUntilReset) {
  environment_.set("KELTO_DATA_DIR", "/first");
  setPersistentDataPath({});
  EXPECT_EQ(persistentDataPath(), "/first");
  environment_.set("KELTO_DATA_DIR", "/second");
  EXPECT_EQ(persistentDataPath(), "/first");
}

}  // namespace
}  // namespace engine
