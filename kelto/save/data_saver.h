#pragma once
// Storage of the save record in the file "keltokit.sav" in the persistent data folder: as plain
// JSON (JsonSaver) or enciphered with a key bound to this device (EncryptedJsonSaver, the one
// the game uses).
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "kelto/save/game_save.h"

namespace KeltoKit::GameSave {

class IDataSaver {
 public:
  virtual ~IDataSaver() = default;
  // Writes the whole record; false (and an error line) when the file could not be written, in
  // which case the previous file is untouched. Also false, without a word, once Load has
  // stopped saving for the run.
  virtual bool Save(GameSave& save) = 0;
  // Starts the saver's run and overwrites `save` from the file. False without a file (silently)
  // and for a file that cannot be read, deciphered or parsed (an error line; a copy is kept
  // beside it, see unreadable_copies.h); `save` is unchanged whenever the answer is false.
  // Saving stops for the run, said once in an error line, when the folder cannot take the file,
  // or when no copy of an unreadable file could be kept: the next save would destroy the only
  // one. A temporary file left by a killed write is removed.
  virtual bool Load(GameSave& save) = 0;
  virtual void Delete() = 0;
};

class JsonSaver : public IDataSaver {
 public:
  static constexpr std::string_view s_Filename = "keltokit.sav";

  // The save file's full path: the persistent data folder joined with s_Filename.
  static std::filesystem::path GetSaveFilename();

  bool Save(GameSave& save) override;
  bool Load(GameSave& save) override;
  void Delete() override;

 protected:
  // The file's bytes for a JSON text (here: the text itself, UTF-8 without byte order mark).
  // Nothing, with the reason in `error`, when the text cannot be encoded.
  virtual std::optional<std::string> EncodeForFile(std::string_view json, std::string* error);
  // The JSON text held by a file's bytes; nothing, with the reason in `error`, when the bytes
  // are not a valid encoding.
  virtual std::optional<std::string> DecodeFromFile(std::string_view bytes, std::string* error);

 private:
  // `bytes`: the unreadable file's content, null when it could not even be read.
  void keepAside(const std::filesystem::path& path, const std::string* bytes,
                 std::string_view reason);

  bool savingStopped_ = false;
};

// The file is a fresh random 16-byte vector followed by the AES-256-CBC (PKCS#7) ciphertext of
// the JSON text. The key is PBKDF2-HMAC-SHA1 over the device's unique id, so a file copied to
// another device cannot be read there.
class EncryptedJsonSaver : public JsonSaver {
 public:
  // A build setting (KELTO_SAVE_SALT_HEX), the same for every installation; a file is only
  // readable with the salt it was written with.
  static const std::array<std::uint8_t, 32> s_Salt;
  static constexpr int kKeyIterations = 1000;

 protected:
  std::optional<std::string> EncodeForFile(std::string_view json, std::string* error) override;
  std::optional<std::string> DecodeFromFile(std::string_view bytes, std::string* error) override;

 private:
  // The device's unique id as ASCII; each non-ASCII character becomes one '?'.
  static std::string GetUniqueDeviceBytes();
  static const std::string& DeriveKey();
};

}  // namespace KeltoKit::GameSave
