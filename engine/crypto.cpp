/*
 * Wraps OpenSSL's random source, PBKDF2 and AES-256-CBC behind functions that take and return byte
 * strings. Both AES entry points check their sizes with checkSizes() and then share runCipher(),
 * which differs only in direction. Failures come back as an empty string or nullopt. OpenSSL's
 * per-thread error queue is shared by these calls, so a failing path empties it before returning
 * to the outside.
 */
#include "engine/crypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <memory>

#include "engine/log.h"

namespace engine::crypto {
namespace {
constexpr size_t kKeySize = 32;
// AES works in 16-byte blocks; the CBC vector is one block long and padding adds at most one
// block.
constexpr size_t kBlockSize = 16;

struct CipherContextDeleter {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

const unsigned char* bytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

unsigned char* bytes(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

// Reports the oldest queued error and discards the rest, so a later failure is not explained by a
// leftover from this one.
std::string openSslReason() {
  unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (code == 0) return "unknown reason";
  char text[256];
  ERR_error_string_n(code, text, sizeof text);
  return text;
}

bool checkSizes(std::string_view operation, std::string_view key, std::string_view iv,
                std::string_view data) {
  // OpenSSL is given bare pointers to the key and vector and reads 32 and 16 bytes from them
  // whatever their real length, so this has to pass before runCipher() is called.
  if (key.size() != kKeySize || iv.size() != kBlockSize) {
    log::error(std::string(operation) + ": needs a 32-byte key and a 16-byte vector, got " +
               std::to_string(key.size()) + " and " + std::to_string(iv.size()) + " bytes");
    return false;
  }
  // Leaves room for one extra block, so that the input length and the padded output length both
  // fit OpenSSL's int.
  if (data.size() > static_cast<size_t>(INT_MAX) - kBlockSize) {
    log::error(std::string(operation) + ": " + std::to_string(data.size()) +
               " bytes are more than one call can take");
    return false;
  }
  return true;
}

// Runs one whole AES-256-CBC pass; `encrypt` chooses the direction. OpenSSL adds and checks the
// PKCS#7 padding. Nothing when OpenSSL refuses the data (for decryption: a wrong padding); the
// reason is left in OpenSSL's error queue for the caller.
std::optional<std::string> runCipher(bool encrypt, std::string_view key, std::string_view iv,
                                     std::string_view input) {
  CipherContext context(EVP_CIPHER_CTX_new());
  if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, bytes(key),
                                    bytes(iv), encrypt ? 1 : 0) != 1) {
    log::error("AES-256-CBC: cannot set up the cipher: " + openSslReason());
    return std::nullopt;
  }
  // Room for the largest result. Encrypting 20 bytes gives 32: Update writes the first full block
  // and Final the padded second one. The string is then cut to the two lengths added together,
  // which matters most for decryption, where the padding is dropped.
  std::string output(input.size() + kBlockSize, '\0');
  int updateLength = 0;
  int finalLength = 0;
  if (EVP_CipherUpdate(context.get(), bytes(output), &updateLength, bytes(input),
                       static_cast<int>(input.size())) != 1 ||
      EVP_CipherFinal_ex(context.get(), bytes(output) + updateLength, &finalLength) != 1) {
    // Not logged here, because a refused decryption is an ordinary outcome for the caller, while a
    // refused encryption is an error.
    return std::nullopt;
  }
  output.resize(static_cast<size_t>(updateLength + finalLength));
  return output;
}
}  // namespace

// The result is empty on failure and also when `n` is 0, so a caller should compare its size with
// what it asked for.
std::string randomBytes(size_t n) {
  std::string result(n, '\0');
  if (n > static_cast<size_t>(INT_MAX) || RAND_bytes(bytes(result), static_cast<int>(n)) != 1) {
    log::error("randomBytes: the secure random source failed for " + std::to_string(n) +
               " bytes: " + openSslReason());
    return {};
  }
  return result;
}

// The work grows in step with `iterations`, and SHA-1 yields 20 bytes at a time, so a 32-byte key
// costs two full rounds of them. The same password, salt and count give the same key; changing the
// count or the length changes what callers get back.
std::string pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations,
                           size_t keyLength) {
  if (iterations < 1 || keyLength > static_cast<size_t>(INT_MAX) ||
      password.size() > static_cast<size_t>(INT_MAX) ||
      salt.size() > static_cast<size_t>(INT_MAX)) {
    log::error("pbkdf2HmacSha1: needs at least 1 iteration and sizes that fit an int, got " +
               std::to_string(iterations) + " iterations");
    return {};
  }
  std::string key(keyLength, '\0');
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), bytes(salt),
                        static_cast<int>(salt.size()), iterations, EVP_sha1(),
                        static_cast<int>(keyLength), bytes(key)) != 1) {
    log::error("pbkdf2HmacSha1: derivation failed: " + openSslReason());
    return {};
  }
  return key;
}

std::optional<std::string> aes256CbcEncrypt(std::string_view key32, std::string_view iv16,
                                            std::string_view plain) {
  if (!checkSizes("aes256CbcEncrypt", key32, iv16, plain)) return std::nullopt;
  std::optional<std::string> cipher = runCipher(true, key32, iv16, plain);
  if (!cipher) log::error("aes256CbcEncrypt: encryption failed: " + openSslReason());
  return cipher;
}

std::optional<std::string> aes256CbcDecrypt(std::string_view key32, std::string_view iv16,
                                            std::string_view cipher) {
  if (!checkSizes("aes256CbcDecrypt", key32, iv16, cipher)) return std::nullopt;
  // CBC output with padding is at least one block and a whole number of blocks, so 0 or 20 bytes
  // cannot be a ciphertext and OpenSSL is not asked.
  if (cipher.empty() || cipher.size() % kBlockSize != 0) return std::nullopt;
  std::optional<std::string> plain = runCipher(false, key32, iv16, cipher);
  // A padding failure leaves an entry in OpenSSL's queue; cleared here, it cannot show up as the
  // reason for some later, unrelated error.
  ERR_clear_error();
  return plain;
}

}  // namespace engine::crypto
