/*
 * Exercises a store of typed int, float and text settings kept in a JSON file. Many tests change a
 * store, save it and open another on the same path, so the values compared have passed through the
 * file and not just through memory. Others damage the file or block its folder, then check that
 * the error is logged, pending changes survive and the old contents are preserved. The fixture
 * gives each test its own temporary folder and clears the process-wide shared store afterwards.
 */
#include "engine/stored_settings.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/files.h"
#include "engine/log.h"
#include "support/temp_folder.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

class StoredSettingsTest : public ::testing::Test {
 protected:
  // Tests install a store that is a local variable. Clearing the pointer here, even after a failed
  // assertion has left the test early, keeps a later test from reaching a destroyed store.
  void TearDown() override { StoredSettings::setShared(nullptr); }

  // A missing file gives a text that no test writes, so a comparison fails with a readable
  // message.
  static std::string readText(const fs::path& path) { return readFile(path).value_or("<missing>"); }

  // Must be declared before file_, because members are initialised in declaration order and file_
  // is built from this folder's path.
  testing_support::TempFolder folder_;
  const fs::path file_ = folder_.path() / "settings.json";
};

// Comparing bits catches a lost sign that == would miss, since -0.0f == 0.0f is true.
std::uint32_t bitsOf(float value) { return std::bit_cast<std::uint32_t>(value); }

TEST_F(StoredSettingsTest, ValuesSurviveARestartExactly) {
  // These values sit at the edges of float: the largest of either sign, the smallest subnormal and
  // negative zero. 16777217 is 2^24 + 1, which a float cannot hold, so the literal is already
  // rounded to 16777216 and that is the value expected back.
  const float floats[] = {0.1f, -123.456f, 1e-30f, FLT_MAX, -FLT_MAX, FLT_TRUE_MIN, 16777217.0f, -0.0f};
  {
    StoredSettings store(file_);
    store.setInt("max", INT_MAX);
    store.setInt("min", INT_MIN);
    for (size_t i = 0; i < std::size(floats); ++i) store.setFloat("f" + std::to_string(i), floats[i]);
    store.setString("text", "quote \" backslash \\ newline \n 中文");
    store.setString("", "empty key");
    ASSERT_TRUE(store.save());
  }
  // The first store is gone by now, so everything read here comes from the file.
  StoredSettings reopened(file_);
  EXPECT_EQ(reopened.getInt("max"), INT_MAX);
  EXPECT_EQ(reopened.getInt("min"), INT_MIN);
  for (size_t i = 0; i < std::size(floats); ++i)
    EXPECT_EQ(bitsOf(reopened.getFloat("f" + std::to_string(i))), bitsOf(floats[i])) << floats[i];
  EXPECT_EQ(reopened.getString("text"), "quote \" backslash \\ newline \n 中文");
  EXPECT_EQ(reopened.getString(""), "empty key");
}

TEST_F(StoredSettingsTest, LoadsAHandWrittenFileInTheDocumentedFormat) {
  // "whole" is typed as a float but written as 3 without a fraction, and must still load as 3.0f.
  testing_support::writeFile(file_, R"({"n": {"type": "int", "value": -7},
                       "f": {"type": "float", "value": 2.5},
                       "whole": {"type": "float", "value": 3},
                       "s": {"type": "string", "value": "hi"}})");
  StoredSettings store(file_);
  EXPECT_EQ(store.getInt("n"), -7);
  EXPECT_EQ(store.getFloat("f"), 2.5f);
  EXPECT_EQ(store.getFloat("whole"), 3.0f);
  EXPECT_EQ(store.getString("s"), "hi");
}

TEST_F(StoredSettingsTest, GettersGiveTheDefaultForAbsentKeysAndOtherTypes) {
  StoredSettings store(file_);
  store.setInt("int", 5);
  store.setFloat("float", 1.5f);
  // A text that looks like a number is still a text: getInt must return its default and not 7. The
  // int 5 is likewise not widened for getFloat.
  store.setString("string", "7");
  for (const char* key : {"absent", "float", "string"}) EXPECT_EQ(store.getInt(key, -1), -1) << key;
  for (const char* key : {"absent", "int", "string"}) EXPECT_EQ(store.getFloat(key, -1.0f), -1.0f) << key;
  for (const char* key : {"absent", "int", "float"}) EXPECT_EQ(store.getString(key, "none"), "none") << key;
  EXPECT_EQ(store.getInt("absent"), 0);
  EXPECT_EQ(store.getFloat("absent"), 0.0f);
  EXPECT_EQ(store.getString("absent"), "");
  EXPECT_FALSE(store.hasKey("absent"));
  EXPECT_TRUE(store.hasKey("string"));
}

TEST_F(StoredSettingsTest, SettingAnotherTypeReplacesTheValueAndItsType) {
  {
    StoredSettings store(file_);
    store.setInt("key", 3);
    // A key holds one value of one type, so the int 3 is gone and not kept beside the text.
    store.setString("key", "three");
    ASSERT_TRUE(store.save());
  }
  StoredSettings reopened(file_);
  EXPECT_EQ(reopened.getString("key"), "three");
  EXPECT_EQ(reopened.getInt("key", -1), -1);
  reopened.setFloat("key", 3.5f);
  EXPECT_EQ(reopened.getFloat("key"), 3.5f);
  EXPECT_EQ(reopened.getString("key", "gone"), "gone");
}

TEST_F(StoredSettingsTest, DeletionsReachTheFile) {
  {
    StoredSettings store(file_);
    store.setInt("a", 1);
    store.setInt("b", 2);
    store.setInt("c", 3);
    ASSERT_TRUE(store.save());
    // The store was saved just before, so the second save writes only if a deletion counts as a
    // change in its own right.
    store.deleteKey("a");
    store.deleteKey("never there");
    ASSERT_TRUE(store.save());
  }
  {
    StoredSettings reopened(file_);
    EXPECT_FALSE(reopened.hasKey("a"));
    EXPECT_EQ(reopened.getInt("b"), 2);
    // Clears memory only; the file changes with the save below.
    reopened.deleteAll();
    EXPECT_FALSE(reopened.hasKey("c"));
    ASSERT_TRUE(reopened.save());
  }
  StoredSettings emptied(file_);
  EXPECT_FALSE(emptied.hasKey("b"));
  EXPECT_FALSE(emptied.hasKey("c"));
}

TEST_F(StoredSettingsTest, SaveWritesNothingWhenNothingChanged) {
  StoredSettings fresh(file_);
  // A store with no file behind it starts empty without an error, and saving it unchanged succeeds
  // without creating the file.
  EXPECT_TRUE(fresh.save());
  EXPECT_FALSE(fs::exists(file_));

  fresh.setInt("k", 1);
  ASSERT_TRUE(fresh.save());
  testing_support::writeFile(file_, "sentinel");  // any write would replace this
  fresh.setInt("k", 1);          // the same value again is no change
  fresh.deleteKey("absent");
  EXPECT_TRUE(fresh.save());
  EXPECT_EQ(readText(file_), "sentinel");

  // A real change writes the complete store from memory over the sentinel, without reading the
  // file first; otherwise the reopened store would find no valid JSON.
  fresh.setInt("k", 2);
  ASSERT_TRUE(fresh.save());
  EXPECT_EQ(StoredSettings(file_).getInt("k"), 2);
}

// The contents are a std::string and not a pointer, so the deeply nested case can be put together
// inside the table.
struct BadFileCase {
  const char* name;
  std::string contents;
};

class StoredSettingsBadFileTest : public StoredSettingsTest,
                                  public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(StoredSettingsBadFileTest, IsLoggedMovedAsideAndTheStoreStartsEmpty) {
  testing_support::writeFile(file_, GetParam().contents);
  LogCapture capture;
  StoredSettings store(file_);
  EXPECT_EQ(capture.count(LogLevel::Error), 1);
  EXPECT_TRUE(capture.has(LogLevel::Error, file_.string()));
  EXPECT_FALSE(store.hasKey("k"));

  // The damaged file is moved with its contents unchanged. This frees the original path, so the
  // save below creates a new file there and leaves the moved one alone.
  fs::path aside = file_.string() + ".bad";
  EXPECT_EQ(readText(aside), GetParam().contents);
  store.setInt("k", 9);
  ASSERT_TRUE(store.save());
  EXPECT_EQ(StoredSettings(file_).getInt("k"), 9);
  EXPECT_EQ(readText(aside), GetParam().contents);
}

// An existing file with no contents counts as damaged, unlike a missing one. The number cases fail
// at different limits: 3000000000 is above INT_MAX (2147483647), 1e300 fits a double but not a
// float, and 1e400 does not fit a double either.
INSTANTIATE_TEST_SUITE_P(
    StoredSettingsFiles, StoredSettingsBadFileTest,
    ::testing::Values(BadFileCase{"Empty", ""},
                      BadFileCase{"NotJson", "{\"k\": {\"type\""},
                      BadFileCase{"TopLevelArray", "[1, 2]"},
                      BadFileCase{"BareValue", R"({"k": 5})"},
                      BadFileCase{"MissingValue", R"({"k": {"type": "int"}})"},
                      BadFileCase{"UnknownType", R"({"k": {"type": "bool", "value": true}})"},
                      BadFileCase{"IntHoldingText", R"({"k": {"type": "int", "value": "5"}})"},
                      BadFileCase{"IntHoldingFraction", R"({"k": {"type": "int", "value": 1.5}})"},
                      BadFileCase{"IntOutOfRange", R"({"k": {"type": "int", "value": 3000000000}})"},
                      BadFileCase{"FloatOutOfRange", R"({"k": {"type": "float", "value": 1e300}})"},
                      BadFileCase{"StringHoldingNumber", R"({"k": {"type": "string", "value": 1}})"},
                      BadFileCase{"NumberBeyondDouble", R"({"k": {"type": "float", "value": 1e400}})"},
                      BadFileCase{"NegativeNumberBeyondDouble", R"({"k": {"type": "int", "value": -1e400}})"},
                      BadFileCase{"NestedTooDeep", R"({"k": {"type": "string", "value": )" +
                                                       std::string(300, '[') + std::string(300, ']') + "}}"}),
    [](const ::testing::TestParamInfo<BadFileCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(StoredSettingsTest, EachDamagedFileIsKeptUnderANameOfItsOwn) {
  const std::string damaged[] = {"first", R"({"k": {"type": "float", "value": 1e400}})", "[third]"};
  const std::string asideNames[] = {".bad", ".bad-2", ".bad-3"};
  // Each round damages the same path again, which the previous store left free by moving its file
  // away. The suffix goes from .bad to .bad-2 and .bad-3 because the earlier names are taken.
  for (std::size_t i = 0; i < std::size(damaged); ++i) {
    testing_support::writeFile(file_, damaged[i]);
    LogCapture capture;
    StoredSettings store(file_);
    EXPECT_EQ(capture.count(LogLevel::Error, "moved it to " + file_.string() + asideNames[i]), 1) << damaged[i];
  }
  // Checked only after the last round, so a later move that overwrote an earlier file would show.
  for (std::size_t i = 0; i < std::size(damaged); ++i)
    EXPECT_EQ(readText(file_.string() + asideNames[i]), damaged[i]);
  EXPECT_FALSE(fs::exists(file_));
}

TEST_F(StoredSettingsTest, SaveFailsWhenTheFolderCannotBeMadeAndKeepsTheChanges) {
  // Root ignores permission bits, so the folder is blocked by a regular file of the same name.
  fs::path blocker = folder_.path() / "blocker";
  testing_support::writeFile(blocker, "");
  StoredSettings store(blocker / "settings.json");
  store.setInt("k", 4);
  {
    LogCapture capture;
    EXPECT_FALSE(store.save());
    EXPECT_EQ(capture.count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.has(LogLevel::Error, "blocker"));
  }
  // The failed save must leave the change marked as pending. Otherwise this second save would
  // return true without writing, and the reopened store would not find 4. It also has to create
  // the folder, since the blocker is now gone.
  fs::remove(blocker);
  EXPECT_TRUE(store.save());
  EXPECT_EQ(StoredSettings(blocker / "settings.json").getInt("k"), 4);
}

TEST_F(StoredSettingsTest, AFailedSaveLeavesTheOldFileIntact) {
  {
    StoredSettings store(file_);
    store.setString("k", "old");
    ASSERT_TRUE(store.save());
  }
  const std::string before = readText(file_);
  // A folder where the temporary file must go makes the write fail before the rename.
  fs::create_directories(file_.string() + ".tmp/occupied");
  StoredSettings store(file_);
  store.setString("k", "new");
  LogCapture capture;
  EXPECT_FALSE(store.save());
  EXPECT_TRUE(capture.has(LogLevel::Error, file_.string()));
  EXPECT_EQ(readText(file_), before);
  EXPECT_EQ(StoredSettings(file_).getString("k"), "old");
}

TEST_F(StoredSettingsTest, NonFiniteFloatsAreRefusedAndLeaveTheValue) {
  StoredSettings store(file_);
  store.setFloat("k", 1.25f);
  // JSON has no form for NaN or infinity, so these are refused when set, where the message can
  // still name the key, and the earlier 1.25 stays.
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
    LogCapture capture;
    store.setFloat("k", bad);
    EXPECT_TRUE(capture.has(LogLevel::Error, "\"k\"")) << bad;
    EXPECT_EQ(store.getFloat("k"), 1.25f) << bad;
  }
}

TEST_F(StoredSettingsTest, TextThatIsNotUtf8IsRefusedAndSavingStillWorks) {
  StoredSettings store(file_);
  store.setString("k", "good");
  {
    LogCapture capture;
    // The bytes ff and fe never occur in UTF-8, and c3 opens a two-byte sequence that ends too
    // early. One is used as a value and the other as a key, so both paths are checked, with one
    // error each.
    store.setString("k", "\xff\xfe");
    store.setInt("\xc3", 1);
    EXPECT_EQ(capture.count(LogLevel::Error), 2);
  }
  EXPECT_EQ(store.getString("k"), "good");
  EXPECT_FALSE(store.hasKey("\xc3"));
  ASSERT_TRUE(store.save());
  EXPECT_EQ(StoredSettings(file_).getString("k"), "good");
}

TEST_F(StoredSettingsTest, SharedStoreIsInMemoryUntilOneIsInstalled) {
  // With nothing installed, shared() gives a store with an empty path. It is the same object on
  // each call, as the last line of this test confirms by address.
  StoredSettings& fallback = StoredSettings::shared();
  EXPECT_TRUE(fallback.file().empty());
  fallback.setInt("shared test key", 1);
  EXPECT_TRUE(fallback.save());
  EXPECT_EQ(fallback.getInt("shared test key"), 1);
  // The fallback store outlives this test, so the key is removed to keep it from showing up in
  // others.
  fallback.deleteKey("shared test key");

  StoredSettings installed(file_);
  StoredSettings::setShared(&installed);
  EXPECT_EQ(&StoredSettings::shared(), &installed);
  // Only the address is held, so it has to be withdrawn before the local store is destroyed.
  StoredSettings::setShared(nullptr);
  EXPECT_EQ(&StoredSettings::shared(), &fallback);
}

TEST_F(StoredSettingsTest, AStoreWithNoFileNeverWrites) {
  // An empty path must not turn into a file in the working folder.
  const fs::path previous = fs::current_path();
  // The working folder belongs to the whole process. It is moved into the empty temporary folder
  // so that a stray write to a relative path would be seen there, and put back at the end for the
  // tests that follow.
  fs::current_path(folder_.path());
  StoredSettings store{fs::path{}};
  store.setInt("k", 1);
  EXPECT_TRUE(store.save());
  EXPECT_TRUE(fs::is_empty(folder_.path()));
  fs::current_path(previous);
}

}  // namespace
}  // namespace engine
