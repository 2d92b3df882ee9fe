/*
 * Drives the plain and the encrypted saver against a real folder and checks what they leave on
 * disk, load back and log. The usual path is to write or plant keltokit.sav, call Load on a record
 * and compare that record as JSON text. Encrypted files are also built and opened through the
 * crypto module alone, so a mistake shared by Save and Load would still show. The fixture
 * redirects the global data path and device id, which decide where the file lies and which key
 * fits it. Parameterised suites cover damaged files, copies that cannot be kept and failed writes.
 */
#include "kelto/save/data_saver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/crypto.h"
#include "engine/device.h"
#include "engine/files.h"
#include "engine/log.h"
#include "kelto/save/game_save_json.h"
#include "save_test_support.h"
#include "support/temp_folder.h"

namespace {
namespace fs = std::filesystem;
using KeltoKit::GameSave::EncryptedJsonSaver;
using KeltoKit::GameSave::GameSave;
using KeltoKit::GameSave::JsonSaver;
using KeltoKit::GameSave::toJson;
using testing_support::writeFile;
using save_test::kFreshJson;
using save_test::kSampleJson;
using save_test::makeSampleSave;

// The size is passed along with the pointer, so a zero byte inside the salt would not cut the
// string short.
std::string saltBytes() {
  return std::string(reinterpret_cast<const char*>(EncryptedJsonSaver::s_Salt.data()),
                     EncryptedJsonSaver::s_Salt.size());
}

// Derives the key independently of the saver. The 1000 rounds and the 32-byte length, which is the
// AES-256 key size, have to match the saver's own or the tests that open its files here would
// fail. The default salt is a temporary string that lives until the calling expression ends, so
// the view stays valid during the call.
std::string keyFor(std::string_view deviceId, std::string_view salt = saltBytes()) {
  return engine::crypto::pbkdf2HmacSha1(deviceId, salt, 1000, 32);
}

// The file form of `json` under `key`, built from the crypto module alone.
std::string encipher(std::string_view json, const std::string& key) {
  // A fixed vector makes the result repeatable. It can still be loaded, because a reader takes the
  // vector from the file itself.
  std::string vector(16, '\x5a');
  return vector + *engine::crypto::aes256CbcEncrypt(key, vector, json);
}

// A missing file turns into a visible marker text, so a comparison fails with a readable message
// instead of the test throwing.
std::string readBytes(const fs::path& path) {
  return engine::readFile(path).value_or("<unreadable>");
}

// Each test gets its own data folder and device id, and puts the previous ones back.
class SaverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old values have to be read before the two setters below overwrite them, since TearDown
    // has no other source for them.
    previousPath_ = engine::persistentDataPath();
    previousId_ = engine::device().uniqueId;
    engine::setPersistentDataPath(folder_.path());
    // A known id lets keyFor("device-a") rebuild the key that the encrypted saver uses.
    engine::device().uniqueId = "device-a";
  }
  // Runs before the members are destroyed, so the global path stops pointing at folder_ while that
  // folder still exists.
  void TearDown() override {
    engine::setPersistentDataPath(previousPath_);
    engine::device().uniqueId = previousId_;
  }

  fs::path savePath() const { return folder_.path() / "keltokit.sav"; }
  // The n-th copy kept of an unreadable save file.
  fs::path copyPath(int n) const { return folder_.path() / ("keltokit.sav.bad-" + std::to_string(n)); }
  std::vector<std::string> folderNames() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_.path()))
      names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order. Sorting by bytes makes the result comparable with
    // a literal list.
    std::sort(names.begin(), names.end());
    return names;
  }

  testing_support::TempFolder folder_;
  // One object serves the whole test, so a Save that follows a failed Load goes through the same
  // saver. Tests that imitate a new start of the game build a temporary saver instead.
  EncryptedJsonSaver encrypted_;
  JsonSaver plain_;

 private:
  fs::path previousPath_;
  std::string previousId_;
};

TEST_F(SaverTest, SaveFileIsNamedInTheDataFolder) {
  EXPECT_EQ(JsonSaver::GetSaveFilename(), savePath());
}

// Comparing the raw bytes also rules out a byte order mark, a trailing newline or other additions.
// The second half loads into a fresh record, so what it holds afterwards must come from the file.
TEST_F(SaverTest, PlainSaverWritesExactlyTheJsonAndReadsItBack) {
  GameSave save = makeSampleSave();
  ASSERT_TRUE(plain_.Save(save));
  EXPECT_EQ(readBytes(savePath()), kSampleJson);
  GameSave read;
  ASSERT_TRUE(plain_.Load(read));
  EXPECT_EQ(toJson(read), kSampleJson);
}

TEST_F(SaverTest, ByteOrderMarkAtTheStartIsSkipped) {
  writeFile(savePath(), "\xEF\xBB\xBF" + kSampleJson);
  GameSave read;
  ASSERT_TRUE(plain_.Load(read));
  EXPECT_EQ(toJson(read), kSampleJson);

  // Here the mark is enciphered together with the JSON. It is not at the start of the file but at
  // the start of the deciphered text, so it has to be skipped after decryption.
  writeFile(savePath(), encipher("\xEF\xBB\xBF" + kSampleJson, keyFor("device-a")));
  GameSave deciphered;
  ASSERT_TRUE(encrypted_.Load(deciphered));
  EXPECT_EQ(toJson(deciphered), kSampleJson);
}

// A missing file is the normal first run: Load returns false, logs nothing and leaves the record
// alone. An unreadable file is treated differently, since it resets the record and logs an error.
TEST_F(SaverTest, NoFileLoadsNothingQuietly) {
  engine::LogCapture capture;
  // A filled record is needed here: with a fresh one, a Load that wrongly reset its target would
  // go unnoticed.
  GameSave save = makeSampleSave();
  EXPECT_FALSE(encrypted_.Load(save));
  EXPECT_FALSE(plain_.Load(save));
  EXPECT_EQ(toJson(save), kSampleJson);
  EXPECT_TRUE(capture.lines().empty());
  // Nothing is left behind: no copy, no temporary from readying the folder.
  EXPECT_TRUE(folderNames().empty());
}

TEST_F(SaverTest, DeleteRemovesTheFile) {
  GameSave save = makeSampleSave();
  ASSERT_TRUE(encrypted_.Save(save));
  encrypted_.Delete();
  EXPECT_FALSE(fs::exists(savePath()));
  GameSave read;
  EXPECT_FALSE(encrypted_.Load(read));
}

TEST_F(SaverTest, EncryptedFileIsVectorPlusWholeBlocksOfTheExactJson) {
  GameSave save = makeSampleSave();
  ASSERT_TRUE(encrypted_.Save(save));
  std::string bytes = readBytes(savePath());
  // Stops the test before the substr calls below, which throw when the start position lies beyond
  // the end of the string.
  ASSERT_GT(bytes.size(), 16u);
  EXPECT_EQ((bytes.size() - 16) % 16, 0u);
  // PKCS#7 adds 1 to 16 bytes: nothing else (no header, length or checksum) is in the file.
  EXPECT_EQ(bytes.size() - 16, (kSampleJson.size() / 16 + 1) * 16);
  // The result is empty when the padding does not check out, so the ASSERT below has to come
  // before the dereference.
  std::optional<std::string> json =
      engine::crypto::aes256CbcDecrypt(keyFor("device-a"), bytes.substr(0, 16), bytes.substr(16));
  ASSERT_TRUE(json);
  EXPECT_EQ(*json, kSampleJson);
}

// Equal records must still give different files, because the vector is new for each of these
// saves. In CBC the vector feeds the first block and each block feeds the next, so the ciphertext
// changes as well.
TEST_F(SaverTest, TwoSavesDifferInVectorAndCiphertextButLoadTheSame) {
  GameSave save = makeSampleSave();
  ASSERT_TRUE(encrypted_.Save(save));
  std::string first = readBytes(savePath());
  ASSERT_TRUE(encrypted_.Save(save));
  std::string second = readBytes(savePath());
  // With equal lengths, the differences found below come from the bytes themselves and not from
  // one file being longer.
  ASSERT_EQ(first.size(), second.size());
  EXPECT_NE(first.substr(0, 16), second.substr(0, 16));
  EXPECT_NE(first.substr(16), second.substr(16));
  GameSave fromSecond;
  ASSERT_TRUE(encrypted_.Load(fromSecond));
  // There is one save path, so the first file's bytes are put back by hand. Loading them shows
  // that an earlier vector works as well as the latest one.
  writeFile(savePath(), first);
  GameSave fromFirst;
  ASSERT_TRUE(encrypted_.Load(fromFirst));
  EXPECT_EQ(toJson(fromFirst), kSampleJson);
  EXPECT_EQ(toJson(fromSecond), kSampleJson);
}

TEST_F(SaverTest, NonAsciiDeviceIdCharactersEachBecomeAQuestionMark) {
  engine::device().uniqueId = "p\xC3\xA9-\xE2\x9C\x93";  // "pé-✓"
  GameSave save = makeSampleSave();
  ASSERT_TRUE(encrypted_.Save(save));
  std::string bytes = readBytes(savePath());
  EXPECT_EQ(engine::crypto::aes256CbcDecrypt(keyFor("p?-?"), bytes.substr(0, 16), bytes.substr(16)),
            kSampleJson);
}

// The key depends on the device id, so a file carried to another device cannot be opened there. It
// may still be the player's only progress, which is why the bytes must survive next to the save.
TEST_F(SaverTest, AnotherDeviceCannotLoadAndKeepsTheFileAside) {
  GameSave save = makeSampleSave();
  ASSERT_TRUE(encrypted_.Save(save));
  const std::string written = readBytes(savePath());
  // Changing the id after the save leaves the file as it was and makes the next Load derive a
  // different key.
  engine::device().uniqueId = "device-b";
  engine::LogCapture capture;
  GameSave other;
  EXPECT_FALSE(encrypted_.Load(other));
  EXPECT_EQ(toJson(other), kFreshJson);
  ASSERT_EQ(capture.count(engine::LogLevel::Error), 1);
  // About one wrong key in 256 yields valid-looking padding; such a file fails at parsing.
  const std::string& line = capture.lines().front().text;
  // The vector differs from run to run, and so does the text that a wrong key produces. Either
  // message can therefore turn up, and the test accepts both.
  EXPECT_TRUE(line.find("another device") != std::string::npos ||
              line.find("cannot parse") != std::string::npos)
      << line;
  EXPECT_NE(line.find(copyPath(1).string()), std::string::npos) << line;
  EXPECT_EQ(readBytes(copyPath(1)), written);

  // The new device's first save replaces the file; the copy aside stays.
  ASSERT_TRUE(encrypted_.Save(other));
  // Reading back under the new id shows that the earlier failure did not block saving, since a
  // copy had been kept.
  GameSave reread;
  EXPECT_TRUE(encrypted_.Load(reread));
  EXPECT_EQ(readBytes(copyPath(1)), written);
}

// One way to spoil a save file and the message it must cause. The functions are plain pointers, so
// the lambdas that fill them cannot capture anything.
struct DamagedFile {
  const char* name;
  // Receives the bytes of a valid file and returns what is put in its place. Cases that ignore the
  // argument build their file from nothing.
  std::string (*make)(const std::string& goodFile);
  const char* reasonFragment;
};

// WithParamInterface adds GetParam to a fixture that already derives from Test, so the folder and
// savers of SaverTest are reused.
class SaverRejectsDamagedFile : public SaverTest,
                                public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(SaverRejectsDamagedFile, WithOneErrorLineAFreshRecordAndACopyAside) {
  GameSave save = makeSampleSave();
  ASSERT_TRUE(encrypted_.Save(save));
  const std::string damaged = GetParam().make(readBytes(savePath()));
  writeFile(savePath(), damaged);
  // Number 1 is already taken, so the new copy has to go to number 2 and must not overwrite the
  // older one.
  writeFile(copyPath(1), "an older copy");
  // Starts after the valid save and the planted files, so the counts below cover Load alone.
  engine::LogCapture capture;
  GameSave read;
  EXPECT_FALSE(encrypted_.Load(read));
  EXPECT_EQ(toJson(read), kFreshJson);
  // With exactly one error line, the checks below must all match that same line: it names the save
  // file, the reason and the copy.
  EXPECT_EQ(capture.count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(capture.has(engine::LogLevel::Error, savePath().string()));
  EXPECT_TRUE(capture.has(engine::LogLevel::Error, GetParam().reasonFragment));
  EXPECT_TRUE(capture.has(engine::LogLevel::Error, "kept a copy at " + copyPath(2).string()));
  EXPECT_EQ(readBytes(copyPath(2)), damaged);
  EXPECT_EQ(readBytes(copyPath(1)), "an older copy");
}

// The cases follow the order in which a file is taken apart: length, padding, then JSON.
// OnlyTheVector leaves 0 bytes of ciphertext, which is a multiple of 16 but still too little, as
// padding needs at least one block. CutMidBlock leaves 16n - 5 bytes, which is no whole number of
// blocks. Garbage has 16 + 48 bytes and so passes the length checks; its expected fragment is the
// general one, as the stage where it fails does not matter.
INSTANTIATE_TEST_SUITE_P(
    Files, SaverRejectsDamagedFile,
    ::testing::Values(
        DamagedFile{"Empty", [](const std::string&) { return std::string(); },
                    "shorter than its 16-byte vector"},
        DamagedFile{"ShorterThanTheVector",
                    [](const std::string& good) { return good.substr(0, 10); },
                    "shorter than its 16-byte vector"},
        DamagedFile{"OnlyTheVector", [](const std::string& good) { return good.substr(0, 16); },
                    "truncated"},
        DamagedFile{"CutMidBlock",
                    [](const std::string& good) { return good.substr(0, good.size() - 5); },
                    "truncated"},
        // The new last block ends in JSON text, never in a valid padding byte.
        DamagedFile{"CutAtABlock",
                    [](const std::string& good) { return good.substr(0, good.size() - 16); },
                    "cannot decipher"},
        DamagedFile{"WrongSalt",
                    [](const std::string&) {
                      // The device id is right and the salt is not, so the key is wrong. Key,
                      // vector and text are fixed, so this case fails at the same stage in each
                      // run.
                      return encipher(kSampleJson, keyFor("device-a", std::string(32, 'x')));
                    },
                    "another salt"},
        DamagedFile{"Garbage", [](const std::string&) { return std::string(64, '\x7f'); },
                    "Cannot load save file"},
        DamagedFile{"NotJson",
                    [](const std::string&) { return encipher("not json", keyFor("device-a")); },
                    "cannot parse"},
        DamagedFile{"DuplicateEntries",
                    [](const std::string&) {
                      // This text deciphers and is valid JSON. It is refused later, when two
                      // entries claim the same id.
                      return encipher(R"({"items":[{"id":"car"},{"id":"car"}]})",
                                      keyFor("device-a"));
                    },
                    "share the key"}),
    [](const ::testing::TestParamInfo<DamagedFile>& param) {
      return std::string(param.param.name);
    });

// One device's save met by another, then the other way round: neither copy replaces the other.
TEST_F(SaverTest, EachUnreadableFileIsKeptUnderItsOwnName) {
  GameSave first = makeSampleSave();
  ASSERT_TRUE(encrypted_.Save(first));
  const std::string fromDeviceA = readBytes(savePath());
  engine::LogCapture capture;
  engine::device().uniqueId = "device-b";
  GameSave onB;
  // A temporary saver stands for a new start of the game on that device.
  EXPECT_FALSE(EncryptedJsonSaver().Load(onB));
  ASSERT_TRUE(encrypted_.Save(onB));
  // The save just made on the second device has replaced the first device's file, so this is what
  // the first device meets next.
  const std::string fromDeviceB = readBytes(savePath());
  engine::device().uniqueId = "device-a";
  GameSave backOnA;
  EXPECT_FALSE(EncryptedJsonSaver().Load(backOnA));

  // The copies are numbered in the order in which they were met: the first device's file is 1 and
  // the second's is 2.
  EXPECT_EQ(readBytes(copyPath(1)), fromDeviceA);
  EXPECT_EQ(readBytes(copyPath(2)), fromDeviceB);
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "kept a copy at " + copyPath(1).string()), 1);
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "kept a copy at " + copyPath(2).string()), 1);
}

// A run killed before its first save meets the same file again at the next start.
TEST_F(SaverTest, TheSameUnreadableFileIsKeptOnce) {
  writeFile(savePath(), std::string(64, '\x7f'));
  engine::LogCapture capture;
  // Three starts in a row without a save between them. Another copy per start would soon fill the
  // folder and push out older, different ones.
  for (int run = 0; run < 3; ++run) {
    GameSave read;
    EXPECT_FALSE(EncryptedJsonSaver().Load(read));
  }
  // The message appears on all three loads and names copy 1 each time, although the file was
  // copied once.
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "kept a copy at " + copyPath(1).string()), 3);
  EXPECT_EQ(folderNames(), (std::vector<std::string>{"keltokit.sav", "keltokit.sav.bad-1"}));
}

TEST_F(SaverTest, AtMostFiveCopiesAreKeptTheOldestDropped) {
  // Five copies exist, numbered 3 to 7. The new one must become 8, one above the highest, although
  // 1 and 2 are free; a low number would make it look like the oldest.
  for (int n = 3; n <= 7; ++n) writeFile(copyPath(n), "copy " + std::to_string(n));
  // Names that are not numbered copies are no copies of this saver's: left alone, not counted.
  for (const char* other : {"keltokit.sav.bad", "keltokit.sav.bad-x", "keltokit.sav.bad-9.tmp"})
    writeFile(folder_.path() / other, other);
  const std::string damaged(64, '\x7f');
  writeFile(savePath(), damaged);
  GameSave read;
  engine::LogCapture capture;
  EXPECT_FALSE(encrypted_.Load(read));

  EXPECT_TRUE(capture.has(engine::LogLevel::Error, "kept a copy at " + copyPath(8).string()));
  EXPECT_EQ(readBytes(copyPath(8)), damaged);
  // Five old copies and the new one make six, one over the limit, so the lowest number goes.
  EXPECT_FALSE(fs::exists(copyPath(3)));
  for (int n = 4; n <= 7; ++n) EXPECT_EQ(readBytes(copyPath(n)), "copy " + std::to_string(n));
  // The list is in byte order: the bare "bad" precedes its longer forms, and digits precede the
  // letter x. Had "bad-9.tmp" been counted as number 9, the new copy would have been 10.
  EXPECT_EQ(folderNames(), (std::vector<std::string>{
                               "keltokit.sav", "keltokit.sav.bad", "keltokit.sav.bad-4",
                               "keltokit.sav.bad-5", "keltokit.sav.bad-6", "keltokit.sav.bad-7",
                               "keltokit.sav.bad-8", "keltokit.sav.bad-9.tmp", "keltokit.sav.bad-x"}));
}

struct CopyFailure {
  const char* name;
  // Makes keeping a copy of the unreadable save fail; what it returns puts things back.
  std::unique_ptr<save_test::PermissionsChanged> (*arrange)(const fs::path& folder);
  const char* reasonFragment;
};

class SaverCannotKeepACopy : public SaverTest, public ::testing::WithParamInterface<CopyFailure> {};

// The next save would destroy the only trace of the player's progress, so there is none.
TEST_P(SaverCannotKeepACopy, StopsSavingWithOneLineAndLeavesTheFile) {
  const std::string unreadable(64, '\x7f');
  writeFile(savePath(), unreadable);
  // On POSIX systems permission bits do not stop a process that runs as root, and two of the three
  // cases depend on them.
  save_test::PermissionsEnforced permissions;
  engine::LogCapture capture;
  {
    // Has to be held in a variable: a discarded result would put the permissions back before Load
    // runs. It is destroyed at the end of this block, before the file is read again below.
    std::unique_ptr<save_test::PermissionsChanged> undo = GetParam().arrange(folder_.path());
    GameSave read;
    EXPECT_FALSE(encrypted_.Load(read));
    EXPECT_EQ(toJson(read), kFreshJson);
    EXPECT_TRUE(capture.has(engine::LogLevel::Error, GetParam().reasonFragment));
    EXPECT_EQ(capture.count(engine::LogLevel::Error, "progress will not be kept this run"), 1);
    // The number of lines differs between the cases, as the read-only folder is reported on its
    // own. The saves below are therefore compared with this count and not with a constant.
    const std::size_t linesAtLoad = capture.lines().size();

    GameSave changed = makeSampleSave();
    // Called twice to show that the refusal stays in force and stays silent, beyond the first
    // attempt.
    EXPECT_FALSE(encrypted_.Save(changed));
    EXPECT_FALSE(encrypted_.Save(changed));
    EXPECT_EQ(capture.lines().size(), linesAtLoad);
  }
  EXPECT_EQ(readBytes(savePath()), unreadable);
  EXPECT_FALSE(fs::exists(copyPath(1)));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, SaverCannotKeepACopy,
    ::testing::Values(
        CopyFailure{"CopyCannotBeWritten",
                    [](const fs::path& folder) {
                      // A folder under the temporary name of the copy keeps a file from being
                      // written there.
                      fs::create_directory(folder / "keltokit.sav.bad-1.tmp");
                      // No permissions were changed, so there is nothing to put back and the
                      // pointer is null.
                      return std::unique_ptr<save_test::PermissionsChanged>();
                    },
                    "no copy could be kept"},
        CopyFailure{"FileCannotBeRead",
                    [](const fs::path& folder) {
                      // The file is still found in the folder but cannot be opened, so there are
                      // no bytes to copy.
                      return std::make_unique<save_test::PermissionsChanged>(
                          folder / "keltokit.sav", fs::perms::none);
                    },
                    "cannot read it"},
        // Nothing can be written there at all: said when readying the folder, and the load's
        // own line does not say it again.
        CopyFailure{"FolderIsReadOnly",
                    [](const fs::path& folder) {
                      // Read and execute let the owner list the folder and open the save inside
                      // it, but not create a file there.
                      return std::make_unique<save_test::PermissionsChanged>(
                          folder, fs::perms::owner_read | fs::perms::owner_exec);
                    },
                    "leaving the file as it is"}),
    [](const ::testing::TestParamInfo<CopyFailure>& param) {
      return std::string(param.param.name);
    });

// A folder in the place of the save is not treated as a damaged save: the record keeps its values
// and no copy is made.
TEST_F(SaverTest, SavePathThatIsAFolderIsNotLoadedOrReplaced) {
  fs::create_directory(savePath());
  engine::LogCapture capture;
  GameSave save = makeSampleSave();
  EXPECT_FALSE(encrypted_.Load(save));
  EXPECT_TRUE(capture.has(engine::LogLevel::Error, "not a regular file"));
  EXPECT_EQ(toJson(save), kSampleJson);
  EXPECT_FALSE(fs::exists(copyPath(1)));
}

struct UnwritableSetup {
  const char* name;
  // Makes the next save fail; returns the path the error line must name.
  fs::path (*arrange)(const fs::path& folder);
  bool previousFileThere;  // at that path: only then may the line say it is kept
};

class SaverWriteFailure : public SaverTest,
                          public ::testing::WithParamInterface<UnwritableSetup> {};

TEST_P(SaverWriteFailure, ReturnsFalseWithAnErrorAndKeepsTheOldFile) {
  GameSave first = makeSampleSave();
  ASSERT_TRUE(encrypted_.Save(first));
  const std::string old = readBytes(savePath());
  // Has to come after the first save. Blocking the temporary file earlier would make that save
  // fail too and leave no old file to compare with.
  const fs::path dataPath = GetParam().arrange(folder_.path());
  engine::setPersistentDataPath(dataPath);
  engine::LogCapture capture;
  GameSave changed = makeSampleSave();
  // The sample record has this flag set, so the record to be written now differs from the one on
  // disk.
  changed.setNoAds(false);
  EXPECT_FALSE(encrypted_.Save(changed));
  EXPECT_EQ(capture.count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(capture.has(engine::LogLevel::Error, (dataPath / "keltokit.sav").string()));
  const bool kept = GetParam().previousFileThere;
  // The two phrases exclude each other. Promising a kept file where none exists would mislead
  // whoever reads the log.
  EXPECT_EQ(capture.has(engine::LogLevel::Error, "the previous file is kept"), kept);
  EXPECT_EQ(capture.has(engine::LogLevel::Error, "there is no save file yet"), !kept);
  // savePath() still points into the test's own folder, even where the data path was moved, so
  // this reads the file of the first save.
  EXPECT_EQ(readBytes(savePath()), old);
}

INSTANTIATE_TEST_SUITE_P(
    Setups, SaverWriteFailure,
    ::testing::Values(UnwritableSetup{"ParentIsAFile",
                                      [](const fs::path& folder) {
                                        // A regular file cannot have children, so the data folder
                                        // below it cannot be created.
                                        writeFile(folder / "not-a-folder", "x");
                                        return folder / "not-a-folder" / "data";
                                      },
                                      false},
                      UnwritableSetup{"SavePathIsAFolder",
                                      [](const fs::path& folder) {
                                        // The folder has the name of the save file itself, so
                                        // something exists at that path but it is no previous
                                        // save.
                                        fs::create_directories(folder / "other" / "keltokit.sav");
                                        return folder / "other";
                                      },
                                      false},
                      // A folder where the atomic write puts its temporary file: the write fails
                      // beside an existing save, which must come through untouched.
                      UnwritableSetup{"TemporaryFileBlocked",
                                      [](const fs::path& folder) {
                                        fs::create_directory(folder / "keltokit.sav.tmp");
                                        return folder;
                                      },
                                      true}),
    [](const ::testing::TestParamInfo<UnwritableSetup>& param) {
      return std::string(param.param.name);
    });

}  // namespace
