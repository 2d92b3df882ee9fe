// Servers that answer wrongly or not at all: the world keeps stepping, the callback runs exactly
// once within the request's limits, with no response where the request failed, and the log
// says what happened in one line.
#include <chrono>
#include <string>

#include "engine/log.h"
#include "tests/kelto/net/net_test_support.h"
#include "tools/endpoint_server/misbehaving_server.h"

namespace KeltoKit::Utils::testing {
namespace {

using endpoint_server::Misbehaviour;
using engine::LogLevel;
using namespace std::chrono_literals;

struct BadServerCase {
  Misbehaviour misbehaviour;
  bool response;            // a response reaches the callback
  long status;              // its status, when there is one
  std::string logFragment;  // the one warning expected after "HTTP GET <url> "; empty: no line
  bool endsAtALimit = false;  // only the total limit ends it, hundreds of frames later
};

// Short limits, so the rows that wait for a limit take a fraction of a second; the body cap
// stays the shipped one, since loopback moves the huge body quickly.
WebRequestLimits testLimits() {
  WebRequestLimits limits;
  limits.connect = 300ms;
  limits.total = 400ms;
  return limits;
}

class WebRequestBadServerTest : public ::testing::TestWithParam<BadServerCase> {};

TEST_P(WebRequestBadServerTest, CallsBackOnceWithinItsLimitsAndSaysWhy) {
  const BadServerCase& c = GetParam();
  endpoint_server::MisbehavingServer server(c.misbehaviour);
  std::string error;
  ASSERT_TRUE(server.start(&error)) << error;
  engine::LogCapture logs;
  NetWorld net;
  net.web().setLimits(testLimits());

  Answer answer;
  const std::int64_t startFrame = net.world().time().frameCount;
  const auto started = std::chrono::steady_clock::now();
  net.web().HttpGet(server.url(), "", net.recordInto(answer));
  ASSERT_TRUE(net.stepUntil([&] { return answer.calls > 0; }));
  const auto waited = std::chrono::steady_clock::now() - started;
  net.stepFrames(30);  // a second call would come in these frames

  EXPECT_EQ(answer.calls, 1);
  // Frames went on while the request waited: a frame that blocked for the request would answer
  // within a frame or two. (The frames are a millisecond apart, the total limit 400 ms.)
  if (c.endsAtALimit) {
    EXPECT_GT(answer.frame - startFrame, 20);
  }
  // The total limit ends every request; the margin is for slow (sanitized) builds.
  EXPECT_LT(waited, testLimits().total + 3s);
  EXPECT_TRUE(answer.duringStep);
  EXPECT_EQ(answer.hadResponse, c.response);
  if (c.response) {
    EXPECT_EQ(answer.status, c.status);
  }
  if (c.logFragment.empty()) {
    EXPECT_TRUE(logs.lines().empty());
  } else {
    EXPECT_EQ(logs.lines().size(), 1u);
    EXPECT_EQ(logs.count(LogLevel::Warning, "HTTP GET " + server.url() + " " + c.logFragment), 1)
        << (logs.lines().empty() ? std::string("no log line") : logs.lines()[0].text);
  }
  EXPECT_EQ(net.web().pendingCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, WebRequestBadServerTest,
    ::testing::Values(BadServerCase{Misbehaviour::NeverAnswers, false, 0, "failed: Operation timed out", true},
                      BadServerCase{Misbehaviour::ClosesAtOnce, false, 0, "failed: "},
                      BadServerCase{Misbehaviour::Garbage, false, 0, "failed: "},
                      BadServerCase{Misbehaviour::NotFoundHtml, true, 404, "answered status 404"},
                      BadServerCase{Misbehaviour::InvalidJson, true, 200, ""},
                      BadServerCase{Misbehaviour::HugeBody, false, 0, "failed: the body is longer than 8388608 bytes"},
                      BadServerCase{Misbehaviour::SlowDrip, false, 0, "failed: Operation timed out", true}),
    [](const ::testing::TestParamInfo<BadServerCase>& test) {
      std::string name(endpoint_server::misbehaviourName(test.param.misbehaviour));
      std::erase(name, '-');
      return name;
    });

TEST(WebRequestConnectLimit, AServerThatNeverTakesTheConnectionFailsItAtTheConnectLimit) {
  endpoint_server::MisbehavingServer server(Misbehaviour::NeverConnects);
  std::string error;
  ASSERT_TRUE(server.start(&error)) << error;
  engine::LogCapture logs;
  NetWorld net;
  WebRequestLimits limits;
  limits.connect = 200ms;
  limits.total = 30s;
  net.web().setLimits(limits);

  Answer answer;
  const auto started = std::chrono::steady_clock::now();
  net.web().HttpGet(server.url(), "", net.recordInto(answer));
  ASSERT_TRUE(net.stepUntil([&] { return answer.calls > 0; }, 20s));
  const auto waited = std::chrono::steady_clock::now() - started;
  net.stepFrames(10);

  EXPECT_EQ(answer.calls, 1);
  EXPECT_FALSE(answer.hadResponse);
  EXPECT_LT(waited, limits.connect + 3s) << "ended by the connect limit, long before the total one";
  EXPECT_EQ(logs.count(LogLevel::Warning, "HTTP GET " + server.url() + " failed: "), 1);
  EXPECT_EQ(logs.lines().size(), 1u);
}

TEST(WebRequestBadServerBodies, AnHtmlErrorPageAndInvalidJsonArriveAsSent) {
  endpoint_server::MisbehavingServer html(Misbehaviour::NotFoundHtml);
  endpoint_server::MisbehavingServer json(Misbehaviour::InvalidJson);
  ASSERT_TRUE(html.start());
  ASSERT_TRUE(json.start());
  engine::LogCapture logs;
  NetWorld net;
  Answer page, broken;
  net.web().HttpGet(html.url(), "", net.recordInto(page));
  net.web().HttpGet(json.url(), "", net.recordInto(broken));
  ASSERT_TRUE(net.stepUntil([&] { return page.calls > 0 && broken.calls > 0; }));
  EXPECT_EQ(page.text, "<html><body><h1>404 Not Found</h1><p>Nothing here.</p></body></html>");
  EXPECT_EQ(broken.text, "{\"version\": 3, \"adsDatas\": [ oops");
}

}  // namespace
}  // namespace KeltoKit::Utils::testing
