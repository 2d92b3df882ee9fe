// Easing curves against independently computed values, their exact ends, the flash curves and
// the designer names.
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "engine/reflection.h"
#include "engine/reflection_json.h"
#include "engine/tween/easing.h"

namespace engine {
namespace {

// A duration other than 1 also catches a curve that forgets to divide by it: share 0.3 is passed
// as 0.6 seconds.
constexpr float kDuration = 2;  // seconds; the tables sample time = share * kDuration
// Includes 0.5, where the two halves of the InOut curves meet. The ends 0 and 1 are left out
// because a separate test checks them for exact equality, without a tolerance.
constexpr std::array<float, 9> kShares{0.07f, 0.18f, 0.3f, 0.41f, 0.5f, 0.63f, 0.77f, 0.86f, 0.94f};

struct Sampled {
  Ease ease;
  // One argument with two meanings: the overshoot for the Back curves and the amplitude for the
  // Elastic ones. Rows of the other curves pass the default.
  float overshootOrAmplitude;
  // Kept as double so the reference is finer than the float result it is compared with. The order
  // must follow kShares: the fifth value belongs to share 0.5.
  std::array<double, 9> values;  // at kShares
};

// Computed with node from the npm package penner 0.1.3 (Robert Penner's equations), calling
// easeX(share * 2, 0, 1, 2) and, for Back, passing the overshoot; that package fixes the elastic
// amplitude at 1.
constexpr Sampled kPenner[] = {
    {Ease::Linear, kDefaultOvershoot, {0.0700000000, 0.180000000, 0.300000000, 0.410000000, 0.500000000, 0.630000000, 0.770000000, 0.860000000, 0.940000000}},
    {Ease::InSine, kDefaultOvershoot, {0.00603904454, 0.0397063143, 0.108993476, 0.200315342, 0.292893219, 0.450977182, 0.646525156, 0.781856759, 0.905891687}},
    {Ease::OutSine, kDefaultOvershoot, {0.109734311, 0.278991106, 0.453990500, 0.600420225, 0.707106781, 0.835807361, 0.935444031, 0.975916762, 0.995561965}},
    {Ease::InOutSine, kDefaultOvershoot, {0.0120416190, 0.0778360372, 0.206107374, 0.360504447, 0.500000000, 0.698573945, 0.875055535, 0.952413526, 0.991143625}},
    {Ease::InQuad, kDefaultOvershoot, {0.00490000000, 0.0324000000, 0.0900000000, 0.168100000, 0.250000000, 0.396900000, 0.592900000, 0.739600000, 0.883600000}},
    {Ease::OutQuad, kDefaultOvershoot, {0.135100000, 0.327600000, 0.510000000, 0.651900000, 0.750000000, 0.863100000, 0.947100000, 0.980400000, 0.996400000}},
    {Ease::InOutQuad, kDefaultOvershoot, {0.00980000000, 0.0648000000, 0.180000000, 0.336200000, 0.500000000, 0.726200000, 0.894200000, 0.960800000, 0.992800000}},
    {Ease::InCubic, kDefaultOvershoot, {0.000343000000, 0.00583200000, 0.0270000000, 0.0689210000, 0.125000000, 0.250047000, 0.456533000, 0.636056000, 0.830584000}},
    {Ease::OutCubic, kDefaultOvershoot, {0.195643000, 0.448632000, 0.657000000, 0.794621000, 0.875000000, 0.949347000, 0.987833000, 0.997256000, 0.999784000}},
    {Ease::InOutCubic, kDefaultOvershoot, {0.00137200000, 0.0233280000, 0.108000000, 0.275684000, 0.500000000, 0.797388000, 0.951332000, 0.989024000, 0.999136000}},
    {Ease::InQuart, kDefaultOvershoot, {0.0000240100000, 0.00104976000, 0.00810000000, 0.0282576100, 0.0625000000, 0.157529610, 0.351530410, 0.547008160, 0.780748960}},
    {Ease::OutQuart, kDefaultOvershoot, {0.251947990, 0.547878240, 0.759900000, 0.878826390, 0.937500000, 0.981258390, 0.997201590, 0.999615840, 0.999987040}},
    {Ease::InOutQuart, kDefaultOvershoot, {0.000192080000, 0.00839808000, 0.0648000000, 0.226060880, 0.500000000, 0.850067120, 0.977612720, 0.996926720, 0.999896320}},
    {Ease::InQuint, kDefaultOvershoot, {0.00000168070000, 0.000188956800, 0.00243000000, 0.0115856201, 0.0312500000, 0.0992436543, 0.270678416, 0.470427018, 0.733904022}},
    {Ease::OutQuint, kDefaultOvershoot, {0.304311631, 0.629260157, 0.831930000, 0.928507570, 0.968750000, 0.993065604, 0.999356366, 0.999946218, 0.999999222}},
    {Ease::InOutQuint, kDefaultOvershoot, {0.0000268912000, 0.00302330880, 0.0388800000, 0.185369922, 0.500000000, 0.889049669, 0.989701851, 0.999139482, 0.999987558}},
    {Ease::InExpo, kDefaultOvershoot, {0.00158643046, 0.00340058814, 0.00781250000, 0.0167464604, 0.0312500000, 0.0769465258, 0.203063099, 0.378929142, 0.659753955}},
    {Ease::OutExpo, kDefaultOvershoot, {0.384427793, 0.712825411, 0.875000000, 0.941685438, 0.968750000, 0.987308556, 0.995190842, 0.997422836, 0.998519808}},
    {Ease::InOutExpo, kDefaultOvershoot, {0.00128858194, 0.00592076784, 0.0312500000, 0.143587294, 0.500000000, 0.917530756, 0.988158464, 0.996599412, 0.998878224}},
    {Ease::InCirc, kDefaultOvershoot, {0.00245300863, 0.0163333898, 0.0460607986, 0.0879144777, 0.133974596, 0.223404867, 0.361956114, 0.489705967, 0.658825558}},
    {Ease::OutCirc, kDefaultOvershoot, {0.367559519, 0.572363521, 0.714142843, 0.807403245, 0.866025404, 0.929031754, 0.973190629, 0.990151504, 0.998198377}},
    {Ease::InOutCirc, kDefaultOvershoot, {0.00492424822, 0.0335238484, 0.100000000, 0.213818240, 0.500000000, 0.836303434, 0.943959458, 0.980000000, 0.996386946}},
    {Ease::InElastic, 1.0f, {0.00128344920, -0.000355458252, -0.00390625000, 0.0163805100, -0.0156250000, 0.00804310210, 0.0212258737, -0.370648631, 0.203875184}},
    {Ease::OutElastic, 1.0f, {0.935655183, 1.23232912, 0.875000000, 1.03902006, 1.01562500, 0.989732406, 1.00439338, 0.998275541, 0.999009558}},
    {Ease::InOutElastic, 1.0f, {0.00109277946, -0.00522772771, 0.0239388888, -0.116164561, 0.500000000, 1.07281602, 0.996340764, 1.00275113, 0.998921680}},
    {Ease::InBack, kDefaultOvershoot, {-0.00741110006, -0.0393755774, -0.0801995400, -0.0998400028, -0.0876975000, 0.000164872260, 0.224493640, 0.459867600, 0.740373035}},
    {Ease::OutBack, kDefaultOvershoot, {0.298661758, 0.654577631, 0.907132260, 1.03747220, 1.08769750, 1.09610317, 1.05714346, 1.02593783, 1.00554215}},
    {Ease::InOutBack, kDefaultOvershoot, {-0.0204978973, -0.0842880868, -0.0788334840, 0.118650457, 0.500000000, 0.982114417, 1.09958437, 1.06226273, 1.01557735}},
    {Ease::InBounce, kDefaultOvershoot, {0.0110687500, 0.0624750000, 0.0693750000, 0.234993750, 0.234375000, 0.0171937500, 0.599943750, 0.851775000, 0.972775000}},
    {Ease::OutBounce, kDefaultOvershoot, {0.0370562500, 0.245025000, 0.680625000, 0.888756250, 0.765625000, 0.804056250, 0.955056250, 0.950725000, 0.985975000}},
    {Ease::InOutBounce, kDefaultOvershoot, {0.0246375000, 0.0912000000, 0.0450000000, 0.377487500, 0.500000000, 0.755612500, 0.875112500, 0.990200000, 0.983200000}},
    {Ease::InBack, 3.0f, {-0.0133280000, -0.0738720000, -0.162000000, -0.228616000, -0.250000000, -0.190512000, 0.0474320000, 0.325424000, 0.671536000}},
    {Ease::OutBack, 3.0f, {0.377272000, 0.811728000, 1.09800000, 1.22278400, 1.25000000, 1.20808800, 1.11003200, 1.04782400, 1.00993600}},
    {Ease::InOutBack, 3.0f, {-0.0371861000, -0.166406400, -0.221400000, -0.00117670000, 0.500000000, 1.12307310, 1.21271090, 1.11814880, 1.02812320}},
};

// For InQuad at share 0.3 the time is 0.6 of 2 seconds, and 0.3 squared gives the table's 0.09.
// The tolerance of 2e-6 leaves room for float rounding in the share, the product and the curve,
// but not for a different formula.
TEST(Easing, PennerCurvesMatchTheReferenceTable) {
  for (const Sampled& row : kPenner)
    for (std::size_t i = 0; i < kShares.size(); ++i)
      EXPECT_NEAR(evaluate(row.ease, kShares[i] * kDuration, kDuration, row.overshootOrAmplitude), row.values[i], 2e-6)
          << EnumNames<Ease>::names[static_cast<std::size_t>(row.ease)] << " at " << kShares[i];
}

// Computed with node from the npm package d3-ease 3.0.2: easeElasticIn.amplitude(1.70158)
// .period(0.3 and 0.5). That package rescales the exponential decay so that it reaches exactly
// 0, which moves values by at most 0.001 × amplitude; hence the tolerance.
struct ElasticSampled {
  // The reference package takes its period as a share of the duration, the engine in seconds. With
  // a duration of 2, the row with 1 second therefore matches the reference period 0.5, and the
  // default means 0.6 seconds.
  float periodSeconds;  // 0: the default, 0.3 of the duration
  std::array<double, 9> values;
};
constexpr ElasticSampled kElasticAmplitude[] = {
    {0.0f, {0.000987875157, -0.00357580918, 0.00473700671, 0.0109220187, -0.0512812029, 0.112067334, -0.255819713, -0.261764863, 1.06718196}},
    {1.0f, {-0.000258447084, -0.00412052758, 0.00000138391006, 0.0263848073, 0.0303030303, -0.109260333, -0.126671368, 0.440729692, 1.10215846}},
};

// The amplitude is kDefaultOvershoot, the 1.70158 of the reference call. The rescaling can shift a
// value by up to 0.001 * 1.70158, about 0.0017, which is why 2e-3 is the smallest round tolerance
// that fits.
TEST(Easing, ElasticUsesAmplitudeAndPeriod) {
  for (const ElasticSampled& row : kElasticAmplitude)
    for (std::size_t i = 0; i < kShares.size(); ++i)
      EXPECT_NEAR(evaluate(Ease::InElastic, kShares[i] * kDuration, kDuration, kDefaultOvershoot, row.periodSeconds),
                  row.values[i], 2e-3)
          << "period " << row.periodSeconds << " at " << kShares[i];
}

// The usual elastic formula takes its phase from asin(1 / amplitude). For 0.4 that would be
// asin(2.5), which is NaN, and a NaN fails EXPECT_NEAR. Raising the amplitude to 1 keeps the curve
// defined.
TEST(Easing, ElasticAmplitudeBelowOneActsAsOne) {
  for (Ease ease : {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic})
    for (float share : kShares)
      EXPECT_NEAR(evaluate(ease, share, 1, 0.4f), evaluate(ease, share, 1, 1), 1e-6);
}

// The ends are compared exactly, because a finished tween has to land on its target and not near
// it. The bare formulas do not all do that: the exponential one for OutExpo gives 1 - 2^-10, about
// 0.999, at the end.
TEST(Easing, EveryCurveButTheFlashesStartsAtZeroAndEndsAtExactlyOne) {
  // Relies on the enumerator order: the flash curves must come from Flash onwards. A new curve
  // declared before Flash is checked here without further work, while one declared after it is
  // not.
  for (int i = 0; i < static_cast<int>(Ease::Flash); ++i) {
    auto ease = static_cast<Ease>(i);
    SCOPED_TRACE(EnumNames<Ease>::names[static_cast<std::size_t>(i)]);
    EXPECT_EQ(evaluate(ease, 0, kDuration), 0.0f);
    // Times outside the tween are clamped and not extrapolated: one before the start gives the
    // start value, and 5 seconds of a 2 second tween gives the end value.
    EXPECT_EQ(evaluate(ease, -1, kDuration), 0.0f);
    EXPECT_EQ(evaluate(ease, kDuration, kDuration), 1.0f);
    EXPECT_EQ(evaluate(ease, 5, kDuration), 1.0f);
    // Time 0 is start and end at once here, and the end rule has to win. Dividing first would give
    // 0 / 0, a NaN.
    EXPECT_EQ(evaluate(ease, 0, 0), 1.0f);  // a zero-length tween is over
  }
}

TEST(Easing, UnknownEaseIsLinear) {
  // A value outside the enumeration falls back to the plain share, 0.5 / 2 = 0.25, so a bad number
  // still yields a usable tween.
  EXPECT_FLOAT_EQ(evaluate(static_cast<Ease>(99), 0.5f, 2), 0.25f);
}

struct FlashCase {
  Ease ease;
  // Passed in the place where other curves take their overshoot. It counts single legs, so a rise
  // and the fall after it are two.
  float count;
  // Passed in the place of the elastic period, but here it weights the blinks and is not a time,
  // so it may be negative.
  float period;
  float share;
  float expected;
};

// Plain flash with period 0 is a triangle wave: up on odd blinks, down on even ones. Positive
// periods shrink later blinks, negative ones shrink earlier blinks.
constexpr FlashCase kFlash[] = {
    {Ease::Flash, 1, 0, 0.25f, 0.25f},    {Ease::Flash, 1, 0, 1, 1},
    {Ease::Flash, 2, 0, 0.25f, 0.5f},     {Ease::Flash, 2, 0, 0.5f, 1},
    {Ease::Flash, 2, 0, 0.75f, 0.5f},     {Ease::Flash, 2, 0, 1, 0},
    {Ease::Flash, 3, 0, 0.5f, 0.5f},      {Ease::Flash, 3, 0, 1, 1},
    {Ease::Flash, 4, 1, 0.125f, 0.25f},   {Ease::Flash, 4, 1, 0.875f, 0},
    {Ease::Flash, 4, -1, 0.125f, 0.25f},  {Ease::Flash, 4, -1, 0.875f, 0.5f},
    {Ease::InFlash, 2, 0, 0.125f, 0.0625f}, {Ease::InFlash, 2, 0, 0.625f, 0.5625f},
    {Ease::OutFlash, 2, 0, 0.125f, 0.4375f}, {Ease::OutFlash, 2, 0, 0.625f, 0.9375f},
    {Ease::InOutFlash, 2, 0, 0.125f, 0.125f}, {Ease::InOutFlash, 2, 0, 0.875f, 0.125f},
};

// With count 2 and period 0, share 0.75 lies 1.5 legs in, halfway down the second, so Flash gives
// 0.5. An odd count ends at 1 and an even one at 0, which is why the end test above leaves these
// curves out. The In, Out and InOut forms bend the height of the triangle: InFlash at 0.625 has
// height 0.75 and gives 0.75 squared, 0.5625.
TEST(Easing, FlashBlinksBetweenStartAndEnd) {
  // At count 4 both sampled shares, 0.125 and 0.875, sit at half height without a period. Period 1
  // turns these into 0.25 and 0, period -1 into 0.25 and 0.5.
  for (const FlashCase& c : kFlash)
    EXPECT_NEAR(evaluate(c.ease, c.share * kDuration, kDuration, c.count, c.period), c.expected, 1e-5)
        << EnumNames<Ease>::names[static_cast<std::size_t>(c.ease)] << " count " << c.count << " period "
        << c.period << " at " << c.share;
}

// With count 1 and period 0 there is a single rising leg and no weighting, so nothing but the
// underlying curve remains. For plain Flash that curve is Linear.
TEST(Easing, SingleFlashesFollowTheirQuadCurves) {
  const std::pair<Ease, Ease> pairs[] = {
      {Ease::Flash, Ease::Linear}, {Ease::InFlash, Ease::InQuad}, {Ease::OutFlash, Ease::OutQuad},
      {Ease::InOutFlash, Ease::InOutQuad}};
  for (auto [flash, quad] : pairs)
    for (float share : kShares)
      EXPECT_NEAR(evaluate(flash, share, 1, 1, 0), evaluate(quad, share, 1), 1e-6);
}

TEST(Easing, PunchOffsetSwingsAndDiesDownToZero) {
  EXPECT_EQ(punchOffset(0, 4, 1), 0.0f);
  EXPECT_EQ(punchOffset(1, 4, 1), 0.0f);
  EXPECT_NEAR(punchOffset(0.125f, 4, 1), 0.875f, 1e-6);    // top of the first swing
  EXPECT_NEAR(punchOffset(0.375f, 4, 1), -0.625f, 1e-6);   // the swing back
  EXPECT_NEAR(punchOffset(0.375f, 4, 0.5f), -0.3125f, 1e-6);
  EXPECT_EQ(punchOffset(0.375f, 4, 0), 0.0f);              // no swing past the rest position
  EXPECT_NEAR(punchOffset(0.625f, 4, 0), 0.375f, 1e-6);
}

TEST(Easing, DesignerNamesAreTheEnumeratorNames) {
  const auto& names = EnumNames<Ease>::names;
  // An assertion and not an expectation, because the names are indexed by enumerator value below
  // and a shorter array would be read past its end.
  ASSERT_EQ(names.size(), static_cast<std::size_t>(kEaseCount));
  // The samples reach from the first curve to the last flash, so a name missing or swapped in
  // between shifts a later one and shows up here.
  const std::pair<Ease, std::string_view> samples[] = {
      {Ease::Linear, "Linear"},         {Ease::InSine, "InSine"},     {Ease::InOutQuint, "InOutQuint"},
      {Ease::InExpo, "InExpo"},         {Ease::OutElastic, "OutElastic"}, {Ease::InOutBack, "InOutBack"},
      {Ease::OutBounce, "OutBounce"},   {Ease::Flash, "Flash"},       {Ease::InOutFlash, "InOutFlash"}};
  for (auto [ease, name] : samples) EXPECT_EQ(names[static_cast<std::size_t>(ease)], name);
}

struct EaseRecord {
  Ease ease = Ease::Linear;
  // The field name given here is the key that the JSON below uses for reading and writing.
  static void Reflect(Reflection<EaseRecord>& r) { r.field("ease", &EaseRecord::ease); }
};

TEST(Easing, DesignerDataNamesEases) {
  EaseRecord record;
  std::string error;
  ASSERT_TRUE(recordFromJson(record, Json{{"ease", "InOutBack"}}, &error)) << error;
  EXPECT_EQ(record.ease, Ease::InOutBack);
  // Written as the name and not as the number, so data files do not depend on the enumerator
  // order.
  EXPECT_EQ(writeRecord(record)["ease"], "InOutBack");
  // An unknown name is refused and must leave the record as it was: the check after it expects the
  // value from the earlier successful load, not the default Linear.
  EXPECT_FALSE(recordFromJson(record, Json{{"ease", "Wobbly"}}, &error));
  EXPECT_EQ(record.ease, Ease::InOutBack);
}

}  // namespace
}  // namespace engine
