// Web requests on the main loop: 1,000 GET requests to a loopback endpoint server, at most 50 out
// at a time, all answered; the cost of a frame while 50 requests wait for a server that never
// answers (goal: under 20 us above an idle frame); and heap allocations per idle frame (goal 0).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "bench/allocation_counter.h"
#include "bench/summary_reporter.h"
#include "engine/log.h"
#include "engine/world.h"
#include "kelto/net/web_request.h"
#include "tools/endpoint_server/endpoint_server.h"
#include "tools/endpoint_server/misbehaving_server.h"

namespace {
namespace fs = std::filesystem;
using KeltoKit::Utils::WebRequest;
using KeltoKit::Utils::WebResponse;

// Main sets up a temporary folder, a server for one small file and a server that stays silent,
// then registers three benchmarks and prints their figures in one line. thousandGets builds a new
// scene for each iteration and steps it until its callbacks have counted the answers. The two
// frame benchmarks share framesWith and differ only in the scene passed in: one without requests,
// one holding kInFlight open ones. Both scenes are built before the run and captured by reference,
// so they must outlive it.
constexpr int kRequests = 1000;
constexpr int kInFlight = 50;
constexpr float kFrameSeconds = 1.0f / 60;

// A unique folder for the run, removed at the end: the server's root and the world's assets.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    // mkdtemp replaces the six X characters in place, so it needs a writable string. On failure
    // path_ stays empty, which ok() reports.
    std::string pattern = (fs::temp_directory_path() / "kelto-net-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TemporaryFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  // A copy would be a second owner, and the first one destroyed would delete the folder under the
  // other.
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  bool ok() const { return !path_.empty(); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// A world holding one web request component and nothing else.
struct NetScene {
  explicit NetScene(const fs::path& assets) : world(engine::WorldSettings{assets}) {
    web = world.createNode("Net")->addComponent<WebRequest>();
    for (int i = 0; i < 10; ++i) world.step(kFrameSeconds);  // Start and the step lists settle
  }
  engine::World world;
  WebRequest* web = nullptr;
};

void thousandGets(benchmark::State& state, const fs::path& assets, const std::string& url) {
  for (auto _ : state) {
    NetScene scene(assets);
    int started = 0, answered = 0, failed = 0;
    // A std::function, because the callback inside has to call startOne again by name.
    std::function<void()> startOne = [&] {
      ++started;
      scene.web->HttpGet(url, "", [&](const WebResponse* response) {
        ++answered;
        // A failed request still counts as answered, so failures cannot keep the loop below
        // waiting.
        if (!response || response->text().empty()) ++failed;
        // Each answer starts one successor: the first answer starts request 51, and once 1,000
        // have started the last 50 answers start none.
        if (started < kRequests) startOne();
      });
    };
    while (started < kInFlight) startOne();
    std::int64_t frames = 0;
    // Real time, unlike the fixed step passed to the world. Running out leaves answered short,
    // which the check after the loop reports.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (answered < kRequests && std::chrono::steady_clock::now() < giveUp) {
      scene.world.step(kFrameSeconds);
      ++frames;
    }
    if (answered != kRequests || failed != 0) {
      state.SkipWithError("not every request was answered with a body");
      return;
    }
    // Assigned, not added up, so the figure is the last iteration's frame count.
    state.counters["frames"] = static_cast<double>(frames);
  }
}

void framesWith(benchmark::State& state, NetScene& scene) {
  std::int64_t frames = 0;
  const bench::AllocationMeter meter;
  for (auto _ : state) {
    scene.world.step(kFrameSeconds);
    ++frames;
  }
  // The right side is evaluated first, so the count is read before the counter map allocates its
  // new entry.
  state.counters["allocs_per_frame"] = static_cast<double>(meter.count()) / static_cast<double>(frames);
  state.counters["per_frame"] = bench::secondsEach(static_cast<double>(frames));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  // Declared before the servers and scenes, so it is destroyed after them and the folder outlasts
  // its users.
  TemporaryFolder folder;
  if (!folder.ok()) {
    std::fprintf(stderr, "cannot create a temporary folder\n");
    return 1;
  }
  fs::create_directories(folder.path() / "assets");
  fs::create_directories(folder.path() / "root" / "files");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // server starts. It needs content because thousandGets counts an empty body as a failure.
  std::ofstream(folder.path() / "root" / "files" / "small.json") << "{\"version\": 3, \"adsDatas\": []}";

  endpoint_server::EndpointServer server({folder.path() / "root"});
  endpoint_server::MisbehavingServer silent(endpoint_server::Misbehaviour::NeverAnswers);
  std::string error;
  if (!server.start(&error) || !silent.start(&error)) {
    std::fprintf(stderr, "cannot start the loopback servers: %s\n", error.c_str());
    return 1;
  }

  NetScene idle(folder.path() / "assets");
  NetScene waiting(folder.path() / "assets");
  // These requests must stay open through the whole run, since any that ended would make the
  // measured frame cheaper. The last value is 8 << 20 = 8,388,608.
  waiting.web->setLimits({std::chrono::seconds(60), std::chrono::minutes(30), 8u << 20});
  int dropped = 0;
  for (int i = 0; i < kInFlight; ++i) waiting.web->HttpGet(silent.url(), "", [&](const WebResponse*) { ++dropped; });
  // Steady state: every connection made and its request sent.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (silent.connections() < kInFlight && std::chrono::steady_clock::now() < giveUp) {
    waiting.world.step(kFrameSeconds);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The loop above waits only for the connection count, so these extra frames let the requests
  // themselves go out.
  for (int i = 0; i < 20; ++i) waiting.world.step(kFrameSeconds);
  if (silent.connections() < kInFlight) {
    std::fprintf(stderr, "only %d of %d requests reached the silent server\n", silent.connections(), kInFlight);
    return 1;
  }

  const fs::path assets = folder.path() / "assets";
  const std::string url = server.baseUrl() + "/files/small.json";
  benchmark::RegisterBenchmark("get_1000", [&](benchmark::State& state) { thousandGets(state, assets, url); })
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  benchmark::RegisterBenchmark("frame_idle", [&](benchmark::State& state) { framesWith(state, idle); })
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("frame_50_in_flight", [&](benchmark::State& state) { framesWith(state, waiting); })
      ->Unit(benchmark::kMicrosecond);

  bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  // The callback count alone would miss a request that left the pending set without a callback.
  if (dropped != 0 || waiting.web->pendingCount() != static_cast<std::size_t>(kInFlight))
    std::printf("warning: %d waiting requests ended during the measurement\n", dropped);
  // A benchmark filter on the command line can leave some out, and the summary needs all three.
  if (reporter.ranAll({"get_1000", "frame_idle", "frame_50_in_flight"})) {
    auto& f = reporter.figures;
    const double idleUs = f["frame_idle"].counters["per_frame"] * 1e6;
    const double busyUs = f["frame_50_in_flight"].counters["per_frame"] * 1e6;
    // get_1000 reports in milliseconds, so a run of 250 ms gives 250 * 1e3 / 1000 = 250 us per
    // request.
    std::printf("1000 GET requests: %.0f ms (%.1f us each, %.0f frames); frame with %d in flight %.2f us, idle %.2f us: "
                "%.2f us for the requests (goal under 20); allocations per idle frame %g (goal 0), per busy frame %g\n",
                f["get_1000"].realTime, f["get_1000"].realTime * 1e3 / kRequests, f["get_1000"].counters["frames"],
                kInFlight, busyUs, idleUs, busyUs - idleUs, f["frame_idle"].counters["allocs_per_frame"],
                f["frame_50_in_flight"].counters["allocs_per_frame"]);
  }
  return 0;
}
