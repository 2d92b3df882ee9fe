/*
 * Checks that an ad configuration can be read from JSON, written back in a fixed member order, and
 * refused with a reason when it is not usable. ReadAdsConfig returns an empty optional on refusal
 * and explains it through its reason argument. Besides malformed JSON and wrong types, it refuses
 * negative weights and weights of one ad kind whose sum over the networks exceeds a 32-bit int.
 * AdsConfigAbsurdity is asked directly about a configuration built in code, and answers with an
 * empty text when it finds nothing wrong.
 */
#include "kelto/bridge/ads_config.h"

#include <gtest/gtest.h>

#include <string>

namespace KeltoKit::Bridge {
namespace {

// The second network leaves out its ad kinds altogether, so it also covers what missing members
// turn into.
constexpr const char* kTwoNetworks = R"({"version":3,"adsDatas":[
  {"key":"alpha","appid":"a-1","bannerAds":{"weight":2,"adsIds":["b1"]},"interstitialAds":{"weight":1,"adsIds":[]},
   "rewardedVideoAds":{"weight":5,"adsIds":["r1","r2"]},"nativeAds":{"weight":0,"adsIds":[]}},
  {"key":"beta","appid":"b-1"}]})";

TEST(AdsConfig, ReadsTheNetworksInOrderWithTheirUnitsAndWeights) {
  std::string reason;
  std::optional<AdsConfig> config = ReadAdsConfig(kTwoNetworks, reason);
  ASSERT_TRUE(config) << reason;
  EXPECT_EQ(config->version, 3);
  ASSERT_EQ(config->adsDatas.size(), 2u);
  const AdsData& alpha = config->adsDatas[0];
  EXPECT_EQ(alpha.key, "alpha");
  EXPECT_EQ(alpha.appid, "a-1");
  EXPECT_EQ(alpha.bannerAds.weight, 2);
  EXPECT_EQ(alpha.rewardedVideoAds.adsIds, (std::vector<std::string>{"r1", "r2"}));
  EXPECT_EQ(config->adsDatas[1].key, "beta");
  EXPECT_TRUE(config->adsDatas[1].interstitialAds.adsIds.empty());
}

TEST(AdsConfig, WritesWhatItReadsBackWithMembersInDeclaredOrder) {
  std::string reason;
  AdsConfig config = *ReadAdsConfig(kTwoNetworks, reason);
  const std::string text = WriteAdsConfig(config);
  // Searching backwards from position 0 can match only at the very start, which makes this a test
  // for the prefix.
  EXPECT_EQ(text.rfind(R"({"version":3,"adsDatas":[{"key":"alpha","appid":"a-1","bannerAds":{"weight":2,)", 0), 0u) << text;
  std::optional<AdsConfig> again = ReadAdsConfig(text, reason);
  ASSERT_TRUE(again) << reason;
  // Compares the written texts, which shows that reading and writing once more changes nothing.
  EXPECT_EQ(WriteAdsConfig(*again), text);
}

struct UnreadableCase {
  const char* name;
  const char* text;
  // Must occur somewhere in the reason. An empty fragment occurs in any text, so such a case would
  // check only the refusal.
  const char* reasonFragment;
};

class UnreadableAdsConfig : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableAdsConfig, IsRefusedWithItsReason) {
  std::string reason;
  EXPECT_FALSE(ReadAdsConfig(GetParam().text, reason));
  EXPECT_NE(reason.find(GetParam().reasonFragment), std::string::npos) << reason;
}

// A negative weight is refused even where no units are listed. In the overflow case each weight
// fits on its own, but 2147483647 + 1 = 2147483648 is one more than an int can hold, and the
// reason must give that true sum instead of a wrapped one. The names become part of the test
// names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableAdsConfig,
    ::testing::Values(
        UnreadableCase{"NotJson", "{version:", ""},
        UnreadableCase{"NotAnObject", "[1,2]", ""},
        UnreadableCase{"VersionIsText", R"({"version":"2"})", "version"},
        UnreadableCase{"NegativeBannerWeight",
                       R"({"version":1,"adsDatas":[{"key":"x","bannerAds":{"weight":-1,"adsIds":["u"]}}]})",
                       "negative bannerAds weight -1"},
        UnreadableCase{"NegativeWeightWithoutUnits",
                       R"({"version":1,"adsDatas":[{"key":"x","nativeAds":{"weight":-5,"adsIds":[]}}]})",
                       "negative nativeAds weight"},
        UnreadableCase{"RewardedWeightsOverflow",
                       R"({"version":1,"adsDatas":[{"key":"x","rewardedVideoAds":{"weight":2147483647,"adsIds":["u"]}},
                                                   {"key":"y","rewardedVideoAds":{"weight":1,"adsIds":["v"]}}]})",
                       "rewardedVideoAds weights sum to 2147483648"}),
    [](const ::testing::TestParamInfo<UnreadableCase>& test) { return std::string(test.param.name); });

TEST(AdsConfig, WeightsSummingToTheTopOfTheRangeAreFine) {
  // Both weights belong to the same ad kind and add up to 2147483646 + 1 = 2147483647, the largest
  // int, so the limit itself is still accepted.
  AdsConfig config{1, {{"x", "", {}, {2147483646, {"u"}}, {}, {}}, {"y", "", {}, {1, {"v"}}, {}, {}}}};
  EXPECT_EQ(AdsConfigAbsurdity(config), "");
}

}  // namespace
}  // namespace KeltoKit::Bridge
