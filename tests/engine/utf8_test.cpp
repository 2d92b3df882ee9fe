// The UTF-8 decoder: which sequences are characters, how much of a broken one is dropped, the
// replacement of broken sequences, and the agreement with what the JSON writer accepts.
#include "engine/utf8.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

namespace engine {
namespace {

struct SequenceCase {
  const char* label;
  std::string text;
  bool valid;
  std::size_t length;  // valid: the character's bytes; invalid: the bytes dropped
  char32_t code;       // valid only
};

const SequenceCase kSequences[] = {
    {"ASCII", "A", true, 1, U'A'},
    {"NUL", std::string(1, '\0'), true, 1, 0},
    {"smallest two-byte", "\xC2\x80", true, 2, 0x80},
    {"largest two-byte", "\xDF\xBF", true, 2, 0x7FF},
    {"smallest three-byte", "\xE0\xA0\x80", true, 3, 0x800},
    {"last before the surrogates", "\xED\x9F\xBF", true, 3, 0xD7FF},
    {"first after the surrogates", "\xEE\x80\x80", true, 3, 0xE000},
    {"Chinese", "你", true, 3, U'你'},
    {"smallest four-byte", "\xF0\x90\x80\x80", true, 4, 0x10000},
    {"largest character", "\xF4\x8F\xBF\xBF", true, 4, 0x10FFFF},
    {"only the first character counts", "\xC3\xA9z", true, 2, 0xE9},
    {"continuation byte alone", "\x80", false, 1, 0},
    {"overlong two-byte lead C0", "\xC0\x80", false, 1, 0},
    {"overlong two-byte lead C1", "\xC1\xBF", false, 1, 0},
    {"overlong three-byte", "\xE0\x9F\xBF", false, 1, 0},
    {"surrogate", "\xED\xA0\x80", false, 1, 0},
    {"overlong four-byte", "\xF0\x8F\xBF\xBF", false, 1, 0},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", false, 1, 0},
    {"lead F5", "\xF5\x80\x80\x80", false, 1, 0},
    {"byte FF", "\xFF", false, 1, 0},
    {"cut off after one byte", "\xE4", false, 1, 0},
    {"cut off after two bytes", "\xE4\xBD", false, 2, 0},
    {"cut off after three bytes", "\xF0\x9F\x98", false, 3, 0},
    {"broken by ASCII", "\xE4\xBD(", false, 2, 0},
    {"broken by a new lead", "\xC3\xC3\xA9", false, 1, 0},
};

TEST(Utf8, DecodesTheFirstSequence) {
  for (const SequenceCase& c : kSequences) {
    SCOPED_TRACE(c.label);
    const Utf8Sequence sequence = decodeUtf8(c.text);
    EXPECT_EQ(sequence.valid, c.valid);
    EXPECT_EQ(sequence.length, c.length);
    EXPECT_EQ(sequence.code, c.valid ? c.code : kReplacementCharacter);
  }
}

// Text this decoder calls valid is exactly the text the JSON writer dumps without throwing.
TEST(Utf8, ValidityIsWhatTheJsonWriterAccepts) {
  for (const SequenceCase& c : kSequences) {
    SCOPED_TRACE(c.label);
    bool dumps = true;
    try {
      (void)nlohmann::json(c.text).dump();
    } catch (const nlohmann::json::type_error&) {
      dumps = false;
    }
    EXPECT_EQ(isValidUtf8(c.text), dumps);
    EXPECT_EQ(isValidUtf8("ok " + c.text + " ok"), dumps);
  }
}

TEST(Utf8, ReplacesEachBrokenSequenceWithOneReplacementCharacter) {
  const std::string r(kReplacementCharacterUtf8);
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"plain text", "plain text"},
      {"你好, Racer", "你好, Racer"},
      {"a\xE4\xBD", "a" + r},
      {"\xF0\x9F\x98z", r + "z"},
      {"\xED\xA0\x80", r + r + r},
      {"\xC3(\xC3\xA9", r + "(\xC3\xA9"},
      {"\xFF\xFE", r + r},
      {"x\x80y\xC0\xAFz", "x" + r + "y" + r + r + "z"},
  };
  for (const auto& [text, expected] : cases) {
    const std::string replaced = replaceInvalidUtf8(text);
    EXPECT_EQ(replaced, expected) << ::testing::PrintToString(text);
    EXPECT_TRUE(isValidUtf8(replaced)) << ::testing::PrintToString(text);
    // The same bytes the JSON library writes when told to replace rather than throw.
    EXPECT_EQ(nlohmann::json(replaced).dump(),
              nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
        << ::testing::PrintToString(text);
  }
}

TEST(Utf8, SplittingGivesEveryByteToOneCharacter) {
  const std::string text = "a\xE4\xBD\xA0\xE4\xBDz";  // a, 你, a cut-off sequence of two bytes, z
  const std::vector<Utf8Char> chars = splitUtf8(text);
  ASSERT_EQ(chars.size(), 5u);
  const char32_t codes[] = {U'a', U'你', kReplacementCharacter, kReplacementCharacter, U'z'};
  std::size_t offset = 0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    EXPECT_EQ(chars[i].code, codes[i]) << i;
    EXPECT_EQ(chars[i].offset, offset) << i;
    offset += chars[i].length;
  }
  EXPECT_EQ(offset, text.size());
}

}  // namespace
}  // namespace engine
