// Cross-check of the save file's format against an independent implementation: the openssl
// command-line tool derives the key and deciphers (or enciphers) the file by itself.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "engine/device.h"
#include "engine/files.h"
#include "kelto/save/data_saver.h"
#include "kelto/save/game_save_json.h"
#include "manager_test_support.h"
#include "support/temp_folder.h"

namespace {
namespace fs = std::filesystem;
using KeltoKit::GameSave::EncryptedJsonSaver;
using KeltoKit::GameSave::GameSave;
using KeltoKit::GameSave::GameSaveManager;
using KeltoKit::GameSave::toJson;
using testing_support::writeFile;

// Two lowercase digits for each byte with no separator, the form openssl takes for a key, an IV or
// a salt: the byte 0xAB gives "ab". The cast to unsigned char comes before the shift because a
// negative char would give a negative index into kDigits.
std::string hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    text.push_back(kDigits[byte >> 4]);
    text.push_back(kDigits[byte & 0xF]);
  }
  return text;
}

// The command's standard output; nothing when it cannot run or exits with a failure.
std::optional<std::string> run(const std::string& command) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string output;
  char buffer[4096];
  // The count from fread goes to append, so zero bytes in a deciphered or enciphered stream are
  // kept. The pipe is read to its end before pclose, so the command is never cut off while still
  // writing.
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  // The status is nonzero when the command exits with an error, is killed, or cannot be waited
  // for; output gathered up to then is dropped rather than compared.
  if (::pclose(pipe) != 0) return std::nullopt;
  return output;
}

class SaveFileOpensslTest : public save_test::ManagerWorld {
 protected:
  // A failed ASSERT here ends SetUp, and gtest then skips the test body. The id has to be set
  // before startManager() and opensslKey(), as the game and openssl must derive the key from the
  // same one.
  void SetUp() override {
    ManagerWorld::SetUp();
    ASSERT_EQ(std::system("command -v openssl >/dev/null 2>&1"), 0)
        << "the openssl command-line tool is missing: install the Debian package \"openssl\"";
    // A device id of the form the runner produces.
    engine::device().uniqueId = engine::makeUniqueId("4f1c9e0d2b7a4c8e9f3a1b2c3d4e5f60", "keltokit");
  }

  // The AES key as hex, derived by openssl from this device's id and the built-in salt.
  std::string opensslKey() const {
    std::optional<std::string> out = run(
        "openssl kdf -keylen 32 -kdfopt digest:SHA1 -kdfopt 'pass:" + engine::device().uniqueId +
        "' -kdfopt hexsalt:" + hex({reinterpret_cast<const char*>(EncryptedJsonSaver::s_Salt.data()),
                                    EncryptedJsonSaver::s_Salt.size()}) +
        " -kdfopt iter:1000 PBKDF2");
    EXPECT_TRUE(out) << "openssl kdf failed (the command needs OpenSSL 3)";
    std::string key;  // printed as "AB:CD:..."
    // Keeps the hex digits and drops the colons and the newline, so 32 key bytes become 64
    // characters. When the command failed the key stays empty, and both EXPECTs report it without
    // stopping the caller.
    for (char c : out.value_or(""))
      if (std::isxdigit(static_cast<unsigned char>(c))) key.push_back(c);
    EXPECT_EQ(key.size(), 64u);
    return key;
  }

  // `input` enciphered ("-e") or deciphered ("-d") by openssl with AES-256-CBC and PKCS#7 padding.
  std::optional<std::string> opensslCipher(const char* direction, const std::string& ivHex,
                                           std::string_view input) const {
    const fs::path in = folder_.path() / "openssl-input";
    writeFile(in, input);
    // With -K and -iv openssl does no key derivation of its own and adds no salt header, so its
    // output is the bare result, with nothing to strip.
    return run("openssl enc " + std::string(direction) + " -aes-256-cbc -K " + opensslKey() +
               " -iv " + ivHex + " -in '" + in.string() + "'");
  }
};

TEST_F(SaveFileOpensslTest, FileWrittenByTheGameDeciphersToTheRecordJson) {
  GameSaveManager& manager = startManager();
  manager.GetUserPref("currency-0", 0).value = 150.5f;
  manager.GetItemSave("car-7").unlocked = true;
  manager.GetAchievementSave("first-win").claims = 1;
  manager.setNoAds(true);  // writes the file

  // The record is built by hand instead of being read back from the manager. One login dated
  // kToday is part of it because starting the manager logs the day.
  GameSave expected;
  expected.setPlayerId(engine::device().uniqueId);
  expected.setNoAds(true);
  expected.GetPlayerLog().logDate = kToday;
  expected.GetPlayerLog().logTimes = 1;
  expected.GetUserPref("currency-0", 150.5f);
  expected.GetItemSave("car-7").unlocked = true;
  expected.GetAchievementSave("first-win").claims = 1;

  const std::string file = engine::readFile(savePath()).value_or("");
  // The file is a 16-byte IV followed by the ciphertext, so a file of 16 bytes or fewer holds
  // nothing to decipher.
  ASSERT_GT(file.size(), 16u);
  std::optional<std::string> plain =
      opensslCipher("-d", hex(std::string_view(file).substr(0, 16)), std::string_view(file).substr(16));
  ASSERT_TRUE(plain) << "openssl could not decipher the save file";
  EXPECT_EQ(*plain, toJson(expected));
}

TEST_F(SaveFileOpensslTest, FileEncipheredByOpensslLoadsInTheGame) {
  GameSave stored = save_test::makeSampleSave();
  // Exactly 16 characters, one AES block, which hex() turns into the 32 digits openssl expects.
  const std::string iv = "sixteen byte iv!";
  std::optional<std::string> cipher = opensslCipher("-e", hex(iv), toJson(stored));
  ASSERT_TRUE(cipher) << "openssl could not encipher";
  writeFile(savePath(), iv + *cipher);

  // The file must be in place before this call, since the manager loads it while starting. The
  // stored player id differs from the device id, so the next check also shows that the loaded id
  // is kept.
  GameSaveManager& manager = startManager();
  EXPECT_EQ(manager.playerId(), stored.playerId());
  EXPECT_TRUE(manager.noAds());
  // The default passed is 0, so 150.5 can only have come from the file.
  EXPECT_EQ(manager.GetUserPref("currency-0", 0).value, 150.5f);
  EXPECT_EQ(manager.GetItemSave("car-7").level, 3);
}

}  // namespace
