/*
 * Checks the JSON made from an event's entries: one key and value pair per entry in insertion
 * order, with the texts escaped, and the same pairs found again when that JSON is read back.
 */
#include "engine/reflection_json.h"
#include "kelto/analytics/event_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KeltoKit::Analytics {
namespace {

// Returns the complete text, so the tests also pin down member order and spacing.
std::string json(const EventDataMap& map) { return engine::writeRecord(EventData(map)).dump(); }

TEST(EventData, WritesOnePairPerEntry) {
  EXPECT_EQ(json({{"adType", "Banner"}}), R"({"eventData":[{"key":"adType","value":"Banner"}]})");
}

TEST(EventData, EmptyMapWritesEmptyArray) { EXPECT_EQ(json({}), R"({"eventData":[]})"); }

TEST(EventData, KeepsInsertionOrderNotKeyOrder) {
  EXPECT_EQ(json({{"type", "view"}, {"name", "Racer"}}),
            R"({"eventData":[{"key":"type","value":"view"},{"key":"name","value":"Racer"}]})");
}

TEST(EventData, EscapesTextsAsJson) {
  // The raw string holds the escapes as characters: the one backslash of the input comes out as
  // two, its line break as a backslash and an "n".
  EXPECT_EQ(json({{"say \"hi\"", "a\\b\n"}}), R"({"eventData":[{"key":"say \"hi\"","value":"a\\b\n"}]})");
}

TEST(EventData, ReadsBackWhatItWrites) {
  const EventData written({{"flag", "double"}, {"success", "true"}});
  EventData read;
  std::string error;
  ASSERT_TRUE(engine::recordFromJson(read, engine::Json::parse(engine::writeRecord(written).dump()), &error)) << error;
  // Stops the test here on a wrong size, before the indexing below would run past the end.
  ASSERT_EQ(read.eventData.size(), 2u);
  EXPECT_EQ(read.eventData[0].key, "flag");
  EXPECT_EQ(read.eventData[0].value, "double");
  EXPECT_EQ(read.eventData[1].key, "success");
  EXPECT_EQ(read.eventData[1].value, "true");
}

}  // namespace
}  // namespace KeltoKit::Analytics
