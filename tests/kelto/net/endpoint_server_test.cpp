// The development endpoint server that the network tests stand on: which file answers which
// request, what it refuses, the shipped example folder, and the program's command line.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/log.h"
#include "tests/kelto/net/net_test_support.h"
#include "tools/endpoint_server/endpoint_server.h"

namespace KeltoKit::Utils::testing {
namespace {

namespace fs = std::filesystem;
using endpoint_server::EndpointServer;

// Built from the source folder, so the tests find the example from any working directory.
const fs::path kExample = fs::path(KELTO_SOURCE_DIR) / "tools" / "endpoint_server" / "example";

// Serves a small folder in which each file has its own content, so the body of an answer tells
// which file was chosen.
class EndpointServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(root.path().empty());
    testing_support::writeFile(root.path() / "ads" / "default.json", "default");
    testing_support::writeFile(root.path() / "ads" / "game.json", "game");
    testing_support::writeFile(root.path() / "ads" / "game.desk.json", "game on desk");
    // The server replaces {{base}} with its own address when it answers, so the file needs no
    // fixed port.
    testing_support::writeFile(root.path() / "spread" / "3.json", "{\"iconUrl\": \"{{base}}/files/i.png\"}");
    testing_support::writeFile(root.path() / "spread" / "store" / "3.json", "store three");
    testing_support::writeFile(root.path() / "files" / "i.png", "picture");
    // Lies in the served root but not below files/. Its text must never turn up in an answer.
    testing_support::writeFile(root.path() / "secret.txt", "outside files/");
    ASSERT_TRUE(server.start());
  }

  // The answer to one GET, stepping the world until it comes.
  Answer get(const std::string& pathAndQuery) {
    Answer answer;
    net.web().HttpGet(server.baseUrl() + pathAndQuery, "", net.recordInto(answer));
    // The request finishes only while the world is stepped, and its callback writes into the local
    // answer, so the wait has to come before the return. If no answer comes, an empty one is
    // returned; callers therefore assert hadResponse first.
    EXPECT_TRUE(net.stepUntil([&] { return answer.calls > 0; })) << pathAndQuery;
    return answer;
  }

  // The order of these members matters: the folder exists before the server that reads it, and
  // net, declared last, is destroyed first, so its connections are gone before the server is.
  testing_support::TempFolder root;
  EndpointServer server{{root.path()}};
  engine::LogCapture logs;  // error statuses are logged by the web request
  NetWorld net;
};

TEST_F(EndpointServerTest, AnswersEachRequestWithTheMostParticularFile) {
  struct Case {
    std::string request;
    long status;
    std::string body;
  };
  // For /ads, appid and channel together are tried first, then appid alone, then default.json:
  // channel "web" has no file of its own and gets game.json. For /spread, the folder of the
  // marketId comes before the shared one, so "store" gets spread/store/3.json and "elsewhere" gets
  // spread/3.json.
  const std::vector<Case> cases = {
      {"/ads?appid=game&platform=android&channel=desk", 200, "game on desk"},
      {"/ads?appid=game&platform=android&channel=web", 200, "game"},
      {"/ads?appid=game&platform=android", 200, "game"},
      {"/ads?appid=other&platform=android", 200, "default"},
      {"/spread?marketId=store&spreadStep=3", 200, "store three"},
      {"/spread?marketId=elsewhere&spreadStep=3", 200, "{\"iconUrl\": \"" + server.baseUrl() + "/files/i.png\"}"},
      {"/files/i.png", 200, "picture"},
  };
  for (const Case& c : cases) {
    const Answer answer = get(c.request);
    ASSERT_TRUE(answer.hadResponse) << c.request;
    EXPECT_EQ(answer.status, c.status) << c.request;
    EXPECT_EQ(answer.text, c.body) << c.request;
  }
}

TEST_F(EndpointServerTest, RefusesMissingAndUnsafeQueriesAndAnswersNoFileWith404) {
  struct Case {
    std::string request;
    long status;
    std::string says;
  };
  // Status 400 means that the query itself is refused, 404 that it was acceptable but no file
  // matched. Names are checked after decoding: a%2Fb becomes a/b and is refused for its slash,
  // just as ".." is.
  const std::vector<Case> cases = {
      {"/ads?platform=android", 400, "missing query parameter appid"},
      {"/ads?appid=game", 400, "missing query parameter platform"},
      {"/ads?appid=..&platform=android", 400, "appid is not a plain name"},
      {"/ads?appid=game&platform=android&channel=a%2Fb", 400, "channel is not a plain name"},
      {"/spread?marketId=store&spreadStep=..%2F..%2Fsecret", 400, "spreadStep is not a plain name"},
      {"/spread?marketId=store&spreadStep=9", 404, "looked for spread/store/9.json"},
      {"/files/../secret.txt", 404, ""},
  };
  for (const Case& c : cases) {
    const Answer answer = get(c.request);
    ASSERT_TRUE(answer.hadResponse) << c.request;
    EXPECT_EQ(answer.status, c.status) << c.request;
    EXPECT_NE(answer.text.find(c.says), std::string::npos) << c.request << ": " << answer.text;
    // Holds for each case, whatever its status: the text of secret.txt must not leak out.
    EXPECT_EQ(answer.text.find("outside files/"), std::string::npos) << c.request;
  }
}

TEST_F(EndpointServerTest, RecordsEveryRequestAsItCame) {
  get("/ads?appid=game&platform=android");
  get("/nothing");
  // Read after both calls have returned. Each get waits for its answer, so the records stand in
  // the order of the calls, and the unknown path is recorded too.
  const std::vector<endpoint_server::ServedRequest> served = server.requests();
  ASSERT_EQ(served.size(), 2u);
  EXPECT_EQ(served[0].method, "GET");
  EXPECT_EQ(served[0].path, "/ads");
  EXPECT_EQ(served[0].query, "appid=game&platform=android");
  EXPECT_EQ(served[0].status, 200);
  EXPECT_EQ(served[1].path, "/nothing");
  EXPECT_EQ(served[1].status, 404);
}

TEST(EndpointServerStart, RefusesARootThatIsNoFolder) {
  testing_support::TempFolder root;
  // Constructing with a missing root is accepted; the folder is checked by start(), which returns
  // false and fills in the error text.
  EndpointServer server({root.path() / "absent"});
  std::string error;
  EXPECT_FALSE(server.start(&error));
  EXPECT_NE(error.find("is not a folder"), std::string::npos) << error;
}

nlohmann::json readJson(const fs::path& file) {
  std::ifstream in(file);
  // With exceptions turned off, a missing or broken file gives a discarded value instead of a
  // throw, so the is_object checks of the callers catch it.
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(EndpointServerExample, HoldsAnAdConfigurationAndAChainOfPromotedAppsWithTheirPictures) {
  const nlohmann::json ads = readJson(kExample / "ads" / "default.json");
  ASSERT_TRUE(ads.is_object());
  EXPECT_TRUE(ads["version"].is_number_integer());
  ASSERT_TRUE(ads["adsDatas"].is_array());
  ASSERT_FALSE(ads["adsDatas"].empty());
  for (const nlohmann::json& network : ads["adsDatas"]) {
    EXPECT_TRUE(network["key"].is_string());
    EXPECT_TRUE(network["appid"].is_string());
    for (const char* kind : {"bannerAds", "interstitialAds", "rewardedVideoAds", "nativeAds"}) {
      EXPECT_GE(network[kind]["weight"].get<int>(), 0) << kind;
      EXPECT_TRUE(network[kind]["adsIds"].is_array()) << kind;
    }
  }

  // From step 1 the chain goes on while "step" is above 0; every picture is in files/.
  int step = 1;
  // Caps the walk at ten records. A chain that loops back would otherwise never end; with the cap,
  // step is still above 0 afterwards and the check for 0 fails.
  int records = 0;
  while (step > 0 && records < 10) {
    const nlohmann::json record = readJson(kExample / "spread" / (std::to_string(step) + ".json"));
    ASSERT_TRUE(record.is_object()) << "spread/" << step << ".json";
    for (const char* name : {"zhName", "enName", "appId", "marketUrl", "marketWebUrl"})
      EXPECT_TRUE(record[name].is_string()) << name;
    for (const char* picture : {"iconUrl", "converZhUrl", "converEnUrl"}) {
      const std::string url = record[picture].get<std::string>();
      // The prefix must match before it is cut off: "{{base}}/files/a/b.png" leaves "a/b.png",
      // which is then looked up below the example's files folder.
      ASSERT_TRUE(url.starts_with("{{base}}/files/")) << url;
      EXPECT_TRUE(fs::is_regular_file(kExample / "files" / url.substr(std::string("{{base}}/files/").size()))) << url;
    }
    ASSERT_TRUE(record["step"].is_number_integer());
    step = record["step"].get<int>();
    ++records;
  }
  EXPECT_EQ(step, 0) << "the chain ends";
  // One record with step 0 would also end the chain, so at least two are required to show a link
  // between records.
  EXPECT_GE(records, 2);
}

// The program running with its standard output on a pipe; ended by its process id.
class RunningProgram {
 public:
  explicit RunningProgram(std::vector<std::string> arguments) {
    int pipeEnds[2];
    // Leaves pid_ at -1 and output_ null, which started() reports as a failure.
    if (::pipe(pipeEnds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, standard output becomes the write end of the pipe, and the read end, which
    // belongs to the parent, is closed.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    // argv points into the strings of the by-value parameter, which live until the constructor
    // returns, and the list must end with a null pointer.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // posix_spawn returns an error number on failure and then leaves the process id unspecified,
    // so it is set back to -1.
    if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    // The parent has closed its own write end by now. If it kept it open, reading from a program
    // that exited without printing would wait forever instead of reaching the end.
    output_ = ::fdopen(pipeEnds[0], "r");
  }
  ~RunningProgram() {
    // Kills and reaps a program that a failed assertion left running. After terminate() this must
    // be skipped, because the id is already reaped and could belong to another process.
    if (pid_ > 0 && !waited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (output_) std::fclose(output_);
  }

  // Must hold before readLine() or terminate() is called: the first needs an open stream, and kill
  // with the id -1 would signal every process the caller may signal.
  bool started() const { return pid_ > 0 && output_; }
  std::string readLine() {
    // Takes at most 255 characters and keeps the line break; at the end of the output the result
    // is an empty string.
    char line[256] = {};
    return std::fgets(line, sizeof line, output_) ? std::string(line) : std::string();
  }
  // Sends SIGTERM and answers the exit status, or -1 when it did not exit normally.
  int terminate() {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    waited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  FILE* output_ = nullptr;
  bool waited_ = false;
};

const fs::path kProgram = fs::path(KELTO_BINARY_DIR) / "endpoint_server";

TEST(EndpointServerProgram, PrintsItsPortFirstAndServesTheFolderUntilAQuitSignal) {
  // Port 0 lets the system pick a free port, so the real one is known only from the line the
  // program prints.
  RunningProgram program({kProgram.string(), "--root", kExample.string(), "--port", "0"});
  ASSERT_TRUE(program.started()) << kProgram;
  const std::string line = program.readLine();
  // atoi gives 0 for an empty line or for text that does not start with a number, so one check
  // covers both.
  const int port = std::atoi(line.c_str());
  ASSERT_GT(port, 0) << line;

  // Declared outside the block because net writes into it and the checks below read it after net
  // is gone.
  Answer answer;
  {
    engine::LogCapture logs;
    NetWorld net;  // goes first, closing its connection, so the program has none to wait for
    net.web().HttpGet("http://127.0.0.1:" + std::to_string(port) + "/spread", "marketId=desktop&spreadStep=1",
                      net.recordInto(answer));
    ASSERT_TRUE(net.stepUntil([&] { return answer.calls > 0; }));
  }
  EXPECT_EQ(answer.status, 200);
  EXPECT_NE(answer.text.find("\"iconUrl\": \"http://127.0.0.1:" + std::to_string(port) + "/files/spread/"),
            std::string::npos)
      << answer.text;
  // Exit status 0 shows that SIGTERM led to an orderly exit; a program killed by the signal would
  // give -1.
  EXPECT_EQ(program.terminate(), 0);
}

TEST(EndpointServerProgram, ABadCommandLineSaysWhatIsWrong) {
  struct Case {
    std::string arguments, says;
  };
  const std::vector<Case> cases = {
      {"", "--root is required"},
      {"--root", "needs a value"},
      {"--root . --port 70000", "--port needs a number from 0 to 65535"},
      {"--root . --colour red", "unknown flag --colour"},
      {"--root /no/such/folder", "is not a folder"},
  };
  for (const Case& c : cases) {
    // Run through the shell: the quotes keep a path with spaces in one piece, and 2>&1 joins the
    // error stream to the output, so the message is found on either.
    FILE* output = ::popen(("'" + kProgram.string() + "' " + c.arguments + " 2>&1").c_str(), "r");
    ASSERT_NE(output, nullptr);
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, output)) text += buffer;
    // Called once the output has been read to its end; it waits for the program and gives its
    // status. Any value but 0 counts as a refusal.
    const int status = ::pclose(output);
    EXPECT_NE(status, 0) << c.arguments;
    EXPECT_NE(text.find(c.says), std::string::npos) << c.arguments << ": " << text;
  }
}

}  // namespace
}  // namespace KeltoKit::Utils::testing
