// Parsing JSON text from outside: every failure is a reason, the value is left alone.
#include "engine/json_text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Wraps the inside text in that many arrays: three levels give "[[[0]]]".
std::string nested(std::size_t levels, std::string_view inside = "0") {
  return std::string(levels, '[') + std::string(inside) + std::string(levels, ']');
}

struct BadText {
  const char* name;
  std::string text;
  std::string error;  // the whole reason
  friend void PrintTo(const BadText& c, std::ostream* out) { *out << c.name; }
};

class JsonTextBad : public ::testing::TestWithParam<BadText> {};

TEST_P(JsonTextBad, GivesTheReasonAndLeavesTheValue) {
  // Given known content first, so that a failed parse which cleared or partly filled the value
  // would be noticed.
  nlohmann::json value = {{"kept", true}};
  std::string error;
  EXPECT_FALSE(parseJson(GetParam().text, value, error));
  EXPECT_EQ(error, GetParam().error);
  EXPECT_EQ(value, nlohmann::json({{"kept", true}}));
}

// Columns count from 1, and a depth error points at the bracket that goes too far. On the later
// line two objects are already open, so the 255th array there is level 257. The run of 300 braces
// is also bad syntax from its second character on, yet the depth is the reason given.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonTextBad,
    ::testing::Values(
        BadText{"Truncated", R"({"a": [)", "not JSON: parse error at line 1, column 8: syntax error while parsing value - "
                                           "unexpected end of input; expected '[', '{', or a literal"},
        BadText{"NumberBeyondDouble", R"({"a": 1e400})", "cannot be read: number overflow parsing '1e400'"},
        BadText{"NegativeNumberBeyondDouble", "[-1e309]", "cannot be read: number overflow parsing '-1e309'"},
        BadText{"OneLevelTooDeep", nested(kMaxJsonDepth + 1),
                "nested deeper than 256 levels at line 1, column 257"},
        BadText{"TooDeepOnALaterLine", "{\"a\":\n  {\"b\":\n" + nested(kMaxJsonDepth) + "}}",
                "nested deeper than 256 levels at line 3, column 255"},
        BadText{"ObjectsTooDeep", std::string(300, '{'), "nested deeper than 256 levels at line 1, column 257"},
        BadText{"HundredThousandLevels", nested(100'000), "nested deeper than 256 levels at line 1, column 257"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(JsonText, ParsesTheDeepestAllowedNesting) {
  nlohmann::json value;
  std::string error;
  ASSERT_TRUE(parseJson(nested(kMaxJsonDepth, "7"), value, error)) << error;
  const nlohmann::json* inner = &value;
  // Walks down one array per level, so the number must sit exactly 256 arrays deep.
  for (int level = 0; level < kMaxJsonDepth; ++level) {
    ASSERT_TRUE(inner->is_array() && inner->size() == 1) << "level " << level;
    // Moving a pointer avoids copying the remaining nested arrays at each level.
    inner = &(*inner)[0];
  }
  EXPECT_EQ(*inner, 7);
}

TEST(JsonText, BracketsInsideTextsAreNotNesting) {
  // An escaped quote must not end the text early, or the brackets after it would count.
  const std::string brackets(300, '[');
  // The 300 brackets exceed the limit of 256 if counted as nesting. In "b" the backslash is itself
  // escaped, so the quote after it does end the text.
  const std::string text = R"({"a": "\")" + brackets + R"(", "b": "\\"})";
  nlohmann::json value;
  std::string error;
  ASSERT_TRUE(parseJson(text, value, error)) << error;
  EXPECT_EQ(value["a"], "\"" + brackets);
  EXPECT_EQ(value["b"], "\\");
}

}  // namespace
}  // namespace engine
