/*
 * Checks that an atomic write replaces a file whole, and that the preparing step either clears the
 * way or says what blocks it. The tests judge by the names left on disk as well as by the returned
 * answer. The prepare test runs once per table row, whose function first builds the state of the
 * folder.
 */
#include "engine/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// The stream is a temporary, destroyed at the end of the statement, so the text is flushed and the
// file closed before the caller goes on.
void writeFileText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Directory iteration has no set order, so the names are sorted to make two listings comparable.
// Subfolders are listed but not entered.
std::vector<std::string> namesInFolder(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Files, WriteReplacesTheFileAndLeavesNoTemporary) {
  testing_support::TempFolder folder;
  // The folder "deep" does not exist yet, so the first write also has to create it.
  const fs::path file = folder.path() / "deep" / "game.sav";
  ASSERT_TRUE(writeFileAtomically(file, "first"));
  ASSERT_TRUE(writeFileAtomically(file, "second"));
  EXPECT_EQ(readFile(file), "second");
  EXPECT_EQ(namesInFolder(file.parent_path()), std::vector<std::string>{"game.sav"});
}

struct PrepareCase {
  const char* name;
  // Arranges `folder` and answers the file to prepare for.
  fs::path (*arrange)(const fs::path& folder);
  const char* errorFragment;  // null when the folder can take the file
};

class FilesPrepare : public ::testing::TestWithParam<PrepareCase> {};

TEST_P(FilesPrepare, ClearsTheWayOrSaysWhyNot) {
  testing_support::TempFolder folder;
  const fs::path file = GetParam().arrange(folder.path());
  // Taken after the arranging, so that a refused prepare can be shown to have added or removed no
  // name here.
  const std::vector<std::string> before = namesInFolder(folder.path());
  std::string error;
  const bool ready = prepareAtomicWrite(file, &error);
  if (!GetParam().errorFragment) {
    EXPECT_TRUE(ready) << error;
    EXPECT_TRUE(fs::is_directory(file.parent_path()));
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    // An empty optional means there is no file, which an empty file would not give.
    EXPECT_EQ(readFile(file), std::nullopt) << "no file was to be created in the file's place";
    return;
  }
  EXPECT_FALSE(ready);
  EXPECT_NE(error.find(GetParam().errorFragment), std::string::npos) << error;
  EXPECT_EQ(namesInFolder(folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilesPrepare,
    ::testing::Values(
        PrepareCase{"MissingFoldersAreCreated",
                    [](const fs::path& folder) { return folder / "a" / "b" / "game.sav"; }, nullptr},
        PrepareCase{"TemporaryOfAKilledWriteIsRemoved",
                    [](const fs::path& folder) {
                      writeFileText(folder / "game.sav.tmp", "half written");
                      return folder / "game.sav";
                    },
                    nullptr},
        PrepareCase{"FolderIsAFile",
                    [](const fs::path& folder) {
                      // A plain file stands where the parent folder is needed, so the folder
                      // cannot be created.
                      writeFileText(folder / "data", "x");
                      return folder / "data" / "game.sav";
                    },
                    "cannot create the folder"},
        PrepareCase{"TemporaryIsAFolder",
                    [](const fs::path& folder) {
                      // A folder holds the temporary's name; unlike the leftover file above, it
                      // must be refused and stay.
                      fs::create_directory(folder / "game.sav.tmp");
                      return folder / "game.sav";
                    },
                    "Is a directory"}),
    [](const ::testing::TestParamInfo<PrepareCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace engine
