// Images: the fill amount stays in 0..1, and a fill origin the fill method lacks is reported.
#include <cmath>

#include "tests/engine/ui_test_support.h"

namespace engine::testing {
namespace {

struct FillCase {
  const char* name;
  // The amount handed to setFillAmount and the amount fillAmount should then return.
  float set, expected;
  friend void PrintTo(const FillCase& c, std::ostream* out) { *out << c.name; }
};

class UiImageFill : public UiTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(UiImageFill, IsClampedToZeroToOne) {
  Image* image = makeImage("Bar", &makeCanvas()->node(), {});
  image->setFillAmount(GetParam().set);
  EXPECT_FLOAT_EQ(image->fillAmount(), GetParam().expected);
}

// The table covers the inside of the range, its lower edge, both sides beyond it and infinity,
// which is clamped to 1 like other large amounts; NaN has its own test below because it is refused
// instead.
INSTANTIATE_TEST_SUITE_P(Table, UiImageFill,
                         ::testing::Values(FillCase{"Inside", 0.3f, 0.3f}, FillCase{"Empty", 0, 0},
                                           FillCase{"Negative", -1, 0}, FillCase{"AboveOne", 2, 1},
                                           FillCase{"Infinite", INFINITY, 1}));

TEST_F(UiTest, ANaNFillAmountIsRefusedAndChangesNothing) {
  Image* image = makeImage("Bar", &makeCanvas()->node(), {});
  // A start strictly between 0 and 1 tells a refusal apart from clamping, which would leave 0 or
  // 1.
  image->setFillAmount(0.4f);
  LogCapture capture;
  image->setFillAmount(NAN);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.4f);
  EXPECT_TRUE(capture.has(LogLevel::Error, "Canvas/Bar.Image: fill amount NaN refused"));
}

struct OriginCase {
  const char* name;
  FillMethod method;
  // How far the range goes depends on the method: Horizontal accepts 1 but not 2, Radial360
  // accepts 3 but not 4.
  int origin;
  int kept;  // the origin after Awake
  bool reported;
  friend void PrintTo(const OriginCase& c, std::ostream* out) { *out << c.name; }
};

class UiImageOrigin : public UiTest, public ::testing::WithParamInterface<OriginCase> {};

TEST_P(UiImageOrigin, ThatTheMethodLacksIsReportedAndReset) {
  const OriginCase& c = GetParam();
  auto image = std::make_unique<Image>();
  // The fields are set before attach() because the origin is checked when the component awakes;
  // the capture must also exist by then to hold the message.
  image->type = ImageType::Filled;
  image->fillMethod = c.method;
  image->fillOrigin = c.origin;
  LogCapture capture;
  // attach() takes over the pointer, so the image is reached through the returned component
  // afterwards.
  auto* placed = static_cast<Image*>(makeRect("Bar", &makeCanvas()->node(), {})->node().attach(std::move(image)));
  EXPECT_EQ(placed->fillOrigin, c.kept);
  // Counting instead of searching also fails on a second report of the same origin, and on a
  // report for an origin that is valid.
  EXPECT_EQ(capture.count(LogLevel::Error, "does not exist for this fill method; 0 used"), c.reported ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, UiImageOrigin,
                         ::testing::Values(OriginCase{"HorizontalRight", FillMethod::Horizontal, 1, 1, false},
                                           OriginCase{"HorizontalHasNoThird", FillMethod::Horizontal, 2, 0, true},
                                           OriginCase{"VerticalNegative", FillMethod::Vertical, -1, 0, true},
                                           OriginCase{"RadialLeft", FillMethod::Radial360, 3, 3, false},
                                           OriginCase{"RadialHasNoFifth", FillMethod::Radial360, 4, 0, true}));

}  // namespace
}  // namespace engine::testing
