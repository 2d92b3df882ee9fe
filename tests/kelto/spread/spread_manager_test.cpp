// The cross-promotion manager against a real loopback endpoint server: the record in force and
// its stored copy, the picture cache, following the promotion, and the promotion screen.
#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "kelto/localization/localization_manager.h"
#include "kelto/spread/spread_view_controller.h"
#include "spread_world.h"

namespace spread_test {
namespace {

using engine::LogLevel;
using KeltoKit::Spread::SpreadConfig;
using KeltoKit::Spread::SpreadViewController;

// Boots the app with a settings record and judges the manager by what it leaves behind: files in
// the cache folder, the stored setting, host calls, requests the server saw and log lines. Most
// tests put the server's files in place first, boot, and call settle() until no web request is
// pending before they assert. The order matters, because picture downloads begin at boot and one
// that gets a 404 is tried again only at a later start. Counters and log captures opened after
// boot see nothing but the action under test.
class SpreadManagerTest : public SpreadWorld {
 protected:
  int updates = 0;
  // The fixture's address is the key under which the listener is added, and TearDown removes it by
  // the same key. The event is static and outlives the fixture, so a listener left behind would
  // write to a destroyed counter.
  void listen() {
    SpreadManager::SpreadAppUpdated.add(this, [this] { ++updates; });
  }
  // Runs for tests that never called listen() too, so removing a key that was not added has to be
  // harmless.
  void TearDown() override { SpreadManager::SpreadAppUpdated.remove(this); }

  // Two DoView calls that each opened a screen would give 2 here, which a search for a single
  // component would not show.
  int openScreens() {
    std::vector<SpreadViewController*> screens;
    uiCanvas().getComponentsInChildren(screens, true);
    return static_cast<int>(screens.size());
  }
};

TEST(SpreadFileNameTest, IsTheLastSegmentOrTheWholeAddress) {
  struct Case {
    const char* address;
    const char* fileName;
    // Expected to be true for the addresses without a scheme, the empty one included.
    bool packaged;
  };
  // An address ending in a slash has an empty last segment, so the whole address comes back. ".."
  // is returned as it stands; refusing it as a cache name happens later, when pictures are cached.
  for (const Case& c : {Case{"http://host/pictures/icon.png", "icon.png", false},
                        Case{"cover", "cover", true},
                        Case{"http://host/pictures/", "http://host/pictures/", false},
                        Case{"http://host/..", "..", false},
                        Case{"", "", true}}) {
    EXPECT_EQ(SpreadManager::GetFileName(c.address), c.fileName) << c.address;
    EXPECT_EQ(SpreadManager::IsBuildInResource(c.address), c.packaged) << c.address;
  }
}

TEST_F(SpreadManagerTest, StartsWithTheSettingsRecordAndCachesItsThreePictures) {
  servePicturesOf("app2");
  bootSpread(settings(record("app2", 1)));
  ASSERT_NE(spread().spreadConfig(), nullptr);
  EXPECT_EQ(spread().spreadConfig()->enName, "app2");
  EXPECT_EQ(spread().marketInfo().marketId, "desktop");
  ASSERT_TRUE(settle());
  for (const char* name : {"app2-icon.png", "app2-cover-zh.png", "app2-cover-en.png"})
    EXPECT_TRUE(std::filesystem::is_regular_file(cacheFile(name))) << name;
  EXPECT_EQ(spread().GetAppName(), "app2") << "English, from the localization manager";
  std::shared_ptr<const engine::Sprite> icon = spread().GetAppIcon();
  ASSERT_TRUE(icon && icon->pixels);
  EXPECT_EQ(icon->pixels->width, 8);
  std::shared_ptr<const engine::Sprite> cover = spread().GetAppCover();
  ASSERT_TRUE(cover && cover->pixels);
  EXPECT_EQ(cover->pixels->width, 16);
  // The first sprite is still held by icon, so its pixel memory cannot have been reused, and a
  // different pointer proves a second decoding.
  EXPECT_NE(spread().GetAppIcon()->pixels, icon->pixels) << "decoded anew on every call";
}

// The main menu loads with the app manager's first frame, so its views ask before the manager's
// own first frame.
TEST_F(SpreadManagerTest, TheRecordIsInForceAsSoonAsTheAppManagerHasAddedTheManager) {
  writeAsset("templates/SpreadView.json", kSpreadViewTemplate);
  engine::StoredSettings::shared().setString(SpreadManager::PREF_KEY_SPREAD_CONFIG, record("app3", 0));
  // This calls boot() and not bootSpread(), which would step a frame and hide a record that came
  // into force too late. The stored app3 also differs from the settings' app2, so the name shows
  // which source was used.
  boot(settings(record("app2", 1)));
  ASSERT_NE(SpreadManager::instance(), nullptr);
  ASSERT_NE(spread().spreadConfig(), nullptr);
  EXPECT_EQ(spread().spreadConfig()->enName, "app3");
}

TEST_F(SpreadManagerTest, ChineseOrNoLocalizationManagerPicksTheChineseNameAndCover) {
  servePicture("app2-icon.png", 8, 8);
  // The Chinese cover is 24 wide and the English one 16, so the width alone tells which was
  // picked; servePicturesOf() would make both 16.
  servePicture("app2-cover-zh.png", 24, 8);
  servePicture("app2-cover-en.png", 16, 8);
  bootSpread(settings(record("app2", 1)));
  ASSERT_TRUE(settle());
  auto* localization = KeltoKit::Localization::LocalizationManager::current();
  ASSERT_NE(localization, nullptr);
  // The app is not booted again between the checks, so name and cover must be chosen at each call
  // and not fixed at the start.
  localization->defaultyLanguage = KeltoKit::Localization::LocalizationManager::Language::CHINESE;
  EXPECT_EQ(spread().GetAppName(), "app2-zh");
  ASSERT_TRUE(spread().GetAppCover());
  EXPECT_EQ(spread().GetAppCover()->pixels->width, 24);
  KeltoKit::Localization::LocalizationManager::setCurrent(nullptr);
  EXPECT_EQ(spread().GetAppName(), "app2-zh") << "without a localization manager";
  EXPECT_EQ(spread().GetAppCover()->pixels->width, 24);
  // The pointer taken above is put back because the last checks need a manager that says English.
  KeltoKit::Localization::LocalizationManager::setCurrent(localization);
  localization->defaultyLanguage = KeltoKit::Localization::LocalizationManager::Language::ENGLISH;
  EXPECT_EQ(spread().GetAppName(), "app2");
  EXPECT_EQ(spread().GetAppCover()->pixels->width, 16);
}

TEST_F(SpreadManagerTest, AFileInTheCacheIsNeverFetchedAgain) {
  servePicturesOf("app2");
  bootSpread(settings(record("app2", 1)));
  ASSERT_TRUE(settle());
  restart();
  ASSERT_TRUE(settle());
  // The server belongs to the fixture and lives through restart(), so its list covers both starts:
  // one request in total means the second start used the file.
  EXPECT_EQ(requestsFor("/files/app2-icon.png").size(), 1u);
  EXPECT_EQ(requestsFor("/files/app2-cover-en.png").size(), 1u);
}

TEST_F(SpreadManagerTest, APackagedIconMeansNoPictureOfTheRecordIsFetched) {
  writeAsset("sprites/promo_icon.png", "not decoded by the logic");
  std::string packaged = record("app2", 1);
  // Swaps the icon's full address for a bare name, which counts as packaged. Both covers keep
  // their http addresses, so the empty request lists below show that the icon alone decides
  // whether pictures are fetched.
  packaged.replace(packaged.find(server->baseUrl() + "/files/app2-icon.png"),
                   (server->baseUrl() + "/files/app2-icon.png").size(), "promo_icon");
  bootSpread(settings(packaged));
  ASSERT_TRUE(settle());
  EXPECT_TRUE(requestsFor("/files/app2-cover-en.png").empty());
  EXPECT_TRUE(requestsFor("/files/app2-cover-zh.png").empty());
  std::shared_ptr<const engine::Sprite> icon = spread().GetAppIcon();
  ASSERT_TRUE(icon);
  // The bare name "promo_icon" turns into the asset path "sprites/promo_icon.png". The sprite
  // carries no pixels, which is why the asset's content can be plain text.
  EXPECT_EQ(icon->path, "sprites/promo_icon.png");
  EXPECT_FALSE(icon->pixels);
}

TEST_F(SpreadManagerTest, WithoutARecordNamesArEmptyAndFollowingOnlyReports) {
  bootSpread(settings(""));
  EXPECT_EQ(spread().spreadConfig(), nullptr);
  EXPECT_EQ(spread().GetAppName(), "");
  EXPECT_EQ(spread().GetAppIcon(), nullptr);
  spread().DoSpread();
  ASSERT_TRUE(settle());
  // The event is sent even with no record in force, with an empty name.
  EXPECT_EQ(spreadEvents(), std::vector<std::string>{eventOf("spread", "")});
  EXPECT_TRUE(host.callsOf("openURL").empty());
  EXPECT_TRUE(requestsFor("/spread").empty());
}

TEST_F(SpreadManagerTest, FollowingOpensTheWebStoreAndFetchesTheNextAppWhichIsStoredAndSurvivesARestart) {
  servePicturesOf("app2");
  servePicturesOf("app3");
  // The file name follows the step of the record in force: app2 has step 3, so the request carries
  // spreadStep=3 and is answered from spread/3.json.
  serve("spread/3.json", record("app3", 0));
  bootSpread(settings(record("app2", 3)));
  ASSERT_TRUE(settle());
  listen();
  spread().DoSpread();
  // Checked before settle(), so the store page must open within DoSpread() itself and not wait for
  // the next app's answer.
  ASSERT_EQ(host.callsOf("openURL").size(), 1u) << "the store app is not installed: the web page";
  EXPECT_EQ(std::get<std::string>(host.callsOf("openURL")[0].arguments.at(0)), "https://store.example.invalid/app2");
  ASSERT_TRUE(settle());
  ASSERT_EQ(requestsFor("/spread").size(), 1u);
  EXPECT_EQ(requestsFor("/spread")[0].query, "marketId=desktop&spreadStep=3");
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(spread().spreadConfig()->enName, "app3");
  EXPECT_EQ(storedRecord(), record("app3", 0)) << "the answer is stored as it came";
  EXPECT_TRUE(std::filesystem::is_regular_file(cacheFile("app3-icon.png"))) << "the new record's pictures are verified";

  restart();
  ASSERT_NE(spread().spreadConfig(), nullptr);
  EXPECT_EQ(spread().spreadConfig()->enName, "app3") << "the stored copy wins over the settings";
  spread().DoSpread();  // step 0 ends the sequence
  ASSERT_TRUE(settle());
  // The count is still the one request from before the restart, so following app3 sent none.
  EXPECT_EQ(requestsFor("/spread").size(), 1u);
}

TEST_F(SpreadManagerTest, WithTheStoreAppInstalledTheStoreAddressIsPrintedNotOpened) {
  host.answer("isPackageInstalled", true);
  bootSpread(settings(record("app2", 0)));
  EXPECT_TRUE(spread().isMarketInstalled());
  // Exactly one question to the host covers both the boot and the isMarketInstalled() call above.
  ASSERT_EQ(host.callsOf("isPackageInstalled").size(), 1u);
  EXPECT_EQ(std::get<std::string>(host.callsOf("isPackageInstalled")[0].arguments.at(0)), "com.example.store");
  engine::LogCapture log;
  spread().DoSpread();
  EXPECT_TRUE(host.callsOf("openURL").empty());
  EXPECT_EQ(log.count(LogLevel::Info, "market://details?id=app2"), 1);
}

TEST_F(SpreadManagerTest, AnAnswerLikeTheRecordInForceIsStillStoredAndAnnounced) {
  serve("spread/1.json", record("app2", 1));
  bootSpread(settings(record("app2", 1)));
  listen();
  spread().DoSpread();
  ASSERT_TRUE(settle());
  // An answer equal to the record in force is not dropped as a duplicate: listeners hear of it
  // once.
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(storedRecord(), record("app2", 1));
}

TEST_F(SpreadManagerTest, RecordsSharingAPictureNameShareTheCachedFile) {
  servePicturesOf("app2");
  std::string next = record("app3", 0);
  // The same icon file name under another folder of the server.
  next.replace(next.find("/files/app3-icon.png"), std::string("/files/app3-icon.png").size(), "/other/app2-icon.png");
  serve("spread/1.json", next);
  bootSpread(settings(record("app2", 1)));
  ASSERT_TRUE(settle());
  spread().DoSpread();
  ASSERT_TRUE(settle());
  EXPECT_EQ(spread().spreadConfig()->enName, "app3");
  // Nothing is served under /other/, so a fetch would show up here as a request. The cache goes by
  // file name alone: "/other/app2-icon.png" becomes "app2-icon.png", which app2 has already put
  // there.
  EXPECT_TRUE(requestsFor("/other/app2-icon.png").empty());
  EXPECT_TRUE(spread().GetAppIcon()) << "the cached file of that name";
}

// Answers that must leave the record in force, its stored copy and the cache as they were.
struct BadAnswer {
  // Becomes the suffix of the generated test's name, so it must be unique and hold only letters,
  // digits and underscores.
  const char* name;
  std::string body;  // served as spread/1.json; empty: the file is missing (404)
  // A fragment that exactly one warning must contain, so each case is refused for its own reason.
  const char* logged;
};

class SpreadBadAnswerTest : public SpreadManagerTest, public ::testing::WithParamInterface<BadAnswer> {};

TEST_P(SpreadBadAnswerTest, ChangesNothingAndSaysSoOnce) {
  if (!GetParam().body.empty()) serve("spread/1.json", GetParam().body);
  servePicturesOf("app2");
  bootSpread(settings(record("app2", 1)));
  ASSERT_TRUE(settle());
  const std::string storedBefore = R"({"zhName": "kept"})";
  // Planted after boot, so app2 stays in force while the stored text differs from it. Writing back
  // either the bad answer or the record in force would therefore be noticed.
  engine::StoredSettings::shared().setString(SpreadManager::PREF_KEY_SPREAD_CONFIG, storedBefore);
  listen();
  engine::LogCapture log;
  spread().DoSpread();
  ASSERT_TRUE(settle());
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(spread().spreadConfig()->enName, "app2");
  EXPECT_EQ(storedRecord(), storedBefore);
  EXPECT_EQ(log.count(LogLevel::Warning, "the promoted app stays"), 1);
  EXPECT_EQ(log.count(LogLevel::Warning, GetParam().logged), 1) << (log.lines().empty() ? "" : log.lines()[0].text);
}

// The cases run from no answer, through text that does not parse, to valid JSON with unusable
// content. In a_control_character the C++ literal yields the JSON escape \n, which is legal JSON
// and turns into a line break only once decoded, so the check must look at the decoded value. The
// empty object lacks both the icon and the store addresses, yet the expected text is "no iconUrl".
INSTANTIATE_TEST_SUITE_P(
    Answers, SpreadBadAnswerTest,
    ::testing::Values(BadAnswer{"not_found", "", "(status 404)"},
                      BadAnswer{"not_json", "{\"zhName\": ", "does not read"},
                      BadAnswer{"an_array", "[1, 2]", "expected an object"},
                      BadAnswer{"a_wrong_type", R"({"enName": "x", "iconUrl": "i", "marketWebUrl": "https://w", "step": "two"})",
                                "does not read"},
                      BadAnswer{"no_icon", R"({"enName": "x", "marketWebUrl": "https://w", "step": 2})", "no iconUrl"},
                      BadAnswer{"no_store_address", R"({"enName": "x", "iconUrl": "http://h/i.png", "step": 2})",
                                "neither marketUrl nor marketWebUrl"},
                      BadAnswer{"a_control_character",
                                "{\"enName\": \"x\\n\", \"iconUrl\": \"http://h/i.png\", \"marketWebUrl\": \"https://w\"}",
                                "enName holds a control character"},
                      BadAnswer{"an_empty_object", "{}", "no iconUrl"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(SpreadManagerTest, AnUnreadableStoredRecordGivesWayToTheSettingsRecord) {
  // Planted before boot, because the manager reads the stored copy as it starts; the log capture
  // is opened before boot for the same reason.
  engine::StoredSettings::shared().setString(SpreadManager::PREF_KEY_SPREAD_CONFIG, "{\"step\": ");
  engine::LogCapture log;
  bootSpread(settings(record("app2", 1)));
  ASSERT_NE(spread().spreadConfig(), nullptr);
  EXPECT_EQ(spread().spreadConfig()->enName, "app2");
  EXPECT_EQ(log.count(LogLevel::Warning, "PREF_KEY_SPREAD_CONFIG does not read"), 1);
}

TEST_F(SpreadManagerTest, UnknownMembersOfAnAnswerAreSkipped) {
  std::string next = record("app3", 0);
  // Position 1 is just after the opening brace. The value is a nested object, so skipping the
  // member means passing over the whole of it, not just one token.
  next.insert(1, R"("campaign": {"id": 7}, )");
  serve("spread/1.json", next);
  bootSpread(settings(record("app2", 1)));
  spread().DoSpread();
  ASSERT_TRUE(settle());
  EXPECT_EQ(spread().spreadConfig()->enName, "app3");
}

// Nothing lands outside the cache folder whatever the picture addresses say.
TEST_F(SpreadManagerTest, PicturesThatAreNotPicturesOrHaveNoFileNameAreNotCached) {
  // The server answers this normally, so only a look at the content can refuse it.
  serve("files/app2-icon.png", "<html>not a picture</html>");
  std::string odd = record("app2", 1);
  const std::string files = server->baseUrl() + "/files/";
  // The address now ends in "/files/", for which GetFileName() returns the whole address, slashes
  // included.
  odd.replace(odd.find(files + "app2-cover-zh.png"), (files + "app2-cover-zh.png").size(), files);
  odd.replace(odd.find(files + "app2-cover-en.png"), (files + "app2-cover-en.png").size(), files + "..");
  engine::LogCapture log;
  bootSpread(settings(odd));
  ASSERT_TRUE(settle());
  EXPECT_EQ(log.count(LogLevel::Warning, "\"app2-icon.png\" is not a PNG or JPEG picture"), 1);
  EXPECT_EQ(log.count(LogLevel::Warning, "is not a plain file name"), 2) << "the address ending in / and the one in ..";
  EXPECT_EQ(requestsFor("/files/app2-icon.png").size(), 1u);
  EXPECT_EQ(server->requests().size(), 2u) << "the ad configuration and the icon: names that cannot be cached are not fetched";
  EXPECT_EQ(spread().GetAppIcon(), nullptr);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
    const std::string written = std::filesystem::relative(entry.path(), data).string();
    // Only regular files count, so an empty cache folder is allowed.
    if (entry.is_regular_file() && (written.starts_with("spread") || written.find("app2") != std::string::npos))
      ADD_FAILURE() << "written: " << written;
  }
}

TEST_F(SpreadManagerTest, APictureThatFailsToDownloadWritesNothingAndIsTriedAtTheNextStart) {
  bootSpread(settings(record("app2", 1)));  // the server has no pictures: 404
  ASSERT_TRUE(settle());
  // A file in the cache is not fetched again, so an error page saved under this name would block
  // the real picture at every later start.
  EXPECT_FALSE(std::filesystem::exists(cacheFile("app2-icon.png")));
  servePicturesOf("app2");
  restart();
  ASSERT_TRUE(settle());
  EXPECT_TRUE(std::filesystem::is_regular_file(cacheFile("app2-icon.png")));
}

TEST_F(SpreadManagerTest, DoViewOpensOneScreenWithTheCoverAndOneEventUntilTheScreenCloses) {
  servePicturesOf("app2");
  bootSpread(settings(record("app2", 1)));
  ASSERT_TRUE(settle());
  spread().DoView();
  // Called before any frame has run, so the guard against a second screen and a second event must
  // already be set by the first call.
  spread().DoView();
  step();
  EXPECT_EQ(openScreens(), 1);
  EXPECT_TRUE(spread().isSpreadViewing());
  EXPECT_EQ(spreadEvents(), std::vector<std::string>{eventOf("view", "app2")});
  SpreadViewController* screen = uiCanvas().getComponentInChildren<SpreadViewController>(true);
  ASSERT_TRUE(screen->spreadCover->sprite && screen->spreadCover->sprite->pixels);
  EXPECT_EQ(screen->spreadCover->sprite->pixels->width, 16);

  screen->Close();
  // The closed screen is looked for only after a frame has passed.
  step();
  EXPECT_EQ(openScreens(), 0);
  EXPECT_FALSE(spread().isSpreadViewing());
  spread().DoView();
  step();
  EXPECT_EQ(openScreens(), 1) << "closing lets the next DoView open a new screen";
  EXPECT_EQ(spreadEvents().size(), 2u);
}

TEST_F(SpreadManagerTest, WithoutAScreenTemplateDoViewReportsAndStaysViewing) {
  // With false the settings name no screen template, although bootSpread() still writes the asset.
  bootSpread(settings(record("app2", 1), false));
  engine::LogCapture log;
  spread().DoView();
  spread().DoView();
  // No screen was opened whose Close() could end the viewing, so the second DoView adds neither an
  // event nor a warning.
  EXPECT_TRUE(spread().isSpreadViewing());
  EXPECT_EQ(spreadEvents().size(), 1u);
  EXPECT_EQ(log.count(LogLevel::Warning, "no spreadViewScreenTemplate"), 1);
}

}  // namespace
}  // namespace spread_test
