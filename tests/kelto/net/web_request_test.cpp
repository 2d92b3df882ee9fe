// Web requests against a real loopback server: what is sent, what comes back, and when and how
// often the callback runs.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log.h"
#include "tests/kelto/net/net_test_support.h"
#include "tools/endpoint_server/endpoint_server.h"
#include "tools/endpoint_server/misbehaving_server.h"

namespace KeltoKit::Utils::testing {
namespace {

using endpoint_server::EndpointServer;
using engine::LogLevel;

// Every byte value once, so text and byte views can both be checked exactly.
std::string allByteValues() {
  std::string bytes;
  // The zero byte comes first, so a view that ended at a zero would come out empty.
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes;
}

class WebRequestTest : public ::testing::Test {
 protected:
  // The checks sit in SetUp because the ASSERT macros return from the enclosing function, which a
  // constructor does not allow. A fatal failure here also skips the test body.
  void SetUp() override {
    ASSERT_FALSE(root.path().empty());
    testing_support::writeFile(root.path() / "files" / "hello.txt", "hello, loopback");
    testing_support::writeFile(root.path() / "files" / "all.bin", allByteValues());
    testing_support::writeFile(root.path() / "ads" / "default.json", "{\"version\": 1}");
    std::string error;
    ASSERT_TRUE(server.start(&error)) << error;
  }

  // The order matters: the server is built from the root's path, and destruction runs backwards,
  // so the component goes first with its unfinished requests, then the log capture, the server and
  // the folder.
  testing_support::TempFolder root;
  EndpointServer server{{root.path()}};
  engine::LogCapture logs;
  NetWorld net;
};

TEST_F(WebRequestTest, GetHandsOverTheBodyAsTextAndAsBytes) {
  Answer text, bytes;
  net.web().HttpGet(server.baseUrl() + "/files/hello.txt", "", net.recordInto(text));
  net.web().HttpGet(server.baseUrl() + "/files/all.bin", "", net.recordInto(bytes));
  ASSERT_TRUE(net.stepUntil([&] { return text.calls > 0 && bytes.calls > 0; }));

  ASSERT_TRUE(text.hadResponse);
  EXPECT_EQ(text.text, "hello, loopback");
  EXPECT_EQ(text.status, 200);
  ASSERT_TRUE(bytes.hadResponse);
  const std::string expected = allByteValues();
  EXPECT_EQ(bytes.text, expected);
  EXPECT_EQ(bytes.bytes, std::vector<std::uint8_t>(expected.begin(), expected.end()));
  EXPECT_TRUE(logs.lines().empty());
}

TEST_F(WebRequestTest, GetJoinsTheDataAsTheQueryUnchanged) {
  struct Case {
    std::string data;
    std::string query;  // as the server received it
  };
  // The data must arrive as it was given: %20 reaches the server as %20, neither decoded to a
  // space nor escaped again to %2520. Empty data gives an empty query.
  const std::vector<Case> cases = {
      {"", ""},
      {"a=1", "a=1"},
      {"appid=game&platform=android&channel=desk%20top", "appid=game&platform=android&channel=desk%20top"},
      {"marketId=desktop&spreadStep=3", "marketId=desktop&spreadStep=3"},
  };
  // Sized before the requests start, because each callback keeps a reference to its element and a
  // growing vector would move them.
  std::vector<Answer> answers(cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) net.web().HttpGet(server.adsUrl(), cases[i].data, net.recordInto(answers[i]));
  // Requests without an appid are refused, so the wait is for arrival at the server, not for good
  // answers. Waiting until nothing is pending also keeps a late callback from writing to answers
  // after it is gone.
  ASSERT_TRUE(net.stepUntil([&] { return server.requests().size() == cases.size() && net.web().pendingCount() == 0; }));

  std::vector<std::string> received;
  for (const auto& request : server.requests()) received.push_back(request.query);
  // Requests sent side by side may arrive in any order, so each query is searched for instead of
  // compared by position.
  for (const Case& c : cases) EXPECT_NE(std::find(received.begin(), received.end(), c.query), received.end()) << c.data;
  for (const auto& request : server.requests()) EXPECT_EQ(request.path, "/ads");
}

TEST_F(WebRequestTest, AnErrorStatusIsHandedOnWithItsBodyAndNamedInTheLog) {
  Answer answer;
  net.web().HttpGet(server.adsUrl(), "a=1", net.recordInto(answer));  // no appid: the server refuses
  ASSERT_TRUE(net.stepUntil([&] { return answer.calls > 0; }));

  // An error status is still an answer: the callback gets a response here, while a failed transfer
  // gives it null.
  ASSERT_TRUE(answer.hadResponse);
  EXPECT_EQ(answer.status, 400);
  EXPECT_NE(answer.text.find("missing query parameter appid"), std::string::npos) << answer.text;
  EXPECT_EQ(logs.count(LogLevel::Warning, "HTTP GET " + server.adsUrl() + "?a=1 answered status 400"), 1);
  EXPECT_EQ(logs.lines().size(), 1u);
}

TEST_F(WebRequestTest, PostSendsTheFormFieldsInTheirOrderEscaped) {
  Answer answer;
  // The names are not in alphabetical order, so a container that sorted them would change the
  // body.
  const FormFields fields = {{"zeta", "1"}, {"alpha", "two words"}, {"mid", "a&b=c/d"}, {"name", "Zo\xC3\xAB"}};
  net.web().HttpPost(server.baseUrl() + "/echo", fields, net.recordInto(answer));
  ASSERT_TRUE(net.stepUntil([&] { return answer.calls > 0; }));

  // A space becomes a plus. The &, = and / inside a value become %26, %3D and %2F, so they cannot
  // be taken for separators. The last letter of the name is two bytes in UTF-8, C3 AB, and each is
  // escaped on its own.
  const std::string body = "zeta=1&alpha=two+words&mid=a%26b%3Dc%2Fd&name=Zo%C3%AB";
  ASSERT_TRUE(answer.hadResponse);
  EXPECT_EQ(answer.text, body);
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].method, "POST");
  EXPECT_EQ(server.requests()[0].body, body);
  EXPECT_EQ(server.requests()[0].contentType, "application/x-www-form-urlencoded");
}

TEST_F(WebRequestTest, EachCallbackRunsOnceOnTheMainLoopDuringALaterFrame) {
  std::vector<Answer> answers(5);
  const std::int64_t startFrame = net.world().time().frameCount;
  for (Answer& answer : answers) net.web().HttpGet(server.baseUrl() + "/files/hello.txt", "", net.recordInto(answer));
  EXPECT_EQ(net.web().pendingCount(), answers.size());
  for (const Answer& answer : answers) EXPECT_EQ(answer.calls, 0) << "called before any frame";

  ASSERT_TRUE(net.stepUntil([&] { return net.web().pendingCount() == 0; }));
  net.stepFrames(20);
  for (const Answer& answer : answers) {
    EXPECT_EQ(answer.calls, 1);
    EXPECT_TRUE(answer.hadResponse);
    EXPECT_TRUE(answer.duringStep);
    EXPECT_TRUE(answer.onTestThread);
    EXPECT_GT(answer.frame, startFrame);
  }
}

TEST_F(WebRequestTest, AnUnreachableServerCallsBackOnceWithNoResponse) {
  endpoint_server::MisbehavingServer gone(endpoint_server::Misbehaviour::ClosesAtOnce);
  ASSERT_TRUE(gone.start());
  const std::string url = gone.url();
  gone.stop();  // nothing listens on its port any more

  Answer answer;
  net.web().HttpGet(url, "", net.recordInto(answer));
  ASSERT_TRUE(net.stepUntil([&] { return answer.calls > 0; }));
  net.stepFrames(10);
  EXPECT_EQ(answer.calls, 1);
  EXPECT_FALSE(answer.hadResponse);
  EXPECT_EQ(logs.count(LogLevel::Warning, "HTTP GET " + url + " failed: "), 1);
}

TEST_F(WebRequestTest, AddressesOtherThanWebAddressesFail) {
  testing_support::writeFile(root.path() / "secret.txt", "not for the network");
  // The file exists, so a file address that was let through would give a response. For the empty
  // address the expected log text has two spaces in a row, between GET and failed.
  const std::vector<std::string> urls = {"file://" + (root.path() / "secret.txt").string(), "", "::"};
  for (const std::string& url : urls) {
    Answer answer;
    net.web().HttpGet(url, "", net.recordInto(answer));
    ASSERT_TRUE(net.stepUntil([&] { return answer.calls > 0; })) << url;
    EXPECT_FALSE(answer.hadResponse) << url;
    EXPECT_EQ(logs.count(LogLevel::Warning, "HTTP GET " + url + " failed: "), 1) << url;
  }
}

TEST_F(WebRequestTest, ACallbackMayStartTheNextRequest) {
  Answer second;
  Answer first;
  WebCallback recordFirst = net.recordInto(first);
  // The next request starts while the component is still handing out the first answer, so its list
  // of requests must bear a new entry at that point. The captured locals have to live until both
  // callbacks have run.
  net.web().HttpGet(server.baseUrl() + "/files/hello.txt", "", [&](const WebResponse* response) {
    recordFirst(response);
    net.web().HttpGet(server.baseUrl() + "/files/all.bin", "", net.recordInto(second));
  });
  ASSERT_TRUE(net.stepUntil([&] { return second.calls > 0; }));
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(first.text, "hello, loopback");
  EXPECT_EQ(second.bytes.size(), 256u);
}

TEST_F(WebRequestTest, ABodyOverTheCapFailsTheRequestAndOneAtTheCapDoesNot) {
  const std::string body = "hello, loopback";  // its length is announced by the server
  struct Case {
    std::size_t cap;
    bool answered;
  };
  // The cap is inclusive: the body has 15 bytes, so a cap of 15 lets it through and a cap of 14
  // fails it as longer than 14 bytes.
  for (const Case c : {Case{body.size(), true}, Case{body.size() - 1, false}}) {
    WebRequestLimits limits;
    limits.maxBodyBytes = c.cap;
    net.web().setLimits(limits);
    Answer answer;
    logs.clear();
    net.web().HttpGet(server.baseUrl() + "/files/hello.txt", "", net.recordInto(answer));
    ASSERT_TRUE(net.stepUntil([&] { return answer.calls > 0; })) << c.cap;
    EXPECT_EQ(answer.hadResponse, c.answered) << c.cap;
    EXPECT_EQ(logs.count(LogLevel::Warning, "failed: the body is longer than " + std::to_string(c.cap) + " bytes"),
              c.answered ? 0 : 1)
        << c.cap;
  }
}

TEST_F(WebRequestTest, ACallbackThatThrowsIsLoggedAndTheOthersStillRun) {
  Answer other;
  net.web().HttpGet(server.baseUrl() + "/files/hello.txt", "", [](const WebResponse*) {
    throw std::runtime_error("callback broke");
  });
  net.web().HttpGet(server.baseUrl() + "/files/all.bin", "", net.recordInto(other));
  // The throwing callback fills no Answer, so the wait is on the pending count. A request whose
  // callback throws must leave the list as well.
  ASSERT_TRUE(net.stepUntil([&] { return net.web().pendingCount() == 0; }));
  net.stepFrames(5);
  EXPECT_EQ(other.calls, 1);
  EXPECT_EQ(logs.count(LogLevel::Error, "callback broke"), 1);
  EXPECT_EQ(logs.lines().size(), 1u);
}

TEST_F(WebRequestTest, ADestroyedComponentDropsItsRequestsWithoutCallingBack) {
  endpoint_server::MisbehavingServer silent(endpoint_server::Misbehaviour::NeverAnswers);
  ASSERT_TRUE(silent.start());
  Answer answer;
  net.web().HttpGet(silent.url(), "", net.recordInto(answer));
  // The connection has to be open before the node is destroyed, so that the request dropped is one
  // under way and not one that never started.
  ASSERT_TRUE(net.stepUntil([&] { return silent.connections() == 1; }));
  // From here on net.web() and net.node() must not be used, as their objects go away with the
  // node.
  net.world().destroy(&net.node());
  net.stepFrames(5);
  EXPECT_EQ(answer.calls, 0);
  EXPECT_TRUE(logs.lines().empty());
}

TEST_F(WebRequestTest, RequestsWaitWhileTheComponentIsOffAndGoOnWhenItIsBack) {
  Answer answer;
  net.web().setEnabled(false);
  net.web().HttpGet(server.baseUrl() + "/files/hello.txt", "", net.recordInto(answer));
  net.stepFrames(30);
  EXPECT_EQ(answer.calls, 0);

  net.web().setEnabled(true);
  ASSERT_TRUE(net.stepUntil([&] { return answer.calls > 0; }));
  net.stepFrames(5);
  EXPECT_EQ(answer.calls, 1);
  EXPECT_EQ(answer.text, "hello, loopback");

  Answer afterReactivation;
  net.web().HttpGet(server.baseUrl() + "/files/hello.txt", "", net.recordInto(afterReactivation));
  // Off and on again with no frame between: the request already made has to survive the switch and
  // still be answered once.
  net.node().setActive(false);
  net.node().setActive(true);
  ASSERT_TRUE(net.stepUntil([&] { return afterReactivation.calls > 0; }));
  net.stepFrames(5);
  EXPECT_EQ(afterReactivation.calls, 1);
}

}  // namespace
}  // namespace KeltoKit::Utils::testing
