/*
 * Pins down the text that composite patterns such as "{0:D2}" produce, and what happens when a
 * pattern or value does not fit. Most expectations are table rows run through one parameterized
 * test, which also demands that nothing is logged. The separate tests at the end cover the
 * variadic form, the conversion of floats, and the inputs that must log exactly one error.
 */
#include "engine/format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/log.h"

namespace engine {
namespace {

// Converts each value by its own static type, so one list can mix numbers and texts; the position
// in the call is the index used in the pattern.
template <class... Args>
std::vector<FormatArg> args(const Args&... values) {
  return {toFormatArg(values)...};
}

struct Case {
  std::string pattern;
  std::vector<FormatArg> args;
  std::string expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the pattern for a case instead of
// its raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << '"' << c.pattern << '"'; }

class FormatCase : public ::testing::TestWithParam<Case> {};

TEST_P(FormatCase, FormatsWithoutLogging) {
  const Case& c = GetParam();
  LogCapture capture;
  EXPECT_EQ(formatComposite(c.pattern, c.args), c.expected);
  // The streamed message is evaluated only when the expectation fails, so front() is never called
  // on an empty list.
  EXPECT_TRUE(capture.lines().empty()) << capture.lines().front().text;
}

// Indexes may repeat and come in any order: with 1 and 2, "{0}{0}-{1}{0}" gives 1, 1, a dash, 2,
// 1.
INSTANTIATE_TEST_SUITE_P(SaveKeys, FormatCase, ::testing::Values(
  Case{"level-{0:d}-{1:d}", args(0, 12), "level-0-12"},
  Case{"currency-{0:d}", args(1), "currency-1"},
  Case{"category-{0:d}", args(3), "category-3"},
  Case{"plain text", {}, "plain text"},
  Case{"", {}, ""},
  Case{"{0}{0}-{1}{0}", args(1, 2), "11-21"},
  Case{"{1} before {0}", args("b", "a"), "a before b"}));

// Without a specifier a floating value gets the shortest text that reads back as the same value in
// its own type, so 0.1f is "0.1". Plain digits give way to an exponent between 1e16 and 1e17, and
// between 0.0001 and 0.00001. An unsigned char is a number while a char is a character, and the
// largest unsigned long long comes out as a double would.
INSTANTIATE_TEST_SUITE_P(Plain, FormatCase, ::testing::Values(
  Case{"{0}", args(42), "42"},
  Case{"{0}", args(-7), "-7"},
  Case{"{0}", args(LLONG_MIN), "-9223372036854775808"},
  Case{"{0}", args(static_cast<unsigned char>(200)), "200"},
  Case{"{0}", args(3.0), "3"},
  Case{"{0}", args(12.5), "12.5"},
  Case{"{0}", args(0.1), "0.1"},
  Case{"{0}", args(0.1f), "0.1"},
  Case{"{0}", args(0.3f), "0.3"},
  Case{"{0}", args(-2.75f), "-2.75"},
  Case{"{0}", args(16777216.0f), "16777216"},
  Case{"{0}", args(1.0 / 3.0), "0.3333333333333333"},
  Case{"{0}", args(0.0), "0"},
  Case{"{0}", args(-0.0), "-0"},
  Case{"{0}", args(1e16), "10000000000000000"},
  Case{"{0}", args(1e17), "1E+17"},
  Case{"{0}", args(1.5e20), "1.5E+20"},
  Case{"{0}", args(1e300), "1E+300"},
  Case{"{0}", args(0.0001), "0.0001"},
  Case{"{0}", args(0.00001), "1E-05"},
  Case{"{0}", args(-1.25e-7), "-1.25E-07"},
  Case{"{0}", args(std::numeric_limits<double>::quiet_NaN()), "NaN"},
  Case{"{0}", args(std::numeric_limits<double>::infinity()), "Infinity"},
  Case{"{0:F2}", args(-std::numeric_limits<float>::infinity()), "-Infinity"},
  Case{"{0}", args(std::numeric_limits<unsigned long long>::max()), "1.8446744073709552E+19"},
  Case{"{0}", args("abc"), "abc"},
  Case{"{0}", args(std::string("text")), "text"},
  Case{"{0}", args(std::string_view("view")), "view"},
  Case{"{0}", args('x'), "x"},
  Case{"{0:D2}", args("strings ignore the specifier"), "strings ignore the specifier"}));

// The number after D is a minimum count of digits, and the sign is not counted: -5 with D3 is
// "-005", while 123 with D2 stays whole. LLONG_MIN is covered because its magnitude does not fit
// in a long long, so simply negating it would overflow.
INSTANTIATE_TEST_SUITE_P(Decimal, FormatCase, ::testing::Values(
  Case{"{0:D}", args(123), "123"},
  Case{"{0:D2}", args(5), "05"},
  Case{"{0:D2}", args(123), "123"},
  Case{"{0:D3}", args(-5), "-005"},
  Case{"{0:D0}", args(0), "0"},
  Case{"{0:d}", args(LLONG_MIN), "-9223372036854775808"},
  Case{"{0:D2}:{1:D2}", args(15, 0), "15:00"},
  Case{"{0:D2}:{1:D2}", args(1, 1), "01:01"},
  Case{"{0:D2}:{1:D2}", args(100, 0), "100:00"},
  Case{"+{0:D}%", args(7), "+7%"}));

// Ties round away from zero, but only if the stored binary value really is a tie: 0.125 is exact
// and gives 0.13, while 2.675 is stored slightly lower and gives 2.67. The sign survives rounding
// to zero, so -0.4 gives "-0". F without a number means two decimals.
INSTANTIATE_TEST_SUITE_P(Fixed, FormatCase, ::testing::Values(
  Case{"{0:F0}", args(2.5), "3"},
  Case{"{0:F0}", args(-2.5), "-3"},
  Case{"{0:F0}", args(0.5), "1"},
  Case{"{0:F0}", args(1.5), "2"},
  Case{"{0:F0}", args(9.5), "10"},
  Case{"{0:F0}", args(-99.5), "-100"},
  Case{"{0:F0}", args(3.49), "3"},
  Case{"{0:F0}", args(1234.5f), "1235"},
  Case{"{0:F0}", args(1234567.0), "1234567"},
  Case{"{0:F0}", args(1e21), "1000000000000000000000"},
  Case{"{0:F0}", args(-0.4), "-0"},
  Case{"{0:F1}", args(0.25), "0.3"},
  Case{"{0:f1}", args(2.25), "2.3"},
  Case{"{0:F1}", args(0.35), "0.3"},  // 0.35 is stored as 0.34999...
  Case{"{0:F2}", args(2.675), "2.67"},  // stored as 2.67499...
  Case{"{0:F2}", args(1.005), "1.00"},
  Case{"{0:F2}", args(0.125), "0.13"},
  Case{"{0:F2}", args(-0.125), "-0.13"},
  Case{"{0:F3}", args(0.1), "0.100"},
  Case{"{0:F}", args(3.14159), "3.14"},
  Case{"{0:F2}", args(5), "5.00"},
  Case{"{0:F0}", args(5), "5"},
  Case{"{0:F}", args(-3), "-3.00"},
  Case{"{0:F1}", args(0.1f), "0.1"}));

// Grouping applies to the rounded digits: 999.5 first becomes 1000 and then "1,000". No comma
// comes before the first group, as 123456 shows.
INSTANTIATE_TEST_SUITE_P(Number, FormatCase, ::testing::Values(
  Case{"{0:N2}", args(1234567.891), "1,234,567.89"},
  Case{"{0:N0}", args(1234567), "1,234,567"},
  Case{"{0:N0}", args(-1234567), "-1,234,567"},
  Case{"{0:N0}", args(123456), "123,456"},
  Case{"{0:N0}", args(999), "999"},
  Case{"{0:N0}", args(1000), "1,000"},
  Case{"{0:N0}", args(999.5), "1,000"},
  Case{"{0:N0}", args(-1234.5), "-1,235"},
  Case{"{0:n}", args(1234), "1,234.00"},
  Case{"{0:N2}", args(0), "0.00"},
  Case{"{0:N1}", args(-0.04), "-0.0"}));

// Doubled braces are taken first, so "{{{0}}}" is a literal brace, the item and a literal brace.
// The width is a minimum, positive for right and negative for left alignment. It counts
// characters, not UTF-8 bytes: the two Chinese characters take six bytes, yet get one space at
// width 3.
INSTANTIATE_TEST_SUITE_P(BracesAndAlignment, FormatCase, ::testing::Values(
  Case{"{{0}}", args(5), "{0}"},
  Case{"{{{0}}}", args(5), "{5}"},
  Case{"a}}b{{c", {}, "a}b{c"},
  Case{"[{0,5}]", args(42), "[   42]"},
  Case{"[{0,-5}]", args(42), "[42   ]"},
  Case{"[{0,2}]", args(12345), "[12345]"},
  Case{"[{0,6:F1}]", args(2.25), "[   2.3]"},
  Case{"[{0 , -4}]", args("ab"), "[ab  ]"},
  Case{"[{0,3}]", args("中文"), "[ 中文]"}));

TEST(Format, VariadicFormMatchesComposite) {
  EXPECT_EQ(format("level-{0:d}-{1:d}", 0, 12), "level-0-12");
  EXPECT_EQ(format("currency-{0:d}", 1), "currency-1");
  EXPECT_EQ(format("{0} {1} {2} {3}", 1u, 0.1f, 0.1, std::string("s")), "1 0.1 0.1 s");
  EXPECT_EQ(format("no arguments"), "no arguments");
}

TEST(Format, FloatKeepsItsShortestText) {
  // A plain cast would give about 0.10000000149 and fail here; the result must be the double
  // nearest to the float's shortest decimal text.
  EXPECT_EQ(floatAsShortestDouble(0.1f), 0.1);
  EXPECT_EQ(floatAsShortestDouble(-2.5f), -2.5);
  EXPECT_TRUE(std::isinf(floatAsShortestDouble(std::numeric_limits<float>::infinity())));
  // NaN is not equal to itself, so it needs isnan rather than an equality check.
  EXPECT_TRUE(std::isnan(floatAsShortestDouble(std::numeric_limits<float>::quiet_NaN())));
}

TEST(Format, DecimalOfAFloatingValueLogsAndTruncates) {
  struct FloatCase {
    const char* pattern;
    double value;
    const char* expected;
  };
  // Truncation goes toward zero, so -2.7 gives -2 and not -3, and padding follows it: 2.5 with D3
  // is "002". 1e30 is beyond any long long and keeps its default text, still with one error.
  for (const FloatCase& c : {FloatCase{"{0:d}", 2.7, "2"}, FloatCase{"{0:D}", -2.7, "-2"},
                             FloatCase{"{0:D3}", 2.5, "002"}, FloatCase{"x{0:D2}", 0.5f, "x00"},
                             FloatCase{"{0:D}", 1e30, "1E+30"}}) {
    // A new capture for each pattern keeps the counts below from including errors of earlier
    // rounds.
    LogCapture capture;
    EXPECT_EQ(format(c.pattern, c.value), c.expected) << c.pattern;
    EXPECT_EQ(capture.lines().size(), 1u) << c.pattern;
    EXPECT_EQ(capture.count(LogLevel::Error, c.pattern), 1) << c.pattern;
  }
}

// A single bad item spoils the whole pattern: "{0}{1}" with one argument comes back as written,
// although "{0}" alone could be filled. Huge indexes and widths are refused in the same way.
TEST(Format, MalformedPatternIsReturnedUnchangedWithOneError) {
  const std::vector<FormatArg> one = args(7);
  for (const char* pattern :
       {"{0", "{", "}", "a}b", "{x}", "{}", "{-1}", "{ 0}", "{0 x}", "{0:X2}", "{0:G}",
        "{0:F100}", "{0:D-1}", "{0:F1.5}", "{1}", "{0}{1}", "{0,}", "{0,x}", "{0,-}", "{0:F{1}}",
        "{1000000}", "{0,1000000}", "text {0} then }", "{{0}"}) {
    LogCapture capture;
    EXPECT_EQ(formatComposite(pattern, one), pattern);
    EXPECT_EQ(capture.lines().size(), 1u) << pattern;
    EXPECT_EQ(capture.count(LogLevel::Error, std::string("\"") + pattern + "\""), 1) << pattern;
  }
}

TEST(Format, IndexBeyondArgumentsNamesTheIndex) {
  LogCapture capture;
  // With no arguments at all the pattern is still parsed, so the missing argument is noticed and
  // not passed over as plain text.
  EXPECT_EQ(format("currency-{0:d}"), "currency-{0:d}");
  EXPECT_TRUE(capture.has(LogLevel::Error, "argument 0 does not exist (0 given)"));
}

}  // namespace
}  // namespace engine
