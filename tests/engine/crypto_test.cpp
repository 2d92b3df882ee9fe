/*
 * Checks key derivation, AES-256-CBC and random bytes against published vectors, round trips and
 * bad input. Vectors are written as hex, turned into raw bytes for the calls, and results are
 * turned back into hex so that a mismatch is readable. The AES tests share one key, initialization
 * vector and plaintext. Failures come in two kinds: wrong parameters give an empty result and a
 * logged error, while ciphertext that cannot be decrypted gives an empty result and no log line.
 */
#include "engine/crypto.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"

namespace {
using namespace std::string_literals;

// Reads two digits per byte, so "603d" gives the bytes 0x60 and 0x3d. A single digit left at the
// end is dropped, and std::stoi throws on a pair that does not begin as a number.
std::string fromHex(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}

std::string toHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (char ch : bytes) {
    // Where char is signed, a byte such as 0xf5 would be negative and the shift would give a
    // negative index. As unsigned it yields 15 and 5, thus "f5".
    const auto c = static_cast<unsigned char>(ch);
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 15]);
  }
  return out;
}

// The strings carry their own length, because one vector has zero bytes inside its password and
// salt; the s suffix keeps those from cutting the literal short.
struct Pbkdf2Vector {
  std::string password;
  std::string salt;
  int iterations;
  std::string expectedHex;
};

// RFC 6070 test vectors (the 16777216-iteration one is left out for speed).
const Pbkdf2Vector kRfc6070[] = {
    {"password", "salt", 1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
    {"password", "salt", 2, "ea600e44311f192490414fa62d3027f05da0c066"},
    {"password", "salt", 4096, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
    {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
     "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
    {"pass\0word"s, "sa\0lt"s, 4096, "56fa6aa75548099dcc37d7f03425e0c3"},
};

TEST(Pbkdf2HmacSha1, MatchesRfc6070Vectors) {
  for (const Pbkdf2Vector& v : kRfc6070) {
    SCOPED_TRACE(v.password + " / " + std::to_string(v.iterations));
    // The expected text also sets the requested length, two digits per byte. The vectors thus
    // cover 20 bytes, one whole SHA-1 output, 25 bytes, which need a second block, and 16 bytes, a
    // shortened one.
    EXPECT_EQ(toHex(engine::crypto::pbkdf2HmacSha1(v.password, v.salt, v.iterations,
                                                   v.expectedHex.size() / 2)),
              v.expectedHex);
  }
}

TEST(Pbkdf2HmacSha1, RejectsZeroIterationsWithAnError) {
  engine::LogCapture capture;
  EXPECT_EQ(engine::crypto::pbkdf2HmacSha1("password", "salt", 0, 32), "");
  EXPECT_TRUE(capture.has(engine::LogLevel::Error, "iteration"));
}

// NIST SP 800-38A, F.2.5 CBC-AES256.Encrypt.
const std::string kNistKey =
    fromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const std::string kNistIv = fromHex("000102030405060708090a0b0c0d0e0f");
const std::string kNistPlain = fromHex(
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
// Kept as hex because it is mostly compared with toHex output. It covers the four plaintext blocks
// only and has no padding block.
const std::string kNistCipherHex =
    "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
    "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b";

TEST(Aes256Cbc, MatchesNistVectorAndAddsOnePaddingBlock) {
  std::optional<std::string> cipher =
      engine::crypto::aes256CbcEncrypt(kNistKey, kNistIv, kNistPlain);
  ASSERT_TRUE(cipher);
  // The plaintext is four whole blocks, so PKCS#7 appends a fifth block of padding.
  ASSERT_EQ(cipher->size(), 80u);
  // Only the first 64 bytes can be compared with the vector; the padding block is checked by the
  // decryption below, which must remove it.
  EXPECT_EQ(toHex(cipher->substr(0, 64)), kNistCipherHex);
  EXPECT_EQ(engine::crypto::aes256CbcDecrypt(kNistKey, kNistIv, *cipher), kNistPlain);
}

TEST(Aes256Cbc, RoundTripsLengthsAroundTheBlockSize) {
  for (size_t length : {0u, 1u, 15u, 16u, 17u, 33u}) {
    SCOPED_TRACE(length);
    std::string plain(length, 'x');
    std::optional<std::string> cipher = engine::crypto::aes256CbcEncrypt(kNistKey, kNistIv, plain);
    ASSERT_TRUE(cipher);
    // Padding is added even to whole blocks: 15 bytes give 16, 16 give 32 and 33 give 48. Empty
    // text still gives one block.
    EXPECT_EQ(cipher->size(), (length / 16 + 1) * 16);
    EXPECT_EQ(engine::crypto::aes256CbcDecrypt(kNistKey, kNistIv, *cipher), plain);
  }
}

TEST(Aes256Cbc, DecryptRejectsBadPaddingWrongKeyAndBadLengths) {
  std::string cipher = *engine::crypto::aes256CbcEncrypt(kNistKey, kNistIv, "a short secret");
  std::string otherKey = kNistKey;
  // One flipped bit is enough for a wrong key. CBC itself does not notice it; decryption fails
  // because the garbled last block has no valid padding. The inputs are fixed, so the outcome is
  // the same on every run.
  otherKey[0] = static_cast<char>(otherKey[0] ^ 1);
  // The raw NIST ciphertext has no padding block: its last plaintext byte is 0x10, but the 15
  // bytes before it are not, so the padding is invalid.
  std::string unpadded = fromHex(kNistCipherHex);
  engine::LogCapture capture;
  EXPECT_FALSE(engine::crypto::aes256CbcDecrypt(kNistKey, kNistIv, unpadded));
  EXPECT_FALSE(engine::crypto::aes256CbcDecrypt(otherKey, kNistIv, cipher));
  // Even empty text encrypts to 16 bytes, so an empty ciphertext is invalid, as are the 15 and 17
  // bytes tried next.
  EXPECT_FALSE(engine::crypto::aes256CbcDecrypt(kNistKey, kNistIv, ""));
  EXPECT_FALSE(engine::crypto::aes256CbcDecrypt(kNistKey, kNistIv, cipher.substr(0, 15)));
  EXPECT_FALSE(engine::crypto::aes256CbcDecrypt(kNistKey, kNistIv, cipher + "x"));
  EXPECT_TRUE(capture.lines().empty()) << "bad data is the caller's to report";
}

TEST(Aes256Cbc, WrongKeyOrVectorSizeIsLoggedMisuse) {
  engine::LogCapture capture;
  EXPECT_FALSE(engine::crypto::aes256CbcEncrypt(kNistKey.substr(0, 16), kNistIv, "x"));
  // The data is one whole block, so the 8-byte vector is the only thing wrong with this call.
  EXPECT_FALSE(
      engine::crypto::aes256CbcDecrypt(kNistKey, kNistIv.substr(0, 8), std::string(16, 'x')));
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "32-byte key"), 2);
}

TEST(RandomBytes, GivesTheAskedLengthAndDiffersBetweenCalls) {
  std::string first = engine::crypto::randomBytes(16);
  std::string second = engine::crypto::randomBytes(16);
  EXPECT_EQ(first.size(), 16u);
  EXPECT_EQ(second.size(), 16u);
  // Two equal results of 16 random bytes have a chance of 1 in 2^128, so this does not fail by
  // luck.
  EXPECT_NE(first, second);
  EXPECT_EQ(engine::crypto::randomBytes(0), "");
}

}  // namespace
