// The real game, headless and in a window under a virtual display, with no frame budget, ended by
// each quit signal: it ends as when its window is closed, with exit status 0 and the record saved
// by the world's shutdown. On a first start the shop stores its default choices at once, so the
// shutdown's write is told by the file's bytes changing (every write draws a fresh vector).
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <tuple>

#include "app/testing_support.h"
#include "support/temp_folder.h"

namespace app {
namespace {

using namespace app::testing;

std::string fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct QuitSignal {
  int number;
  const char* name;
  friend void PrintTo(const QuitSignal& signal, std::ostream* out) { *out << signal.name; }
};

constexpr QuitSignal kQuitSignals[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};

class QuitSignalTest : public ::testing::TestWithParam<std::tuple<QuitSignal, bool>> {
 protected:
  const QuitSignal& quitSignal() const { return std::get<0>(GetParam()); }
  bool windowed() const { return std::get<1>(GetParam()); }

  testing_support::TempFolder folder;
};

TEST_P(QuitSignalTest, EndsTheRunCleanlyAndSavesTheRecord) {
  if (windowed() && !fs::exists("/usr/bin/xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
  const fs::path data = folder.path() / "data";
  GameProcess game({windowed() ? "--mute" : "--headless", "--data-dir", data.string(), "--device-id", "signal-test"},
                   folder.path() / "out.txt", windowed() ? std::vector<std::string>{"xvfb-run", "-a"} : std::vector<std::string>{});
  ASSERT_TRUE(game.waitUntilHoldingLock(data)) << game.output();
  // The app manager counts the launch in analytics when it starts, after its save manager
  // exists: from then on the game has a record to save.
  ASSERT_TRUE(game.waitUntil([&] { return fs::exists(data / "host-analytics.jsonl"); })) << game.output();
  ASSERT_TRUE(game.waitUntil([&] { return fs::exists(data / "keltokit.sav"); })) << game.output();
  const std::string before = fileBytes(data / "keltokit.sav");

  game.signal(quitSignal().number);
  EXPECT_EQ(game.finish(), 0) << game.output();
  EXPECT_NE(fileBytes(data / "keltokit.sav"), before) << "the shutdown wrote no save";
  KeltoKit::GameSave::GameSave save;
  EXPECT_TRUE(SaveOf(data, "signal-test").load(save)) << "no readable save after " << quitSignal().name;
  EXPECT_EQ(game.output().find("error:"), std::string::npos) << game.output();
}

INSTANTIATE_TEST_SUITE_P(EachSignal, QuitSignalTest, ::testing::Combine(::testing::ValuesIn(kQuitSignals), ::testing::Bool()),
                         [](const auto& test) {
                           return std::string(std::get<0>(test.param).name) +
                                  (std::get<1>(test.param) ? "Windowed" : "Headless");
                         });

}  // namespace
}  // namespace app
