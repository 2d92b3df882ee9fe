// The shipped game, headless, against a real loopback endpoint server: a newer ad configuration
// is fetched, stored and handed to the host's "initAds" (the host log shows it); the next run
// starts from the stored copy. The runs are given thousands of frames (a fraction of a second)
// so the loopback answer arrives well before they end.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/temp_folder.h"
#include "testing_support.h"
#include "tools/endpoint_server/endpoint_server.h"

namespace app::testing {
namespace {

// The versions of the configurations the host got through "initAds", in order.
std::vector<int> initAdsVersions(const fs::path& data) {
  std::vector<int> versions;
  std::ifstream in(data / "host-calls.jsonl");
  for (std::string line; std::getline(in, line);) {
    nlohmann::json call = nlohmann::json::parse(line);
    if (call.value("method", "") == "initAds") versions.push_back(nlohmann::json::parse(call["args"][0].get<std::string>())["version"]);
  }
  return versions;
}

TEST(AdsEndpointRun, NewerConfigurationIsFetchedStoredAndUsedAgainAtTheNextStart) {
  testing_support::TempFolder folder;
  const fs::path data = folder.path() / "data";
  endpoint_server::EndpointServer server({KELTO_SOURCE_DIR "/tools/endpoint_server/example"});
  std::string error;
  ASSERT_TRUE(server.start(&error)) << error;
  const std::vector<std::string> run = {"--headless", "--frames", "6000", "--data-dir", data.string(), "--device-id", "ads-run"};
  std::vector<std::string> first = run;
  first.insert(first.end(), {"--ads-endpoint", server.adsUrl()});
  std::string output;
  ASSERT_EQ(runGame(first, folder.path() / "first.txt", output), 0) << output;
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].query, "appid=keltokit-crossing&platform=android&channel=desktop");
  EXPECT_EQ(initAdsVersions(data), std::vector<int>{2}) << "the example's version 2 beats the shipped version 1";
  EXPECT_NE(readText(data / "settings.json").find("PLAYER_PREF_ADS_CONFIG_KEY"), std::string::npos);

  // The second run finds no server: the stored copy is what the host gets.
  const std::string unreachable = server.adsUrl();
  server.stop();
  std::vector<std::string> second = run;
  second.insert(second.end(), {"--ads-endpoint", unreachable});
  ASSERT_EQ(runGame(second, folder.path() / "second.txt", output), 0) << output;
  EXPECT_EQ(initAdsVersions(data), (std::vector<int>{2, 2}));
}

}  // namespace
}  // namespace app::testing
