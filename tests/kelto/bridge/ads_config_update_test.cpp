// The ads manager's start-up: which configuration is in force, the check for a newer one at a
// real loopback endpoint server, and the host's "initAds" that follows it once.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "engine/log.h"
#include "tools/endpoint_server/endpoint_server.h"

namespace KeltoKit::Bridge::testing {
namespace {

using engine::LogLevel;
using testing_support::HostCall;

// Version 2 leaves room on both sides: the cases below fetch version 1 as older and 3 or more as
// newer.
const AdsConfig kBuiltIn = config(2, {network("built-in")});

// The host receives the configuration as its written text, so configurations are compared in that
// form throughout these tests.
HostCall initAdsWith(const AdsConfig& config) { return {"initAds", {WriteAdsConfig(config)}}; }

TEST_F(AdsTest, StoredCopyWinsOverTheSettingsCopy) {
  // Its version 1 is smaller than the built-in 2, so the stored copy wins by being stored and not
  // by its version.
  const AdsConfig stored = config(1, {network("stored")});
  store.setString(AdsManager::PLAYER_PREF_ADS_CONFIG_KEY, WriteAdsConfig(stored));
  startAds(kBuiltIn);
  EXPECT_EQ(WriteAdsConfig(*ads->adsConfig()), WriteAdsConfig(stored));
}

TEST_F(AdsTest, WithoutStoredCopyTheSettingsCopyIsInForceAndPassedToInitAds) {
  context->builtIn = kBuiltIn;
  createAds();
  step();
  EXPECT_EQ(host.calls(), (std::vector<HostCall>{initAdsWith(kBuiltIn)}));
}

struct BadLocalCase {
  const char* name;
  const char* stored;            // under the stored key; empty: none
  std::optional<AdsConfig> builtIn;
  // Empty when no configuration may be in force, in which case adsConfig() has to return null.
  std::optional<AdsConfig> inForce;
  const char* logFragment;       // a warning or error line; empty: none
  // Counted over both levels, so an extra complaint fails the case too. SettingsAbsurd expects
  // two: refusing that copy also leaves no configuration in force.
  int complaints;                // warning and error lines in all
};

class AdsLocalConfig : public AdsTest, public ::testing::WithParamInterface<BadLocalCase> {};

TEST_P(AdsLocalConfig, FallsBackAndSaysWhy) {
  const BadLocalCase& c = GetParam();
  // Without a stored text the key is not written at all, so the manager meets a store that lacks
  // it.
  if (*c.stored) store.setString(AdsManager::PLAYER_PREF_ADS_CONFIG_KEY, c.stored);
  // Starts capturing before the manager does, because the local copies are examined during its
  // start.
  engine::LogCapture capture;
  startAds(c.builtIn);
  // An ASSERT, because the pointer is dereferenced below whenever the case expects a
  // configuration.
  ASSERT_EQ(ads->adsConfig() != nullptr, c.inForce.has_value());
  if (c.inForce) {
    EXPECT_EQ(WriteAdsConfig(*ads->adsConfig()), WriteAdsConfig(*c.inForce));
  }
  const int complaints = capture.count(LogLevel::Warning) + capture.count(LogLevel::Error);
  EXPECT_EQ(complaints, c.complaints);
  EXPECT_EQ(capture.count(LogLevel::Warning, c.logFragment) + capture.count(LogLevel::Error, c.logFragment), 1);
}

const AdsConfig kNegative = config(5, {network("bad", -3)});

INSTANTIATE_TEST_SUITE_P(
    Cases, AdsLocalConfig,
    ::testing::Values(BadLocalCase{"StoredNotJson", "{oops", kBuiltIn, kBuiltIn, "stored ad configuration", 1},
                      BadLocalCase{"StoredAbsurd", R"({"version":9,"adsDatas":[{"key":"x","bannerAds":{"weight":-1,"adsIds":["u"]}}]})",
                                   kBuiltIn, kBuiltIn, "negative bannerAds weight", 1},
                      BadLocalCase{"SettingsAbsurd", "", kNegative, std::nullopt, "settings' adsConfig is not used", 2},
                      BadLocalCase{"NeitherGiven", "", std::nullopt, std::nullopt, "no ad configuration in force", 1}),
    [](const ::testing::TestParamInfo<BadLocalCase>& test) { return std::string(test.param.name); });

// ---- the update check --------------------------------------------------------------------------

class AdsUpdate : public AdsTest {
 protected:
  AdsUpdate() {
    web = world.createNode("Web")->addComponent<Utils::WebRequest>();
    context->web = web;
    std::string error;
    // Started before its address is read into the facts, which the ads manager takes its request
    // from.
    EXPECT_TRUE(server.start(&error)) << error;
    context->facts = AdsAppFacts{"game-1", "", server.adsUrl()};
  }
  // The HTTP component goes first: its kept-alive connections would hold the server's stop.
  ~AdsUpdate() override {
    world.destroy(&web->node());
    // Destruction is carried out by a step. It has to happen in this body, since the server member
    // is destroyed right after it.
    step();
  }
  // Serves `text` as the answer for app "game-1".
  void serve(const std::string& text) const { testing_support::writeFile(root.path() / "ads" / "game-1.json", text); }
  // Starts the ads manager with `builtIn` and steps until "initAds" went out.
  void startAndCheck(const AdsConfig& builtIn) {
    // Set before the manager is created, because its start picks the configuration in force.
    context->builtIn = builtIn;
    createAds();
    // The answer comes over a real connection after an unknown number of frames, hence the wait
    // for a condition. The recorded "initAds" calls must be empty on entry, or the wait ends
    // before the new manager has done anything. A failed ASSERT leaves only this helper, and the
    // calling test goes on.
    ASSERT_TRUE(stepUntil([&] { return !initAdsCalls().empty(); }));
  }
  std::string storedText() const { return store.getString(AdsManager::PLAYER_PREF_ADS_CONFIG_KEY); }

  // Declared before the server that serves from it, so the server is gone before the folder is
  // removed.
  testing_support::TempFolder root;
  endpoint_server::EndpointServer server{{root.path()}};
  Utils::WebRequest* web = nullptr;
};

TEST_F(AdsUpdate, NewerFetchedConfigurationIsStoredAsSentAndPassedToInitAds) {
  const AdsConfig newer = config(3, {network("fetched")});
  // Padded with spaces and a line break, so the stored text shows whether the answer was kept
  // exactly as sent. The host gets the configuration written anew, without the padding.
  const std::string sent = "  " + WriteAdsConfig(newer) + "\n";
  serve(sent);
  startAndCheck(kBuiltIn);
  EXPECT_EQ(initAdsCalls(), (std::vector<HostCall>{initAdsWith(newer)}));
  EXPECT_EQ(storedText(), sent);
  EXPECT_EQ(WriteAdsConfig(*ads->adsConfig()), WriteAdsConfig(newer));
}

struct RefusedCase {
  const char* name;
  std::string answer;  // empty: no file, the server answers 404
  LogLevel level;
  const char* logFragment;
};

// Runs each refused answer through a complete start: the built-in copy stays in force, is passed
// to "initAds" once, and nothing is written to the store.
class AdsUpdateRefused : public AdsUpdate, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(AdsUpdateRefused, LeavesTheConfigurationAndTheStoreUnchanged) {
  const RefusedCase& c = GetParam();
  if (!c.answer.empty()) serve(c.answer);
  engine::LogCapture capture;
  startAndCheck(kBuiltIn);
  EXPECT_EQ(initAdsCalls(), (std::vector<HostCall>{initAdsWith(kBuiltIn)}));
  // The key must be missing, not merely unchanged in content: the built-in copy is not stored
  // either.
  EXPECT_FALSE(store.hasKey(AdsManager::PLAYER_PREF_ADS_CONFIG_KEY));
  EXPECT_EQ(capture.count(c.level, c.logFragment), 1);
}

// The unusable configurations carry version 7, so their version alone would let them in and only
// their weights can be the reason for refusal. An equal version is not newer: 2 against 2 is
// refused like 1. In the overflowing case each weight fits an int, but the two add up to
// 4294967294. An answer that is not newer is ordinary and logs at Info; the others are warnings.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdsUpdateRefused,
    ::testing::Values(RefusedCase{"SameVersion", WriteAdsConfig(config(2, {network("same")})), LogLevel::Info, "not newer than version 2"},
                      RefusedCase{"SmallerVersion", WriteAdsConfig(config(1, {network("old")})), LogLevel::Info, "not newer"},
                      RefusedCase{"Absurd", WriteAdsConfig(config(7, {network("neg", -1)})), LogLevel::Warning, "negative"},
                      RefusedCase{"Overflowing",
                                  WriteAdsConfig(config(7, {network("a", 2147483647), network("b", 2147483647)})),
                                  LogLevel::Warning, "beyond"},
                      RefusedCase{"NotJson", "<html>busy</html>", LogLevel::Warning, "fetched ad configuration is not used"},
                      RefusedCase{"NotFound", "", LogLevel::Warning, "fetched ad configuration is not used"}),
    [](const ::testing::TestParamInfo<RefusedCase>& test) { return std::string(test.param.name); });

TEST_F(AdsUpdate, StoredCopyIsUsedAtTheNextStartAndASmallerFetchDoesNotReplaceIt) {
  const AdsConfig newer = config(4, {network("fetched")});
  serve(WriteAdsConfig(newer));
  startAndCheck(kBuiltIn);
  // Ends the first manager as a game restart would, while the store keeps version 4.
  world.destroy(&ads->node());
  step();
  // Without this the wait in startAndCheck would be satisfied by the "initAds" of the first start.
  host.clearCalls();
  // Version 3 is newer than the built-in 2 but older than the stored 4, so it is refused only if
  // the check compares with the stored copy.
  serve(WriteAdsConfig(config(3, {network("older")})));
  startAndCheck(kBuiltIn);
  EXPECT_EQ(initAdsCalls(), (std::vector<HostCall>{initAdsWith(newer)}));
  EXPECT_EQ(storedText(), WriteAdsConfig(newer));
}

TEST_F(AdsUpdate, QueryCarriesTheGameIdPlatformAndChannelWhenThereIsOne) {
  // Serves the version already in force, so neither start changes the store and the two requests
  // differ only by the channel.
  serve(WriteAdsConfig(kBuiltIn));
  startAndCheck(kBuiltIn);
  // Changed between the two starts, so the same server records one request without a channel and
  // one with it.
  context->facts->adsChannel = "store-9";
  host.clearCalls();
  world.destroy(&ads->node());
  step();
  startAndCheck(kBuiltIn);
  const auto requests = server.requests();
  // Also shows that a start asks just once; the size must be right before the entries are read.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].path, "/ads");
  EXPECT_EQ(requests[0].query, "appid=game-1&platform=android");
  EXPECT_EQ(requests[1].query, "appid=game-1&platform=android&channel=store-9");
}

TEST_F(AdsUpdate, NoAnswerKeepsTheConfigurationAndStillInitialisesOnce) {
  // The facts still hold the address read while the server was running, so the request goes to a
  // place where nobody answers.
  server.stop();
  engine::LogCapture capture;
  startAndCheck(kBuiltIn);
  // Further frames in which a second "initAds" would turn up if the failed check and the start
  // both sent one.
  for (int i = 0; i < 5; ++i) step();
  EXPECT_EQ(initAdsCalls(), (std::vector<HostCall>{initAdsWith(kBuiltIn)}));
  EXPECT_EQ(capture.count(LogLevel::Warning, "no answer from"), 1);
}

TEST_F(AdsUpdate, WithoutAppManagerOrHttpComponentInitAdsFollowsAtOnce) {
  context->facts.reset();
  startAds(kBuiltIn);
  // From here on the facts are back but the HTTP component is missing, the other way in which no
  // check can be made.
  context->facts = AdsAppFacts{"game-1", "", server.adsUrl()};
  context->web = nullptr;
  world.destroy(&ads->node());
  step();
  // Drops the calls of the first manager, so the single "initAds" expected below belongs to the
  // second one.
  host.clearCalls();
  engine::LogCapture capture;
  context->builtIn = kBuiltIn;
  createAds();
  // One frame is enough: with no request to wait for, "initAds" must not be held back.
  step();
  EXPECT_EQ(initAdsCalls(), (std::vector<HostCall>{initAdsWith(kBuiltIn)}));
  EXPECT_EQ(capture.count(LogLevel::Warning, "no HTTP component"), 1);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(AdsUpdate, WithoutAServerNamedNothingIsAskedAndInitAdsFollowsAtOnce) {
  // Having no server address is an ordinary setup, so unlike the missing HTTP component it must
  // not log a line.
  context->facts = AdsAppFacts{"game-1", "", ""};
  engine::LogCapture capture;
  context->builtIn = kBuiltIn;
  createAds();
  step();
  EXPECT_EQ(initAdsCalls(), (std::vector<HostCall>{initAdsWith(kBuiltIn)}));
  EXPECT_TRUE(server.requests().empty());
  // The message is evaluated only when the check fails, and then there is a first line to show.
  EXPECT_TRUE(capture.lines().empty()) << capture.lines().front().text;
}

// A plain TEST, because the function is called on the class and needs neither a world nor a
// server. The third text, the server's address, does not show up in the query, and an empty
// channel leaves out its whole parameter.
TEST(AdsUpdateQuery, IsExactlyAppIdAndPlatformWithoutChannel) {
  EXPECT_EQ(AdsManager::UpdateQuery({"g", "", "u"}), "appid=g&platform=android");
  EXPECT_EQ(AdsManager::UpdateQuery({"g 1", "c&d", "u"}), "appid=g 1&platform=android&channel=c&d");
}

}  // namespace
}  // namespace KeltoKit::Bridge::testing
