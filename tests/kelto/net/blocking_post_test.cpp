// The blocking form POST against loopback servers: what it sends, what it answers, and that every
// failure answers nothing with one error line.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/log.h"
#include "kelto/bridge/kelto_utils.h"
#include "kelto/net/blocking_post.h"
#include "support/temp_folder.h"
#include "tools/endpoint_server/endpoint_server.h"
#include "tools/endpoint_server/misbehaving_server.h"

namespace KeltoKit::Utils {
namespace {

using engine::LogLevel;
using namespace std::chrono_literals;

TEST(BlockingPost, SendsAnAsciiFormBodyWithTheFixedHeadersAndAnswersTheBody) {
  testing_support::TempFolder root;
  endpoint_server::EndpointServer server({root.path()});
  ASSERT_TRUE(server.start());
  engine::LogCapture logs;

  const std::optional<std::string> answer =
      Bridge::KeltoUtils::HttpPost(server.baseUrl() + "/echo", "name=Zo\xC3\xAB&city=\xE6\x9D\xB1\xE4\xBA\xAC&n=1");

  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer, "name=Zo?&city=??&n=1");
  ASSERT_EQ(server.requests().size(), 1u);
  // A copy of the record, so the checks below do not depend on the server's list.
  const endpoint_server::ServedRequest sent = server.requests()[0];
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.body, "name=Zo?&city=??&n=1");
  EXPECT_EQ(sent.contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(sent.userAgent,
            "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.2; .NET CLR 1.1.4322; .NET CLR 2.0.50727)");
  // Success is silent; only failures may log.
  EXPECT_TRUE(logs.lines().empty());
}

TEST(BlockingPost, TurnsEachCharacterOutsideAsciiIntoOneQuestionMark) {
  struct Case {
    std::string text, ascii;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"plain a=1&b=2", "plain a=1&b=2"},
      {"caf\xC3\xA9", "caf?"},                      // two-byte character
      {"\xE6\x9D\xB1\xE4\xBA\xAC", "??"},           // two three-byte characters
      {"x\xF0\x9F\x98\x80y", "x?y"},                // a four-byte character
      {"\x7F\x01", "\x7F\x01"},                     // control characters are ASCII
  };
  for (const Case& c : cases) EXPECT_EQ(toAscii(c.text), c.ascii) << c.text;
}

TEST(BlockingPost, EveryFailureAnswersNothingWithOneErrorLine) {
  testing_support::TempFolder root;
  endpoint_server::EndpointServer server({root.path()});
  endpoint_server::MisbehavingServer silent(endpoint_server::Misbehaviour::NeverAnswers);
  // Started only to obtain an address that was really in use. Once the server is stopped, nothing
  // listens there and a connection is refused.
  endpoint_server::MisbehavingServer gone(endpoint_server::Misbehaviour::ClosesAtOnce);
  ASSERT_TRUE(server.start());
  ASSERT_TRUE(silent.start());
  ASSERT_TRUE(gone.start());
  const std::string refused = gone.url();
  gone.stop();

  struct Case {
    std::string what, url, fragment;
  };
  // The last three cases look only for the common "failed: " part and leave the detailed reason
  // open. The upper-case HTTPS shows that the scheme is recognised in either case.
  const std::vector<Case> cases = {
      {"error status", server.baseUrl() + "/nothing-here", "404"},
      {"no answer within the limit", silent.url(), "timed out"},
      {"connection refused", refused, "failed: "},
      {"not a web address", "file:///etc/hostname", "failed: "},
      // A plain server cannot pass the certificate check an https address asks for.
      {"https to a plain server", "HTTPS://127.0.0.1:" + std::to_string(server.port()) + "/echo", "failed: "},
  };
  for (const Case& c : cases) {
    engine::LogCapture logs;
    // The 300 ms limit keeps the silent server's case short, since that one has to wait the limit
    // out.
    EXPECT_FALSE(blockingFormPost(c.url, "a=1", 300ms).has_value()) << c.what;
    EXPECT_EQ(logs.lines().size(), 1u) << c.what;
    // Together with the line count above, this shows that the only line logged is the error naming
    // this address.
    EXPECT_EQ(logs.count(LogLevel::Error, "HTTP POST " + c.url + " failed: "), 1) << c.what;
    EXPECT_TRUE(logs.has(LogLevel::Error, c.fragment)) << c.what;
  }
}

}  // namespace
}  // namespace KeltoKit::Utils
