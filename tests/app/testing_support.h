#pragma once
// Shared pieces of the tests that run the real game executable: the game as a child process with
// its output kept in a file, and the save record it leaves, read and written with the key of the
// device id the run was given.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/device.h"
#include "kelto/save/data_saver.h"
#include "kelto/save/game_save.h"
#include "support/shipped_assets.h"

namespace app::testing {

namespace fs = std::filesystem;

inline const fs::path kGameBinary = KELTO_BINARY_DIR "/kelto";
inline const fs::path kShippedAssets = testing_support::shippedAssets();
constexpr const char* kLockFileName = "keltokit.lock";

inline std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game started with `flags`, stdout and stderr going to `outputFile`, by `launcher` when one
// is given (e.g. {"xvfb-run", "-a"}). A process still running when this ends is killed. The waits
// below give up after generous limits only so that a hung game fails its test instead of hanging
// the suite; nothing here measures time.
class GameProcess {
 public:
  GameProcess(const std::vector<std::string>& flags, const fs::path& outputFile,
              std::vector<std::string> launcher = {})
      : outputFile_(outputFile), launched_(!launcher.empty()) {
    std::vector<std::string> words = std::move(launcher);
    words.push_back(kGameBinary.string());
    words.insert(words.end(), flags.begin(), flags.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    if (::posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!pid_) ADD_FAILURE() << "cannot start " << kGameBinary;
  }
  ~GameProcess() {
    if (running()) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  // The game's own process: the one started, or the launcher's child once the game holds its lock.
  pid_t pid() const { return gamePid_; }

  // Waits until the game holds the lock of `dataFolder` (its process id is in the lock file):
  // from then on its quit signals are handled. False when it ended first or never got there.
  bool waitUntilHoldingLock(const fs::path& dataFolder) {
    return waitUntil([&] {
      const std::string text = readText(dataFolder / kLockFileName);
      const pid_t holder = text.empty() || text.back() != '\n' ? 0 : std::atoi(text.c_str());
      if (holder <= 0 || (!launched_ && holder != pid_)) return false;
      gamePid_ = holder;
      return true;
    });
  }

  // Waits until `done` holds; false when the game ended first or it never did.
  template <class Done>
  bool waitUntil(Done done) {
    if (!pid_) return false;
    pollUntil(done);
    return done();
  }

  // To the game itself, once it holds its lock; before, to the process started.
  void signal(int number) { ::kill(gamePid_ ? gamePid_ : pid_, number); }

  // The exit status once the game ends; -1 when a signal ended it or it had to be killed.
  int finish() {
    if (!pid_) return -1;
    pollUntil([] { return false; });
    if (!ended()) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status_, 0);
      ADD_FAILURE() << "the game did not end; killed it";
    }
    pid_ = 0;
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  }

  std::string output() const { return readText(outputFile_); }

 private:
  bool running() const { return pid_ > 0 && !ended_; }

  // Whether the game has ended; its status is collected when it has.
  bool ended() {
    if (!ended_ && pid_ > 0 && ::waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
    return ended_;
  }

  // Polls until `done` holds, the game ends or the limit passes.
  template <class Done>
  void pollUntil(Done done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!done() && !ended() && std::chrono::steady_clock::now() < limit)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  fs::path outputFile_;
  bool launched_;
  pid_t pid_ = 0;
  pid_t gamePid_ = 0;
  int status_ = 0;
  bool ended_ = false;
};

// Runs the game with `flags` to its end; returns the exit status and keeps what it printed.
inline int runGame(const std::vector<std::string>& flags, const fs::path& outputFile, std::string& output) {
  GameProcess game(flags, outputFile);
  int status = game.finish();
  output = game.output();
  return status;
}

// Reads or writes the save record of `dataFolder` as the game run with `deviceId` does; the
// device facts and data folder of this process are restored afterwards.
class SaveOf {
 public:
  SaveOf(const fs::path& dataFolder, const std::string& deviceId)
      : savedDevice_(engine::device()), savedDataPath_(engine::persistentDataPath()) {
    engine::device().uniqueId = deviceId;
    engine::setPersistentDataPath(dataFolder);
  }
  ~SaveOf() {
    engine::device() = savedDevice_;
    engine::setPersistentDataPath(savedDataPath_);
  }
  SaveOf(const SaveOf&) = delete;
  SaveOf& operator=(const SaveOf&) = delete;

  bool load(KeltoKit::GameSave::GameSave& save) { return KeltoKit::GameSave::EncryptedJsonSaver().Load(save); }
  bool store(KeltoKit::GameSave::GameSave& save) {
    std::error_code ignored;
    fs::create_directories(engine::persistentDataPath(), ignored);
    return KeltoKit::GameSave::EncryptedJsonSaver().Save(save);
  }

 private:
  engine::DeviceInfo savedDevice_;
  fs::path savedDataPath_;
};

}  // namespace app::testing
