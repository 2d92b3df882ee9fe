// The black switcher shows `white` and hides `black` when enabled, with or without the services
// manager (this build's services manager is never in the black state).
#include "kelto/ui/black_switcher.h"

#include "kelto/bridge/services_manager.h"
#include "ui_world.h"

namespace {

using KeltoKit::Utils::BlackSwitcher;

class BlackSwitcherTest : public ui_test::UiWorld {};

TEST_F(BlackSwitcherTest, ShowsWhiteAndHidesBlack) {
  for (bool withServices : {false, true}) {
    SCOPED_TRACE(withServices ? "with the services manager" : "without the services manager");
    startWorld();
    if (withServices) world->createNode("Services")->addComponent<KeltoKit::Bridge::ServicesManager>();
    auto top = std::make_unique<engine::Node>("Switcher");
    auto* switcher = top->addComponent<BlackSwitcher>();
    auto white = std::make_unique<engine::Node>("White");
    white->setActive(false);
    auto black = std::make_unique<engine::Node>("Black");
    switcher->white = white.get();
    switcher->black = black.get();
    top->adoptChild(std::move(white));
    top->adoptChild(std::move(black));
    world->adopt(std::move(top));
    EXPECT_TRUE(switcher->white->activeSelf());
    EXPECT_FALSE(switcher->black->activeSelf());
    systems.reset();
    world.reset();
  }
}

}  // namespace
