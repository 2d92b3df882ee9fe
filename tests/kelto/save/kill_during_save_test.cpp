// Saves killed at random moments, as a phone kills a game in the background: a child process
// saves one record after another until it is killed; after each kill the file must hold a whole
// record, the last one stored before the kill or a later one, and never anything else.
// KELTO_SAVE_KILLS sets the number of kills (100 by default).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "engine/device.h"
#include "engine/files.h"
#include "kelto/save/data_saver.h"
#include "support/temp_folder.h"

namespace {
namespace fs = std::filesystem;
using KeltoKit::GameSave::EncryptedJsonSaver;
using KeltoKit::GameSave::GameSave;

// Record n: its number in the launch counter and a name whose length follows from n, so that a
// file holding the start of one record and the end of another cannot pass for a whole one.
GameSave recordNumber(int n) {
  GameSave save;
  save.GetPlayerLog().logTimes = n;
  save.setPlayerId(std::string(static_cast<std::size_t>(n * 37 % 4001), static_cast<char>('a' + n % 26)));
  return save;
}

bool isWholeRecord(GameSave& save) {
  const int n = save.GetPlayerLog().logTimes;
  return save.playerId() == recordNumber(n).playerId();
}

int killCount() {
  const char* text = std::getenv("KELTO_SAVE_KILLS");
  return text ? std::max(1, std::atoi(text)) : 100;
}

// Saves records first, first + 1, ... until killed; never returns.
[[noreturn]] void saveUntilKilled(int first) {
  EncryptedJsonSaver saver;
  for (int n = first;; ++n) {
    GameSave save = recordNumber(n);
    saver.Save(save);
  }
}

class KillDuringSave : public ::testing::Test {
 protected:
  void SetUp() override {
    previousPath_ = engine::persistentDataPath();
    previousId_ = engine::device().uniqueId;
    engine::setPersistentDataPath(folder_.path());
    engine::device().uniqueId = "device-killed";
  }
  void TearDown() override {
    engine::setPersistentDataPath(previousPath_);
    engine::device().uniqueId = previousId_;
  }
  int filesBeside() const {
    int count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_.path()))
      count += entry.path().filename() != "keltokit.sav";
    return count;
  }

  testing_support::TempFolder folder_;

 private:
  fs::path previousPath_;
  std::string previousId_;
};

TEST_F(KillDuringSave, EveryKillLeavesAWholeRecordNoOlderThanTheLastOneStored) {
  GameSave first = recordNumber(1);
  ASSERT_TRUE(EncryptedJsonSaver().Save(first));
  std::mt19937 random(20261225);
  std::uniform_int_distribution<int> microseconds(0, 20000);
  int stored = 1;
  int advanced = 0;  // kills after which the file held a newer record
  const int kills = killCount();
  for (int kill = 0; kill < kills; ++kill) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << "fork failed";
    if (child == 0) saveUntilKilled(stored + 1);
    ::usleep(static_cast<useconds_t>(microseconds(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own";

    EncryptedJsonSaver reader;  // a fresh run, as after a restart
    GameSave loaded;
    ASSERT_TRUE(reader.Load(loaded)) << "after kill " << kill << " the save cannot be read";
    ASSERT_TRUE(isWholeRecord(loaded)) << "after kill " << kill << " the file mixes records";
    ASSERT_GE(loaded.GetPlayerLog().logTimes, stored) << "after kill " << kill << " an older record came back";
    advanced += loaded.GetPlayerLog().logTimes > stored;
    stored = loaded.GetPlayerLog().logTimes;
    EXPECT_EQ(filesBeside(), 0) << "after kill " << kill << ": a copy kept aside or a temporary file left";
  }
  EXPECT_GT(advanced, 0) << "no kill came after a completed save: the test proved nothing";
}

}  // namespace
