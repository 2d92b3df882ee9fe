// The recording host stands in for the app's host in every bridge test; these tests pin down the
// behaviour the others rely on.
#include "support/recording_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/reflection.h"
#include "engine/world.h"

namespace testing_support {
namespace {

// Declares the call-backs it handles, as the ads manager does.
class CallbackReceiver : public engine::Component {
 public:
  std::vector<std::string> received;

  void OnAdsDismissed(const std::string& argument) { received.push_back("OnAdsDismissed " + argument); }
  void OnInterstitialAdClicked(const std::string& argument) {
    received.push_back("OnInterstitialAdClicked " + argument);
  }

  // These names match the ones the tests post.
  static void Reflect(engine::Reflection<CallbackReceiver>& r) {
    r.operation("OnAdsDismissed", &CallbackReceiver::OnAdsDismissed)
        .operation("OnInterstitialAdClicked", &CallbackReceiver::OnInterstitialAdClicked);
  }
};

class RecordingHostTest : public ::testing::Test {
 protected:
  // Registration has to come before a test adds the component; it is repeated for each test under
  // the same name.
  void SetUp() override { engine::registerComponent<CallbackReceiver>("CallbackReceiver"); }
  void step() { world.step(1.0f / 60.0f); }

  engine::World world;
  RecordingHost host;
  // Declared last, so it is destroyed before the host and the world it was given.
  ScopedHost installed{host, &world};
};

TEST_F(RecordingHostTest, RecordsEveryCallInOrder) {
  // The calls go through the installed host rather than `host` itself, so the test also shows that
  // the installation took effect.
  engine::Host& bridge = *engine::host();
  const engine::HostArgument banner[] = {std::string("admob"), 0};
  bridge.call("showBannerAd", banner);
  bridge.callBool("isBannerAdShown");
  bridge.call("hideBannerAd");
  EXPECT_EQ(host.calls(), (std::vector<HostCall>{{"showBannerAd", {std::string("admob"), 0}},
                                                 {"isBannerAdShown", {}},
                                                 {"hideBannerAd", {}}}));
  EXPECT_EQ(host.callsOf("hideBannerAd"), (std::vector<HostCall>{{"hideBannerAd", {}}}));
}

// A query without a scripted answer gives false, and a later answer for the same query replaces
// the earlier one.
TEST_F(RecordingHostTest, AnswersBoolQueriesFromItsScript) {
  engine::Host& bridge = *engine::host();
  host.answer("isInterstitialAdReady", true);
  host.answer("isNoAdsEnabled", false);
  EXPECT_TRUE(bridge.callBool("isInterstitialAdReady"));
  EXPECT_FALSE(bridge.callBool("isNoAdsEnabled"));
  EXPECT_FALSE(bridge.callBool("isRewardedVideoAdReady"));
  host.answer("isInterstitialAdReady", false);
  EXPECT_FALSE(bridge.callBool("isInterstitialAdReady"));
}

TEST_F(RecordingHostTest, DeliversQueuedCallbacksToAdsManagerAtTheNextFrameOnce) {
  auto& receiver = *world.createNode("AdsManager")->addComponent<CallbackReceiver>();
  // Posted without an argument, the call-back arrives with an empty string, hence the trailing
  // space in the expected entry.
  host.post("OnInterstitialAdClicked");
  host.post("OnAdsDismissed", R"({"clicked":false,"rewarded":true})");
  // Nothing may arrive while posting; delivery belongs to the next frame.
  EXPECT_TRUE(receiver.received.empty());

  step();
  EXPECT_EQ(receiver.received, (std::vector<std::string>{"OnInterstitialAdClicked ",
                                                         R"(OnAdsDismissed {"clicked":false,"rewarded":true})"}));
  // A second frame shows that the queue was emptied, since the count stays at 2.
  step();
  EXPECT_EQ(receiver.received.size(), 2u);
}

// The receiver could handle the call-back, but it sits on a node with another name. Delivery goes
// by the node name "AdsManager", not by who declares the operation.
TEST_F(RecordingHostTest, CallbackWithoutAdsManagerNodeIsDroppedWithAWarning) {
  auto& elsewhere = *world.createNode("Elsewhere")->addComponent<CallbackReceiver>();
  host.post("OnAdsDismissed", "{}");
  // The warning is logged during the step, not at the post, so capturing from here is early
  // enough.
  engine::LogCapture capture;
  step();
  EXPECT_TRUE(capture.has(engine::LogLevel::Warning, "OnAdsDismissed dropped"));
  EXPECT_TRUE(elsewhere.received.empty());
}

}  // namespace
}  // namespace testing_support
