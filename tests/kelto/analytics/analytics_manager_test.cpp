/*
 * Checks that a call on AnalyticsManager reaches the installed host as one call with the expected
 * name and string arguments, and that without a host the same calls do nothing and log nothing.
 * One table pairs a call on the manager with the host call it must produce, and both tests run
 * through it. The fixture's recording host sees calls only while a test has it installed.
 */
#include "kelto/analytics/analytics_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"
#include "support/recording_host.h"

namespace KeltoKit::Analytics {
namespace {

using testing_support::HostCall;
using testing_support::RecordingHost;
using testing_support::ScopedHost;

struct AnalyticsCase {
  std::string label;
  std::function<void(AnalyticsManager&)> send;
  HostCall expected;
};

// In the case with bytes that are not UTF-8, each broken piece becomes one U+FFFD (EF BF BD): FF
// gives one, E9 before the "r" gives one, and the cut-off sequence E4 BD gives one for both bytes
// together.
std::vector<AnalyticsCase> cases() {
  return {
      {"MissionBegin", [](AnalyticsManager& a) { a.MissionBegin("Level 3"); }, {"missionBegin", {std::string("Level 3")}}},
      {"MissionComplete", [](AnalyticsManager& a) { a.MissionComplete("Level 3"); },
       {"missionComplete", {std::string("Level 3")}}},
      {"MissionFail", [](AnalyticsManager& a) { a.MissionFail("Level 3", "train"); },
       {"missionFail", {std::string("Level 3"), std::string("train")}}},
      {"CustomEvent", [](AnalyticsManager& a) { a.CustomEvent("adsShow", {{"adType", "Banner"}}); },
       {"customEvent", {std::string("adsShow"), std::string(R"({"eventData":[{"key":"adType","value":"Banner"}]})")}}},
      {"CustomEvent in insertion order",
       [](AnalyticsManager& a) { a.CustomEvent("spread", {{"type", "view"}, {"name", "Racer"}}); },
       {"customEvent",
        {std::string("spread"),
         std::string(R"({"eventData":[{"key":"type","value":"view"},{"key":"name","value":"Racer"}]})")}}},
      {"CustomEvent with text that is not UTF-8",
       [](AnalyticsManager& a) { a.CustomEvent("spread", {{"type", "view"}, {"name\xFF", "Rac\xE9r \xE4\xBD"}}); },
       {"customEvent",
        {std::string("spread"), std::string("{\"eventData\":[{\"key\":\"type\",\"value\":\"view\"},"
                                            "{\"key\":\"name\xEF\xBF\xBD\",\"value\":\"Rac\xEF\xBF\xBDr \xEF\xBF\xBD\"}]}")}}},
      {"CustomEvent without entries", [](AnalyticsManager& a) { a.CustomEvent("ping", {}); },
       {"customEvent", {std::string("ping"), std::string(R"({"eventData":[]})")}}},
  };
}

class AnalyticsManagerTest : public ::testing::Test {
 protected:
  engine::World world;
  // Must stay below world, because members are initialised in declared order and this one creates
  // its node there.
  AnalyticsManager& analytics = *world.createNode("KeltoManager")->addComponent<AnalyticsManager>();
  RecordingHost host;
};

TEST_F(AnalyticsManagerTest, EachCallReachesTheHostWithItsArguments) {
  ScopedHost installed(host);
  for (const AnalyticsCase& c : cases()) {
    SCOPED_TRACE(c.label);
    // Clearing before each case lets the comparison below demand exactly one host call per send.
    host.clearCalls();
    c.send(analytics);
    EXPECT_EQ(host.calls(), std::vector<HostCall>{c.expected});
  }
}

TEST_F(AnalyticsManagerTest, WithoutHostCallsHaveNoEffect) {
  // The fixture's host is never installed in this test, so its call list has to stay empty as
  // well.
  engine::setHost(nullptr);
  engine::LogCapture capture;
  for (const AnalyticsCase& c : cases()) c.send(analytics);
  EXPECT_TRUE(host.calls().empty());
  EXPECT_TRUE(capture.lines().empty());
}

}  // namespace
}  // namespace KeltoKit::Analytics
