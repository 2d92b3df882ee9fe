// Cost of writing and reading the save file through the enciphered saver, against the floor of
// the two key derivations (1000 PBKDF2-HMAC-SHA1 rounds each) that a save plus a load must make.
//
// Record: 200 named values, 30 shop items, 5 achievements and a daily log with 10 ultra rewards,
// about the size of a long-played game. The file lives in a temporary folder.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/summary_reporter.h"
#include "engine/crypto.h"
#include "engine/device.h"
#include "kelto/save/data_saver.h"
#include "kelto/save/game_save.h"

namespace {
namespace fs = std::filesystem;
using KeltoKit::GameSave::EncryptedJsonSaver;
using KeltoKit::GameSave::GameSave;

constexpr int kPrefs = 200;
constexpr int kItems = 30;

GameSave makeRecord() {
  GameSave save;
  save.setPlayerId(engine::device().uniqueId);
  KeltoKit::GameSave::PlayerLog& log = save.GetPlayerLog();
  log.logDate = "2026-03-04";
  log.logTimes = 120;
  log.claimDate = "2026-03-04";
  log.claimTimes = 97;
  for (int i = 0; i < 10; ++i) log.ClaimUltraRewardFromCustomize(i);
  for (int i = 0; i < kPrefs; ++i)
    save.GetUserPref("level-" + std::to_string(i / 50) + "-" + std::to_string(i % 50), 0).value =
        static_cast<float>(i) * 1.37f;
  for (int i = 0; i < kItems; ++i) {
    KeltoKit::GameSave::ItemSave& item = save.GetItemSave("item-" + std::to_string(i));
    item.unlocked = i % 3 == 0;
    item.level = 1 + i % 5;
  }
  for (int i = 0; i < 5; ++i) save.GetAchievementSave("achievement-" + std::to_string(i)).progress = i;
  return save;
}

void saveFile(benchmark::State& state, GameSave& record) {
  EncryptedJsonSaver saver;
  for (auto _ : state)
    if (!saver.Save(record)) state.SkipWithError("the save failed");
}

void loadFile(benchmark::State& state) {
  EncryptedJsonSaver saver;
  for (auto _ : state) {
    GameSave read;
    if (!saver.Load(read)) state.SkipWithError("the load failed");
    benchmark::DoNotOptimize(read);
  }
}

void twoDerivations(benchmark::State& state) {
  const std::string password = engine::device().uniqueId;
  const std::string salt(EncryptedJsonSaver::s_Salt.begin(), EncryptedJsonSaver::s_Salt.end());
  for (auto _ : state)
    for (int i = 0; i < 2; ++i)
      benchmark::DoNotOptimize(engine::crypto::pbkdf2HmacSha1(password, salt, EncryptedJsonSaver::kKeyIterations, 32));
}

// A unique data folder for the run, removed with the file at the end.
class TemporaryDataFolder {
 public:
  TemporaryDataFolder() {
    std::string pattern = (fs::temp_directory_path() / "kelto-save-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
    engine::setPersistentDataPath(path_);
  }
  ~TemporaryDataFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  TemporaryDataFolder(const TemporaryDataFolder&) = delete;
  TemporaryDataFolder& operator=(const TemporaryDataFolder&) = delete;

  bool ok() const { return !path_.empty(); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  TemporaryDataFolder folder;
  if (!folder.ok()) {
    std::fprintf(stderr, "cannot create a temporary data folder\n");
    return 1;
  }
  engine::device().uniqueId = engine::makeUniqueId("bench-machine", "keltokit");
  GameSave record = makeRecord();
  if (!EncryptedJsonSaver().Save(record)) return 1;  // the load benchmark reads this file
  const auto fileBytes = fs::file_size(folder.path() / EncryptedJsonSaver::s_Filename);

  benchmark::RegisterBenchmark("save", [&](benchmark::State& state) { saveFile(state, record); })
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("load", loadFile)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("two_derivations", twoDerivations)->Unit(benchmark::kMicrosecond);

  bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  if (!reporter.ranAll({"save", "load", "two_derivations"})) return 0;
  auto& times = reporter.figures;
  // Real time includes the wait for the disk (the save flushes its file); CPU time does not.
  auto ratio = [&](double bench::RunFigures::*clock) {
    return (times["save"].*clock + times["load"].*clock) / times["two_derivations"].*clock;
  };
  std::printf("file %ju bytes; save %.0f us + load %.0f us against two derivations %.0f us: ratio %.2f "
              "(CPU time: %.2f); target 1.2 or less\n",
              static_cast<std::uintmax_t>(fileBytes), times["save"].realTime, times["load"].realTime,
              times["two_derivations"].realTime, ratio(&bench::RunFigures::realTime),
              ratio(&bench::RunFigures::cpuTime));
  return 0;
}
