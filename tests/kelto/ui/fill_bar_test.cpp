// The fill bar: its value becomes the fill amount of its image, within 0..1.
#include "kelto/ui/fill_bar.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/ui/image.h"
#include "engine/world.h"

namespace {

using KeltoKit::UI::FillBar;

// Values outside the range are clamped, not refused: 1.5 fills to 1 and -0.5 to 0. The ends 0 and
// 1 pass unchanged. The numbers are exact in binary, so plain equality works.
TEST(FillBar, SetValueFillsTheImageWithinZeroToOne) {
  engine::World world;
  engine::Node* node = world.createNode("Bar");
  auto* bar = node->addComponent<FillBar>();
  bar->fill = node->addComponent<engine::Image>();
  const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {1.5f, 1.0f}, {-0.5f, 0.0f}};
  for (auto [value, shown] : cases) {
    SCOPED_TRACE(value);
    bar->SetValue(value);
    EXPECT_EQ(bar->fill->fillAmount(), shown);
  }
}

// The fill pointer is left unset, so SetValue has to check it before use and report the gap.
TEST(FillBar, WithoutAnImageItWarnsAndDoesNothingElse) {
  engine::World world;
  auto* bar = world.createNode("Bar")->addComponent<FillBar>();
  engine::LogCapture capture;
  bar->SetValue(0.5f);
  EXPECT_TRUE(capture.has(engine::LogLevel::Warning, "no fill image"));
}

}  // namespace
