// The temporary folder: a new empty folder for each one, emptied on request, gone with all it
// holds at the end; the file writer makes the folders on the way and keeps the bytes as given.
#include "support/temp_folder.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace testing_support {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(TempFolder, EachIsANewEmptyFolderThatGoesAwayWithItsContents) {
  fs::path first, second;
  {
    TempFolder a, b;
    first = a.path();
    second = b.path();
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    EXPECT_TRUE(fs::is_directory(first));
    EXPECT_TRUE(fs::is_empty(first));
    EXPECT_EQ(first.parent_path(), fs::temp_directory_path());
    writeFile(a.path() / "deep" / "inside" / "file.txt", "x");
  }
  EXPECT_FALSE(fs::exists(first));
  EXPECT_FALSE(fs::exists(second));
}

TEST(TempFolder, ClearEmptiesItAndKeepsTheFolder) {
  TempFolder folder;
  writeFile(folder.path() / "a.txt", "a");
  writeFile(folder.path() / "sub" / "b.txt", "b");
  folder.clear();
  EXPECT_TRUE(fs::is_directory(folder.path()));
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST(WriteFile, MakesTheFoldersAndKeepsEveryByte) {
  TempFolder folder;
  const std::string bytes("line\r\n\0\xff end", 12);
  const fs::path file = folder.path() / "one" / "two" / "bytes.bin";
  writeFile(file, bytes);
  EXPECT_EQ(readBytes(file), bytes);
  writeFile(file, "short");
  EXPECT_EQ(readBytes(file), "short") << "an existing file is replaced, not appended to";
}

TEST(WriteFile, AFileThatCannotBeWrittenFailsTheTest) {
  TempFolder folder;
  const fs::path taken = folder.path() / "a-folder";
  fs::create_directories(taken);
  EXPECT_NONFATAL_FAILURE(writeFile(taken, "x"), "cannot write");
}

}  // namespace
}  // namespace testing_support
