/*
 * Drives DesktopHost through its two general entry points, call and callBool, which take a method
 * name and a list of arguments, and checks where each call ends up: the analytics file, the engine
 * log or the stream given to the constructor. The fixture points the global data path at a
 * temporary folder before a test builds its host, because the host's file path comes from it, and
 * clears it afterwards. Where a test captures the log, it does so after building the host, so the
 * lines counted come from the calls. Browser addresses are judged through a separate function, so
 * accepted ones can be tested without opening anything.
 */
#include "app/desktop_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/device.h"
#include "engine/log.h"
#include "support/temp_folder.h"

namespace app {
namespace {

using nlohmann::json;

class DesktopHostTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::setPersistentDataPath(folder.path() / "data"); }
  // The path is process-wide state; left set, it would lead later tests into this test's folder.
  void TearDown() override { engine::setPersistentDataPath({}); }

  // Spelled out here instead of asking the host, so that the host's own analyticsPath can be
  // checked against it.
  std::filesystem::path analyticsFile() const { return folder.path() / "data" / "host-analytics.jsonl"; }

  // Each line of the analytics file, parsed.
  std::vector<json> analyticsLines() const {
    // A file that does not exist gives an empty list, and a malformed line throws and fails the
    // test.
    std::vector<json> lines;
    std::ifstream in(analyticsFile());
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
  }

  testing_support::TempFolder folder;
};

// Taking a vector lets the tests write the arguments in braces, mixing strings and numbers. It
// stays alive until the call returns.
void callWith(engine::Host& host, std::string_view method, std::vector<engine::HostArgument> arguments) {
  host.call(method, arguments);
}

// Covers one argument, two arguments and a number: 7 must come back as a JSON number, not as "7".
// The payload of customEvent is JSON text itself and must stay one string, not become a nested
// object.
TEST_F(DesktopHostTest, WritesEachAnalyticsCallAsOneJsonLine) {
  DesktopHost host;
  EXPECT_EQ(host.analyticsPath(), analyticsFile());
  callWith(host, "missionBegin", {std::string("Level 1")});
  callWith(host, "missionComplete", {std::string("Level 1")});
  callWith(host, "missionFail", {std::string("Level 2"), std::string("train")});
  callWith(host, "customEvent", {std::string("adsShow"), std::string(R"({"eventData":[]})")});
  callWith(host, "missionBegin", {7});

  // Read while the host is alive: every line is flushed as it is written.
  const std::vector<json> expected = {
      {{"method", "missionBegin"}, {"args", json::array({"Level 1"})}},
      {{"method", "missionComplete"}, {"args", json::array({"Level 1"})}},
      {{"method", "missionFail"}, {"args", json::array({"Level 2", "train"})}},
      {{"method", "customEvent"}, {"args", {"adsShow", R"({"eventData":[]})"}}},
      {{"method", "missionBegin"}, {"args", json::array({7})}},
  };
  // Parsed objects compare equal whatever the order of their keys, so this says nothing about the
  // layout of the line; the next test covers that.
  EXPECT_EQ(analyticsLines(), expected);
}

// Compares the raw text. A default nlohmann::json object sorts its keys and would write "args"
// first, so the order here depends on how the host builds the line.
TEST_F(DesktopHostTest, LineKeepsMethodBeforeArgs) {
  DesktopHost host;
  callWith(host, "missionFail", {std::string("Level 2"), 3});
  std::ifstream in(analyticsFile());
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, R"({"method":"missionFail","args":["Level 2",3]})");
}

// Each pass of the loop destroys its host, which closes the file. If the second host truncated it
// on opening, just "second run" would be left.
TEST_F(DesktopHostTest, AppendsToAnEarlierRunsFile) {
  for (const char* run : {"first run", "second run"}) {
    DesktopHost host;
    callWith(host, "missionBegin", {std::string(run)});
  }
  const std::vector<json> expected = {
      {{"method", "missionBegin"}, {"args", json::array({"first run"})}},
      {{"method", "missionBegin"}, {"args", json::array({"second run"})}},
  };
  EXPECT_EQ(analyticsLines(), expected);
}

// Arguments for callBool, kept in a table so that queries with none, one and two arguments share
// one check.
struct QueryCase {
  std::string method;
  std::vector<engine::HostArgument> arguments;
};

// No initAds has been called, so no ad can be ready. The last check also shows that building a
// host does not create the analytics file by itself.
TEST_F(DesktopHostTest, QueriesAnswerFalseAndWriteNothing) {
  const std::vector<QueryCase> cases = {
      {"isPackageInstalled", {std::string("com.example.racer")}},
      {"isNoAdsEnabled", {}},
      {"isInterstitialAdReady", {std::string("admob"), 0}},
      {"isBannerAdShown", {}},
  };
  DesktopHost host;
  engine::LogCapture capture;
  for (const QueryCase& c : cases) EXPECT_FALSE(host.callBool(c.method, c.arguments)) << c.method;
  EXPECT_TRUE(capture.lines().empty());
  EXPECT_FALSE(std::filesystem::exists(analyticsFile()));
}

// The method name must be written exactly as here. Counting the lines as well as looking for the
// text rules out a second message.
TEST_F(DesktopHostTest, SplashRemovalIsLogged) {
  DesktopHost host;
  engine::LogCapture capture;
  host.call("removeSlash", {});
  EXPECT_EQ(capture.lines().size(), 1u);
  EXPECT_TRUE(capture.has(engine::LogLevel::Info, "host: splash removed"));
}

// Goes through both entry points: call returns quietly, and callBool falls back to false. Nothing
// reaches the log or the analytics file.
TEST_F(DesktopHostTest, OtherMethodsAreAcceptedSilently) {
  DesktopHost host;
  engine::LogCapture capture;
  callWith(host, "vibrate", {std::string("short"), 0});
  callWith(host, "rateApp", {std::string("{}")});
  EXPECT_FALSE(host.callBool("isSignedIn", {}));
  callWith(host, "hideNativeAd", {1});
  EXPECT_TRUE(capture.lines().empty());
  EXPECT_FALSE(std::filesystem::exists(analyticsFile()));
}

// A folder under the file's name makes opening it fail whatever the user's permissions are.
TEST_F(DesktopHostTest, UnwritableFileWarnsOnceThenCallsGoOn) {
  std::filesystem::create_directories(analyticsFile());  // a folder where the file should be
  DesktopHost host;
  engine::LogCapture capture;
  callWith(host, "missionBegin", {std::string("Level 1")});
  callWith(host, "customEvent", {std::string("adsShow"), std::string("{}")});
  host.call("removeSlash", {});
  // Two analytics calls could not be written, yet there is one warning. The count has no text
  // filter, so a warning of another kind would fail it too.
  EXPECT_EQ(capture.count(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(capture.has(engine::LogLevel::Warning, "host-analytics.jsonl"));
  EXPECT_TRUE(capture.has(engine::LogLevel::Info, "host: splash removed"));
  EXPECT_FALSE(host.callBool("isNoAdsEnabled", {}));
}

// The first three arguments are the chooser's title, the action and the content type; after them
// come pairs of a key and its value. The values of SUBJECT and TEXT are printed with a space
// between them.
TEST_F(DesktopHostTest, ASharePrintsItsSubjectAndText) {
  std::ostringstream out;
  DesktopHost host(out);
  engine::LogCapture capture;
  callWith(host, "startActivity",
           {std::string("Share Via"), std::string("android.intent.action.SEND"), std::string("text/plain"),
            std::string("android.intent.extra.SUBJECT"), std::string("Install this amazing Game"),
            std::string("android.intent.extra.TEXT"), std::string("https://example.com/get")});
  EXPECT_EQ(out.str(), "share: Install this amazing Game https://example.com/get\n");
  EXPECT_TRUE(capture.lines().empty());
  EXPECT_FALSE(std::filesystem::exists(analyticsFile()));
}

// There is no SUBJECT pair, and the value of TEXT is a number instead of a string. Both count as
// empty, so the two spaces are the one after "share:" and the separator between two empty parts.
TEST_F(DesktopHostTest, AShareWithMissingPartsPrintsWhatItHas) {
  std::ostringstream out;
  DesktopHost host(out);
  callWith(host, "startActivity", {std::string("Share Via"), std::string("android.intent.action.SEND"),
                                   std::string("text/plain"), std::string("android.intent.extra.TEXT"), 5});
  EXPECT_EQ(out.str(), "share:  \n");
}

// The scheme is matched without regard to case. The refused list shows that a good beginning is
// not enough: a line break later in the address, a single slash or a leading space is refused too,
// as is a text beginning with a dash.
TEST_F(DesktopHostTest, OnlyWebAndStoreAddressesGoToTheBrowser) {
  for (const char* url : {"http://example.com", "https://example.com/a?b=c", "HTTPS://EXAMPLE.COM",
                          "market://details?id=com.example"})
    EXPECT_TRUE(isBrowserAddress(url)) << url;
  for (const char* url : {"", "file:///etc/passwd", "javascript:alert(1)", "example.com", "-h", "ftp://example.com",
                          "https://example.com/\nrm -rf", "http:/example.com", " https://example.com"})
    EXPECT_FALSE(isBrowserAddress(url)) << url;
}

// A missing argument takes the same path as a refused address, so the two calls give two identical
// warnings.
TEST_F(DesktopHostTest, ARefusedAddressIsWarnedAndNotOpened) {
  DesktopHost host;
  engine::LogCapture capture;
  callWith(host, "openURL", {std::string("file:///etc/passwd")});
  callWith(host, "openURL", {});
  EXPECT_EQ(capture.count(engine::LogLevel::Warning, "only http, https and market addresses"), 2);
}

}  // namespace
}  // namespace app
