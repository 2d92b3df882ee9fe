/*
 * Turns the save's JSON text into the file's bytes and back, for the save and load steps of
 * JsonSaver. Both directions ask DeriveKey for the same key, made from the device id and the
 * build's salt. Each write puts its own random vector in front of the ciphertext, and reading
 * takes it from there. A failure is handed back as an empty optional with a reason for the caller.
 */
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/crypto.h"
#include "engine/device.h"
#include "kelto/save/data_saver.h"

#ifndef KELTO_SAVE_SALT_HEX
#error "KELTO_SAVE_SALT_HEX must be defined by the build (64 hex digits)"
#endif

namespace KeltoKit::GameSave {
namespace {
constexpr size_t kVectorSize = 16;
constexpr size_t kBlockSize = 16;
constexpr size_t kKeySize = 32;

constexpr std::uint8_t hexValue(char digit) {
  if (digit >= '0' && digit <= '9') return static_cast<std::uint8_t>(digit - '0');
  if (digit >= 'a' && digit <= 'f') return static_cast<std::uint8_t>(digit - 'a' + 10);
  if (digit >= 'A' && digit <= 'F') return static_cast<std::uint8_t>(digit - 'A' + 10);
  throw std::invalid_argument("KELTO_SAVE_SALT_HEX holds a character that is not a hex digit");
}

// Each pair of digits gives one byte, high half first: "3f" becomes (3 << 4) | 15 = 63. A throw
// reached during constant evaluation cannot be compiled, which is how a wrong length or digit
// stops the build.
constexpr std::array<std::uint8_t, 32> decodeSalt(std::string_view hex) {
  if (hex.size() != 64) throw std::invalid_argument("KELTO_SAVE_SALT_HEX must be 64 hex digits");
  std::array<std::uint8_t, 32> salt{};
  for (size_t i = 0; i < salt.size(); ++i)
    salt[i] = static_cast<std::uint8_t>((hexValue(hex[2 * i]) << 4) | hexValue(hex[2 * i + 1]));
  return salt;
}
}  // namespace

// Decoded while compiling: a malformed setting is a build error, not a runtime one.
constinit const std::array<std::uint8_t, 32> EncryptedJsonSaver::s_Salt =
    decodeSalt(KELTO_SAVE_SALT_HEX);

// The result is the key's password, so if it changes for a device, files written there earlier can
// no longer be read.
std::string EncryptedJsonSaver::GetUniqueDeviceBytes() {
  std::string ascii;
  for (char c : engine::device().uniqueId) {
    const auto byte = static_cast<unsigned char>(c);
    // For "aé", bytes 61 C3 A9, the result is "a?": C3 masks to C0 and is replaced, A9 masks to 80
    // and is skipped.
    if (byte < 0x80) {
      ascii.push_back(static_cast<char>(byte));
    } else if ((byte & 0xC0) != 0x80) {
      ascii.push_back('?');  // a UTF-8 lead byte: one character; its continuation bytes are dropped
    }
  }
  return ascii;
}

// The derivation costs a thousand HMAC rounds and depends only on the device id (the salt is
// fixed), so the key of the last id asked for is kept for the process.
const std::string& EncryptedJsonSaver::DeriveKey() {
  static std::string cachedPassword;
  static std::string cachedKey;
  std::string password = GetUniqueDeviceBytes();
  // The size test covers the first call and a derivation that gave no full key, which is then
  // tried again on the next call.
  if (cachedKey.size() != kKeySize || password != cachedPassword) {
    std::string_view salt(reinterpret_cast<const char*>(s_Salt.data()), s_Salt.size());
    cachedKey = engine::crypto::pbkdf2HmacSha1(password, salt, kKeyIterations, kKeySize);
    cachedPassword = std::move(password);
  }
  return cachedKey;
}

std::optional<std::string> EncryptedJsonSaver::EncodeForFile(std::string_view json,
                                                             std::string* error) {
  const std::string& key = DeriveKey();
  std::string vector = engine::crypto::randomBytes(kVectorSize);
  std::optional<std::string> cipher;
  if (key.size() == kKeySize && vector.size() == kVectorSize)
    cipher = engine::crypto::aes256CbcEncrypt(key, vector, json);
  if (!cipher) {
    if (error) *error = "cannot encipher the save (see the error above)";
    return std::nullopt;
  }
  return vector + *cipher;
}

std::optional<std::string> EncryptedJsonSaver::DecodeFromFile(std::string_view bytes,
                                                              std::string* error) {
  auto fail = [error](std::string reason) {
    if (error) *error = std::move(reason);
    return std::nullopt;
  };
  if (bytes.size() < kVectorSize)
    return fail("it is " + std::to_string(bytes.size()) +
                " bytes long, shorter than its 16-byte vector");
  std::string_view cipher = bytes.substr(kVectorSize);
  // Padding adds 1 to 16 bytes, so even an empty text fills one block; a 40-byte file leaves 24
  // here and is refused before a key is derived.
  if (cipher.empty() || cipher.size() % kBlockSize != 0)
    return fail("its ciphertext is " + std::to_string(cipher.size()) +
                " bytes, not a whole number of 16-byte blocks (truncated?)");
  const std::string& key = DeriveKey();
  if (key.size() != kKeySize) return fail("cannot derive the key (see the error above)");
  std::optional<std::string> plain =
      engine::crypto::aes256CbcDecrypt(key, bytes.substr(0, kVectorSize), cipher);
  if (!plain)
    return fail("cannot decipher it: written on another device or with another salt, or damaged");
  return plain;
}

}  // namespace KeltoKit::GameSave
