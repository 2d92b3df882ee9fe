// Store addresses come from the network: http(s) go to the host's URL opener as they are,
// market addresses are printed, and everything else is refused with one log line.
#include "kelto/spread/store_opener.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"
#include "support/recording_host.h"

namespace {

using engine::LogLevel;
using KeltoKit::Spread::StoreAddressKind;

// One row serves both the classifier and the opener, so the two can't drift apart unnoticed. The
// label becomes the test name's suffix, so it must be unique and hold only letters, digits and
// underscores.
struct AddressCase {
  const char* label;
  std::string address;
  StoreAddressKind kind;
};

class StoreAddressTest : public ::testing::TestWithParam<AddressCase> {
 protected:
  testing_support::RecordingHost host;
  // Declared after the host because it refers to it: members are destroyed in reverse order, so
  // this one goes before the host does.
  testing_support::ScopedHost installed{host};
};

TEST_P(StoreAddressTest, OpensPrintsOrRefusesByScheme) {
  const AddressCase& c = GetParam();
  EXPECT_EQ(KeltoKit::Spread::ClassifyStoreAddress(c.address), c.kind);
  // Capturing starts after the classification above, so the lines counted below come from opening
  // alone.
  engine::LogCapture log;
  // A market address counts as opened even though nothing reaches the host; a refusal alone gives
  // false.
  EXPECT_EQ(KeltoKit::Spread::OpenStoreAddress(c.address), c.kind != StoreAddressKind::REFUSED);
  const auto opened = host.callsOf("openURL");
  switch (c.kind) {
    case StoreAddressKind::WEB:
      ASSERT_EQ(opened.size(), 1u);
      EXPECT_EQ(opened[0].arguments, (std::vector<engine::HostArgument>{c.address})) << "one argument, unchanged";
      EXPECT_TRUE(log.lines().empty());
      break;
    case StoreAddressKind::MARKET:
      EXPECT_TRUE(opened.empty());
      EXPECT_EQ(log.count(LogLevel::Info, "store address \"" + c.address + "\""), 1);
      break;
    case StoreAddressKind::REFUSED:
      EXPECT_TRUE(opened.empty());
      EXPECT_EQ(log.count(LogLevel::Warning, "only http, https and market addresses open"), 1);
      // Together with the count above, this proves the warning is the whole output of a refusal.
      EXPECT_EQ(log.lines().size(), 1u);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, StoreAddressTest,
    ::testing::Values(AddressCase{"http", "http://store.example/app", StoreAddressKind::WEB},
                      AddressCase{"https_upper_case", "HTTPS://store.example/app?id=1&x=2", StoreAddressKind::WEB},
                      AddressCase{"market", "market://details?id=com.example", StoreAddressKind::MARKET},
                      AddressCase{"market_mixed_case", "Market://details?id=a", StoreAddressKind::MARKET},
                      AddressCase{"empty", "", StoreAddressKind::REFUSED},
                      AddressCase{"scheme_only", "https://", StoreAddressKind::REFUSED},
                      AddressCase{"file", "file:///etc/passwd", StoreAddressKind::REFUSED},
                      AddressCase{"javascript", "javascript:alert(1)", StoreAddressKind::REFUSED},
                      AddressCase{"shell_words", "; rm -rf ~", StoreAddressKind::REFUSED},
                      AddressCase{"option_like", "--help", StoreAddressKind::REFUSED},
                      AddressCase{"space_inside", "https://a.example/ x", StoreAddressKind::REFUSED},
                      AddressCase{"newline_inside", "https://a.example/\nrm", StoreAddressKind::REFUSED},
                      AddressCase{"http_not_at_start", "xhttp://a.example", StoreAddressKind::REFUSED}),
    [](const auto& test) { return std::string(test.param.label); });

// No ScopedHost is installed here. The address is of the web kind that the table above accepts, so
// the false result comes from the absent host and not from the scheme.
TEST(StoreOpenerWithoutHostTest, AWebAddressCannotOpenAndSaysSo) {
  engine::LogCapture log;
  EXPECT_FALSE(KeltoKit::Spread::OpenStoreAddress("https://store.example/app"));
  EXPECT_EQ(log.count(LogLevel::Warning, "no host to open"), 1);
}

}  // namespace
