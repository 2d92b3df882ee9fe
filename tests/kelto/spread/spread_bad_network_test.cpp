// The next-app request against servers that misbehave: whatever they do, the game goes on, the
// request calls back once within its limits, and the record in force, its stored copy and the
// picture cache stay as they were, with one log line saying so.
#include <algorithm>
#include <string>

#include "engine/log.h"
#include "spread_world.h"
#include "tools/endpoint_server/misbehaving_server.h"

namespace spread_test {
namespace {

using endpoint_server::Misbehaviour;
using engine::LogLevel;

class SpreadBadNetworkTest : public SpreadWorld, public ::testing::WithParamInterface<Misbehaviour> {};

TEST_P(SpreadBadNetworkTest, LeavesThePromotionAsItWas) {
  endpoint_server::MisbehavingServer bad(GetParam(), 2u << 20);
  std::string error;
  ASSERT_TRUE(bad.start(&error)) << error;
  spreadEndpointOverride = bad.url() + "spread";
  servePicturesOf("app2");
  bootSpread(settings(record("app2", 1)));
  ASSERT_TRUE(settle());
  // Short limits, so that the server that never answers and the slow one end within a second.
  web().setLimits({.connect = std::chrono::milliseconds(500), .total = std::chrono::milliseconds(800),
                   .maxBodyBytes = 1u << 20});
  const std::string storedBefore = storedRecord();
  int updates = 0;
  SpreadManager::SpreadAppUpdated.add(this, [&updates] { ++updates; });
  engine::LogCapture log;
  spread().DoSpread();
  EXPECT_EQ(web().pendingCount(), 1u);
  EXPECT_TRUE(settle());
  SpreadManager::SpreadAppUpdated.remove(this);
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(spread().spreadConfig()->enName, "app2");
  EXPECT_EQ(storedRecord(), storedBefore);
  EXPECT_EQ(log.count(LogLevel::Warning, "spread: the next app"), 1);
  EXPECT_GE(bad.connections(), 1);
  step(3);  // the game goes on
  EXPECT_TRUE(spread().GetAppIcon()) << "the cached pictures are still there";
}

INSTANTIATE_TEST_SUITE_P(Servers, SpreadBadNetworkTest,
                         ::testing::Values(Misbehaviour::NeverAnswers, Misbehaviour::ClosesAtOnce, Misbehaviour::Garbage,
                                           Misbehaviour::NotFoundHtml, Misbehaviour::InvalidJson, Misbehaviour::HugeBody,
                                           Misbehaviour::SlowDrip),
                         [](const auto& test) {
                           std::string name(endpoint_server::misbehaviourName(test.param));
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace spread_test
