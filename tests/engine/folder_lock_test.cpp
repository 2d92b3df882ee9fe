// The exclusive hold on a folder: made with the folder, refused while held (naming the holder),
// free again once released, and never passed on to a child process.
#include "engine/platform/folder_lock.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "test.lock";

std::string readText(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string kOurId = std::to_string(::getpid()) + "\n";

class FolderLockTest : public ::testing::Test {
 protected:
  testing_support::TempFolder temp;
  fs::path folder = temp.path() / "deeper" / "data";
  std::string error;
};

TEST_F(FolderLockTest, MakesTheFolderAndWritesItsHolderIntoTheFile) {
  std::unique_ptr<FolderLock> lock = FolderLock::acquire(folder, kFileName, error);
  ASSERT_NE(lock, nullptr) << error;
  EXPECT_EQ(error, "");
  EXPECT_EQ(lock->file(), folder / kFileName);
  EXPECT_EQ(readText(folder / kFileName), kOurId);
}

TEST_F(FolderLockTest, ASecondHoldIsRefusedWhileTheFirstLastsAndLeavesTheFileAlone) {
  std::unique_ptr<FolderLock> first = FolderLock::acquire(folder, kFileName, error);
  ASSERT_NE(first, nullptr) << error;
  std::ofstream(folder / kFileName) << "4242\n";  // as if another process held it

  EXPECT_EQ(FolderLock::acquire(folder, kFileName, error), nullptr);
  EXPECT_EQ(error, "the folder \"" + folder.string() + "\" is in use by process 4242");
  EXPECT_EQ(readText(folder / kFileName), "4242\n");

  first.reset();
  error.clear();
  EXPECT_NE(FolderLock::acquire(folder, kFileName, error), nullptr) << error;
  EXPECT_EQ(readText(folder / kFileName), kOurId);
}

TEST_F(FolderLockTest, AHolderThatHasNotWrittenItsIdIsAnotherProcess) {
  std::unique_ptr<FolderLock> first = FolderLock::acquire(folder, kFileName, error);
  ASSERT_NE(first, nullptr) << error;
  std::ofstream(folder / kFileName, std::ios::trunc).flush();
  EXPECT_EQ(FolderLock::acquire(folder, kFileName, error), nullptr);
  EXPECT_EQ(error, "the folder \"" + folder.string() + "\" is in use by another process");
}

TEST_F(FolderLockTest, AFolderThatCannotBeMadeIsReported) {
  std::ofstream(temp.path() / "deeper") << "a file where the folder would go";
  EXPECT_EQ(FolderLock::acquire(folder, kFileName, error), nullptr);
  EXPECT_EQ(error.rfind("cannot create the folder \"" + folder.string() + "\": ", 0), 0u) << error;
}

// A child started while the lock is held (as a browser opener is) must not keep the folder
// locked after the holder lets go.
TEST_F(FolderLockTest, AChildProcessDoesNotShareTheHold) {
  std::unique_ptr<FolderLock> lock = FolderLock::acquire(folder, kFileName, error);
  ASSERT_NE(lock, nullptr) << error;
  int input[2];
  ASSERT_EQ(::pipe(input), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_addclose(&actions, input[1]);
  char program[] = "cat";
  char* argv[] = {program, nullptr};
  pid_t child = 0;
  ASSERT_EQ(::posix_spawnp(&child, "cat", &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(input[0]);

  lock.reset();  // the child, reading its input, lives on
  EXPECT_NE(FolderLock::acquire(folder, kFileName, error), nullptr) << error;

  ::close(input[1]);  // the child reads the end of its input and ends
  ::waitpid(child, nullptr, 0);
}

}  // namespace
}  // namespace engine
