// Cost of writing and reading the save file through the enciphered saver, against the floor of
// the two key derivations (1000 PBKDF2-HMAC-SHA1 rounds each) that a save plus a load must make;
// and the JSON text alone: the record's own writer and single-pass reader, against nlohmann
// reading the same text into the same record (the fallback reader), which is what the fast
// reader has to beat to earn its place.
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
#include "kelto/save/game_save_json.h"
#include "kelto/save/nlohmann_json_reader.h"
#include "kelto/save/record_builder.h"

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

void writeJson(benchmark::State& state, GameSave& record) {
  for (auto _ : state) benchmark::DoNotOptimize(KeltoKit::GameSave::toJson(record));
}

void readJson(benchmark::State& state, const std::string& json) {
  for (auto _ : state) {
    GameSave read;
    if (!KeltoKit::GameSave::fromJson(json, read)) state.SkipWithError("the text was refused");
    benchmark::DoNotOptimize(read);
  }
}

void readJsonWithNlohmann(benchmark::State& state, const std::string& json) {
  namespace json_reading = KeltoKit::GameSave::json;
  for (auto _ : state) {
    GameSave read;
    json_reading::RecordBuilder builder(read);
    std::string error;
    if (!json_reading::readWithNlohmann(json, builder, error) || !builder.finish(error) ||
        !read.OnAfterDeserialize(&error))
      state.SkipWithError("the text was refused");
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
  const std::string json = KeltoKit::GameSave::toJson(record);
  benchmark::RegisterBenchmark("to_json", [&](benchmark::State& state) { writeJson(state, record); })
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("from_json", [&](benchmark::State& state) { readJson(state, json); })
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("from_json_nlohmann",
                               [&](benchmark::State& state) { readJsonWithNlohmann(state, json); })
      ->Unit(benchmark::kMicrosecond);

  bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  auto& times = reporter.figures;
  if (reporter.ranAll({"save", "load", "two_derivations"})) {
    // Real time includes the wait for the disk (the save flushes its file); CPU time does not.
    auto ratio = [&](double bench::RunFigures::*clock) {
      return (times["save"].*clock + times["load"].*clock) / times["two_derivations"].*clock;
    };
    std::printf("file %ju bytes; save %.0f us + load %.0f us against two derivations %.0f us: ratio %.2f "
                "(CPU time: %.2f); target 1.2 or less\n",
                static_cast<std::uintmax_t>(fileBytes), times["save"].realTime, times["load"].realTime,
                times["two_derivations"].realTime, ratio(&bench::RunFigures::realTime),
                ratio(&bench::RunFigures::cpuTime));
  }
  if (reporter.ranAll({"to_json", "from_json", "from_json_nlohmann"}))
    std::printf("JSON %zu bytes: toJson %.1f us, fromJson %.1f us (nlohmann reading it: %.1f us)\n",
                json.size(), times["to_json"].cpuTime, times["from_json"].cpuTime,
                times["from_json_nlohmann"].cpuTime);
  return 0;
}
