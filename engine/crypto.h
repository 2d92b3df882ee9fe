#pragma once
// Cryptographic primitives for the save file: secure random bytes, PBKDF2-HMAC-SHA1 key
// derivation and AES-256-CBC with PKCS#7 padding. All byte strings are held in std::string.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine::crypto {

// `n` bytes from the secure random source; empty (and an error line) when the source fails.
std::string randomBytes(size_t n);

// PBKDF2 with HMAC-SHA1 (RFC 2898): `keyLength` bytes derived from `password` and `salt`.
// Empty (and an error line) when `iterations` < 1 or the derivation fails.
std::string pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations,
                           size_t keyLength);

// AES-256-CBC with PKCS#7 padding. The ciphertext is always 1 to 16 bytes longer than `plain`
// (a whole padding block when `plain` is a multiple of 16 bytes long). Nothing (and an error
// line) when the key is not 32 bytes or the vector not 16 bytes.
std::optional<std::string> aes256CbcEncrypt(std::string_view key32, std::string_view iv16,
                                            std::string_view plain);

// The inverse of aes256CbcEncrypt. Nothing when the ciphertext is empty or not a multiple of
// 16 bytes or its padding is wrong (which is what a wrong key or damaged data usually gives);
// those are properties of the data, so only a key or vector of the wrong size is logged.
std::optional<std::string> aes256CbcDecrypt(std::string_view key32, std::string_view iv16,
                                            std::string_view cipher);

}  // namespace engine::crypto
