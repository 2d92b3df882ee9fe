/*
 * Checks the conversion between a game record and its JSON text in both directions, against two
 * reference texts for a fresh and a filled record. Most tests write with toJson, read with
 * fromJson and compare text again, since equal text stands for equal records. The remaining ones
 * feed hand-written JSON to fromJson to pin down defaults, limits and error messages. A failed
 * read must leave its target as it was, and that is checked for each rejected input.
 */
#include "kelto/save/game_save_json.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/log.h"
#include "save_test_support.h"

namespace {
using KeltoKit::GameSave::fromJson;
using KeltoKit::GameSave::GameSave;
using KeltoKit::GameSave::toJson;
using save_test::kFreshJson;
using save_test::kSampleJson;
using save_test::makeSampleSave;

TEST(GameSaveJson, FreshRecordWritesTheFreshValues) {
  GameSave save;
  EXPECT_EQ(toJson(save), kFreshJson);
}

TEST(GameSaveJson, RecordWithEntriesWritesEveryFieldInOrder) {
  GameSave save = makeSampleSave();
  EXPECT_EQ(toJson(save), kSampleJson);
}

TEST(GameSaveJson, WritingLeavesTheListsEmptyAndTheDictionariesWhole) {
  GameSave save = makeSampleSave();
  // The result is dropped on purpose, as the effect of writing on the record itself is under test.
  toJson(save);
  EXPECT_TRUE(save.prefs.empty());
  EXPECT_TRUE(save.items.empty());
  EXPECT_TRUE(save.achievements.empty());
  EXPECT_EQ(save.prefDictionary.size(), 3u);
  // The lists are empty by now, so equal text shows that their content is rebuilt from the
  // dictionaries.
  EXPECT_EQ(toJson(save), kSampleJson) << "a second write gives the same text";
}

TEST(GameSaveJson, ReadingRestoresTheRecord) {
  GameSave save;
  std::string error;
  ASSERT_TRUE(fromJson(kSampleJson, save, &error)) << error;
  EXPECT_TRUE(save.prefs.empty());
  EXPECT_TRUE(save.items.empty());
  EXPECT_TRUE(save.achievements.empty());
  EXPECT_EQ(save.playerId(), "dev-1\"x");
  EXPECT_TRUE(save.noAds());
  EXPECT_EQ(save.playerLog().claimTimes, 2);
  // The default passed in differs from the stored value, so a key lost in reading would show up as
  // 0. The stored 150.5 is exact in binary, so plain equality is enough.
  EXPECT_EQ(save.GetUserPref("currency-0", 0.0f).value, 150.5f);
  EXPECT_EQ(save.GetItemSave("car-7").level, 3);
  EXPECT_EQ(save.GetAchievementSave("first-win").claims, 3);
  EXPECT_EQ(save.prefDictionary.size(), 3u) << "look-ups of read keys add nothing";
  EXPECT_EQ(toJson(save), kSampleJson);
}

TEST(GameSaveJson, ReadingReplacesEverythingInTheTarget) {
  GameSave save;
  // Looking up an unknown key adds it with the given default, which leaves an old entry that
  // reading has to remove.
  save.GetUserPref("stale", 1.0f);
  ASSERT_TRUE(fromJson(kFreshJson, save));
  EXPECT_TRUE(save.prefDictionary.empty());
}

TEST(GameSaveJson, FloatsReadBackBitExactly) {
  // Picked for the places where decimal text loses information: 0.1 and 1/3 have no exact binary
  // form, 16777216 is 2^24, where whole numbers start to be skipped, and the rest cover negative
  // zero and both ends of the range.
  const float values[] = {0.1f,
                          -1.0f,
                          1.0f / 3.0f,
                          16777216.0f,
                          123456.789f,
                          -0.0f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::lowest(),
                          std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::denorm_min()};
  for (float value : values) {
    SCOPED_TRACE(value);
    GameSave save;
    save.GetUserPref("v", value);
    GameSave read;
    ASSERT_TRUE(fromJson(toJson(save), read));
    // Comparing bits is stricter than ==, which treats -0.0 and 0.0 as equal. The default of 99
    // appears if the key is missing.
    EXPECT_EQ(std::bit_cast<uint32_t>(read.GetUserPref("v", 99.0f).value),
              std::bit_cast<uint32_t>(value));
  }
}

TEST(GameSaveJson, APlayerIdOfControlCharactersIsEscapedAndReadBack) {
  std::string id;
  // The first byte added is zero, so an id handled as a C string would come back empty.
  for (char byte = 0; byte < 0x20; ++byte) id += byte;
  GameSave save;
  save.setPlayerId(id);
  const std::string json = toJson(save);
  // Five of the characters have a short escape: 8, 9, 10, 12 and 13 become \b, \t, \n, \f and \r.
  // The others take the six-character form with lower-case hex digits.
  const std::string escaped =
      R"("_playerId":"\u0000\u0001\u0002\u0003\u0004\u0005\u0006\u0007\b\t\n\u000b\f\r\u000e)"
      R"(\u000f\u0010\u0011\u0012\u0013\u0014\u0015\u0016\u0017\u0018\u0019\u001a\u001b\u001c)"
      R"(\u001d\u001e\u001f",)";
  EXPECT_NE(json.find(escaped), std::string::npos) << json;
  GameSave read;
  std::string error;
  ASSERT_TRUE(fromJson(json, read, &error)) << error;
  EXPECT_EQ(read.playerId(), id);
}

TEST(GameSaveJson, NonFiniteValueIsWrittenAsZeroWithAWarning) {
  GameSave save;
  // JSON has no notation for NaN, so one broken value could otherwise make the whole file
  // unreadable.
  save.GetUserPref("broken", std::nanf(""));
  engine::LogCapture capture;
  std::string json = toJson(save);
  EXPECT_NE(json.find(R"({"key":"broken","value":0.0})"), std::string::npos) << json;
  EXPECT_TRUE(capture.has(engine::LogLevel::Warning, "\"broken\""));
}

TEST(GameSaveJson, MissingKeysKeepTheFreshValues) {
  GameSave save;
  ASSERT_TRUE(
      fromJson(R"({"_playerLog":{"logTimes":3},"items":[{"id":"car"}],"future":{"x":1}})", save));
  EXPECT_EQ(save.playerId(), "");
  EXPECT_EQ(save.playerLog().logTimes, 3);
  EXPECT_EQ(save.playerLog().logDate, "");
  // The entry in the text gives an id and nothing else, so level 1 and notable true are the fresh
  // values of an item. The unknown key "future" is passed over without an error.
  const auto& item = save.GetItemSave("car");
  EXPECT_EQ(item.level, 1);
  EXPECT_TRUE(item.notable);
  EXPECT_EQ(save.itemDictionary.size(), 1u);

  GameSave empty;
  ASSERT_TRUE(fromJson("{}", empty));
  EXPECT_EQ(toJson(empty), kFreshJson);
}

// A text that must be refused and a part of the message, which names the faulty place by its path,
// as in "items[1].level".
struct BadJson {
  const char* json;
  const char* reasonFragment;
};

class GameSaveJsonRejects : public ::testing::TestWithParam<BadJson> {};

TEST_P(GameSaveJsonRejects, AndLeavesTheRecordUnchanged) {
  // A filled record reveals a partial read. With "items[1].level", for example, the first item is
  // valid and must not have reached the record when the second one fails.
  GameSave save = makeSampleSave();
  std::string error;
  EXPECT_FALSE(fromJson(GetParam().json, save, &error));
  EXPECT_NE(error.find(GetParam().reasonFragment), std::string::npos) << error;
  EXPECT_EQ(toJson(save), kSampleJson);
}

// The numbers sit just outside their limits: 2147483648 and -2147483649 are one step beyond the
// 32-bit range, and 1e39 exceeds the largest float of about 3.4e38. The byte 0xff does not occur
// in valid UTF-8. Repeated names and entries are refused, since keeping one of them would silently
// drop the other.
INSTANTIATE_TEST_SUITE_P(
    BadInput, GameSaveJsonRejects,
    ::testing::Values(
        BadJson{R"({"_noAds":true)", "parse error"}, BadJson{R"({} x)", "parse error"},
        BadJson{"{\"_playerId\":\"\xff\"}", "parse error"}, BadJson{R"([])", "not a JSON object"},
        BadJson{R"({"_playerId":5})", R"("_playerId" is not a string)"},
        BadJson{R"({"_noAds":1})", R"("_noAds" is not a bool)"},
        BadJson{R"({"_playerLog":[]})", R"("_playerLog" is not an object)"},
        BadJson{R"({"_playerLog":{"logTimes":1.5}})",
                R"("_playerLog.logTimes" is not a 32-bit integer)"},
        BadJson{R"({"_playerLog":{"claimTimes":2147483648}})", R"("_playerLog.claimTimes")"},
        BadJson{R"({"_playerLog":{"ultraRewardClaimHistories":[{"customizeItemIndex":"1"}]}})",
                R"("_playerLog.ultraRewardClaimHistories[0].customizeItemIndex")"},
        BadJson{R"({"prefs":{}})", R"("prefs" is not an array)"},
        BadJson{R"({"prefs":[1]})", R"("prefs[0]" is not an object)"},
        BadJson{R"({"prefs":[{"key":"a","value":"1"}]})", R"("prefs[0].value" is not a number)"},
        BadJson{R"({"prefs":[{"key":"a","value":null}]})", R"("prefs[0].value" is not a number)"},
        BadJson{R"({"prefs":[{"key":"a","value":1e39}]})", "range of a 32-bit float"},
        BadJson{R"({"items":[{"id":"a"},{"id":"b","level":true}]})", R"("items[1].level")"},
        BadJson{R"({"achievements":[{"id":"a","claims":-2147483649}]})",
                R"("achievements[0].claims")"},
        BadJson{R"({"_noAds":true,"_noAds":false})", R"("_noAds" appears twice)"},
        BadJson{R"({"_playerLog":{"logDate":"a","logDate":"b"}})", R"("logDate" appears twice)"},
        BadJson{R"({"items":[{"id":"a","id":"b"}]})", R"("id" appears twice)"},
        BadJson{R"({"prefs":[{"key":"x","value":1},{"key":"x","value":2}]})",
                R"(two "prefs" entries share the key "x")"},
        BadJson{R"({"items":[{"id":"car"},{"id":"car"}]})",
                R"(two "items" entries share the key "car")"},
        BadJson{R"({"achievements":[{"id":"w"},{"id":"w"}]})", R"(two "achievements" entries)"}));

}  // namespace
